// Remote procedure calls on network views, sent over the in-process network by client managers to
// a server whose view's game object carries two fixture scripts: which script runs, the RPC
// attribute, the message information, groups, arguments of every kind, arrays and the relay to one
// player.

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/RakNet/BitStream.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Networking/NetworkMessageInfo.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace network_view_rpc_tests
{
// The list is shared by the scripts of all peers and the test, so its order is the order in which
// calls ran across peers. It outlives a single test, which is why SetUp clears it.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// %g drops trailing zeros, so 2.5 is recorded as "2.5" and 2 as "2", where std::to_string would
// give "2.500000".
std::string Number(float value)
{
    char text[32];
    snprintf(text, sizeof text, "%g", value);
    return text;
}

// Records "<peer> <Class>.<Method> <arguments>"; the test sets the peer number of each instance.
class RecordingReceiver : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(RecordingReceiver, EngineApiFixture::CorvaneBehaviour)
public:
    void Record(const std::string& what) { Calls().push_back(std::to_string(m_Peer) + " " + what); }

    // Receiver() sets this once the script has its instance: 0 for the server, otherwise the
    // player number. It tells apart calls that run on different peers in the one shared list.
    int32_t m_Peer;
};

class FirstReceiver : public RecordingReceiver
{
    CORVANE_CLASS(FirstReceiver, RecordingReceiver)
public:
    void Hit(int32_t amount) { Record("First.Hit " + std::to_string(amount)); }
    // Recording comes before the exception, so the list proves that this method was entered before
    // the next script got its turn.
    void Shaky(int32_t)
    {
        Record("First.Shaky");
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "shaky");
    }
    void Plain(int32_t) { Record("First.Plain"); }
    // The message information is filled in at the receiving end and is not among the arguments the
    // caller writes. Its timestamp is in seconds, whereas the sender passes milliseconds.
    void Stamped(int32_t value, KestrumEngine::NetworkMessageInfo info)
    {
        Record("First.Stamped " + std::to_string(value) + " at " + Number(static_cast<float>(info.timestamp)) +
               " from " + std::to_string(info.sender.index) + " view " + std::to_string(info.viewID.b));
    }
    void Numbers(corvane::Array<int32_t>* values)
    {
        std::string text = "First.Numbers";
        for (int32_t value : *values)
            text += " " + std::to_string(value);
        Record(text);
    }
    // An array of texts is refused before the call. The method still records, so that an
    // invocation would show up in the list.
    void Texts(corvane::Array<corvane::String*>*) { Record("First.Texts"); }
    // One parameter of each supported kind. Their order must equal the order in which the test
    // packs the values, since the stream is decoded by these declared types.
    void Values(bool flag, float number, corvane::String* text, KestrumEngine::Vector3 position,
                KestrumEngine::Quaternion rotation, KestrumEngine::NetworkPlayer player,
                KestrumEngine::NetworkViewID viewID)
    {
        Record("First.Values " + std::string(flag ? "true" : "false") + " " + Number(number) + " " +
               (text ? text->ToUtf8() : "null") + " " + Number(position.y) + " " + Number(rotation.w) + " " +
               std::to_string(player.index) + " " + std::to_string(viewID.b));
    }
};

// Shares Hit, Shaky and Plain with FirstReceiver, so the list shows which of two scripts on the
// same object was chosen.
class SecondReceiver : public RecordingReceiver
{
    CORVANE_CLASS(SecondReceiver, RecordingReceiver)
public:
    void Hit(int32_t amount) { Record("Second.Hit " + std::to_string(amount)); }
    void Shaky(int32_t amount) { Record("Second.Shaky " + std::to_string(amount)); }
    void Plain(int32_t) { Record("Second.Plain"); }
};
}

using network_view_rpc_tests::FirstReceiver;
using network_view_rpc_tests::RecordingReceiver;
using network_view_rpc_tests::SecondReceiver;
using ScriptingTestClasses::ScriptingTestsAssembly;
// With<KestrumEngine::RPC>() is what gives a method the RPC attribute. FirstReceiver's Plain goes
// without it while SecondReceiver's Plain has it, and the test of script selection depends on that
// difference.
CORVANE_DEFINE_CLASS(RecordingReceiver, ScriptingTestsAssembly, "NetworkViewRPCTests", "RecordingReceiver",
                     corvane::kClassPublic, CORVANE_FIELD(m_Peer, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(FirstReceiver, ScriptingTestsAssembly, "NetworkViewRPCTests", "FirstReceiver",
                     corvane::kClassPublic, CORVANE_METHOD(Hit).With<KestrumEngine::RPC>(),
                     CORVANE_METHOD(Shaky).With<KestrumEngine::RPC>(), CORVANE_METHOD(Plain),
                     CORVANE_METHOD(Stamped).With<KestrumEngine::RPC>(),
                     CORVANE_METHOD(Numbers).With<KestrumEngine::RPC>(),
                     CORVANE_METHOD(Texts).With<KestrumEngine::RPC>(),
                     CORVANE_METHOD(Values).With<KestrumEngine::RPC>())
CORVANE_DEFINE_CLASS(SecondReceiver, ScriptingTestsAssembly, "NetworkViewRPCTests", "SecondReceiver",
                     corvane::kClassPublic, CORVANE_METHOD(Hit).With<KestrumEngine::RPC>(),
                     CORVANE_METHOD(Shaky).With<KestrumEngine::RPC>(), CORVANE_METHOD(Plain).With<KestrumEngine::RPC>())

namespace network_view_rpc_tests
{
using kestrum::test::LegacyNetTestRig;

// Every peer in these tests gives its view this same ID, so one set of parameters addresses the
// server's view and a client's alike.
constexpr NetworkViewID kReceiverViewID{0, 1, NetworkViewID::kSceneID};

// The parameters of a call on the receiver's view: its ID, the mode, then the arguments.
raknet::BitStream CallParameters(uint32_t mode, const std::function<void(raknet::BitStream&)>& arguments = nullptr)
{
    raknet::BitStream stream;
    kReceiverViewID.Write(stream);
    // The mode takes exactly three bits, enough for 0 to 7, and the arguments follow at once
    // without padding to a byte. A different width here would shift everything read after it.
    stream.WriteBits(mode, 3);
    if (arguments)
        arguments(stream);
    return stream;
}

void WriteInt(raknet::BitStream& stream, int32_t value)
{
    stream.Write(value);
}

// A server whose view's game object has a FirstReceiver and a SecondReceiver, and two clients.
class NetworkViewRPCTest : public BehaviourTest
{
protected:
    // The rig is built once the base fixture is up. The server is installed just before Receiver()
    // runs, so that the new view belongs to it and becomes m_Views[0].
    void SetUp() override
    {
        BehaviourTest::SetUp();
        Calls().clear();
        m_Rig = std::make_unique<LegacyNetTestRig>();
        m_Server = &m_Rig->Server();
        // A braced list is evaluated from left to right, so m_Clients[0] joins first as player 1
        // and m_Clients[1] as player 2.
        m_Clients = {&m_Rig->Client(*m_Server), &m_Rig->Client(*m_Server)};
        m_Rig->Pump();
        m_Rig->Install(*m_Server);
        Receiver(0, {&corvane::ClassOf<FirstReceiver>(), &corvane::ClassOf<SecondReceiver>()});
    }
    void TearDown() override
    {
        // The base teardown runs while the rig and its managers still exist; they are released
        // only afterwards.
        BehaviourTest::TearDown();
        m_Rig.reset();
    }

    // A game object with the scripts, marked with the peer number, and then its view, on the
    // installed manager.
    void Receiver(int32_t peer, std::initializer_list<const corvane::Class*> classes)
    {
        Kestrum::GameObject* gameObject = kestrum::test::NewGameObject("Receiver");
        m_GameObjects.push_back(gameObject->GetInstanceID());
        // Scripts are added in the order of the list, which is the order in which a call looks for
        // a method: the first class given is tried first.
        for (const corvane::Class* klass : classes)
        {
            auto* script = static_cast<CorvaneBehaviour*>(
                ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
            script->Reset();
            script->SetScriptClass(klass);
            gameObject->AddComponentInternal(script);
            // The instance exists only after SetScriptClass. The cast requires each class passed
            // in to derive from RecordingReceiver.
            static_cast<RecordingReceiver*>(script->GetInstance())->m_Peer = peer;
        }
        auto* view = kestrum::test::AddNewComponent<NetworkView>(*gameObject);
        // The view gets its ID while the wanted manager is installed, so callers must Install that
        // manager before calling Receiver().
        view->SetViewID(kReceiverViewID);
        m_Views.push_back(view);
    }

    // Client c calls the name on the server, optionally with the sender's timestamp.
    void CallFromClient(int c, const std::string& name, const raknet::BitStream& parameters,
                        const uint64_t* timestamp = nullptr)
    {
        // A failed assertion returns from this helper alone, and the calling test carries on to
        // its own checks.
        ASSERT_TRUE(m_Clients[c]->GetPeer().RPC(name, &parameters, m_Server->GetPeer().GetInternalID(), timestamp));
        m_Rig->PumpEach();
    }

    std::unique_ptr<LegacyNetTestRig> m_Rig;
    NetworkManager* m_Server = nullptr;
    std::vector<NetworkManager*> m_Clients;
    std::vector<NetworkView*> m_Views;
};

TEST_F(NetworkViewRPCTest, TheFirstScriptWithAProperMethodRunsAloneUnlessItsCallFails)
{
    // No script declares this method, so its name is registered by hand; the other names in the
    // table belong to methods of the fixture scripts.
    NetworkView::RegisterRPCName("Missing");
    struct Case
    {
        const char* name;
        std::vector<std::string> calls;
        const char* logged;
    };
    // The search ends at the first script that has the method. Hit therefore never reaches
    // SecondReceiver, and Plain fails at FirstReceiver although SecondReceiver's version has the
    // attribute. Only a call that raises, as Shaky does, moves on to the next script.
    const Case cases[] = {
        {"Hit", {"0 First.Hit 5"}, nullptr},
        {"Shaky", {"0 First.Shaky", "0 Second.Shaky 5"}, nullptr},
        {"Plain",
         {},
         "RPC call failed because the function 'Plain' in 'FirstReceiver' does not have the RPC attribute. You need to "
         "add the RPC attribute in front of the function declaration"},
        {"Missing",
         {},
         "RPC call failed because the function 'Missing' does not exist in any script attached to'Receiver'"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Calls().clear();
        // Clearing the log per case lets the count of 1 below stand for this call alone.
        m_Log->Clear();
        CallFromClient(0, c.name,
                       CallParameters(NetworkManager::kRPCServer, [](raknet::BitStream& s) { WriteInt(s, 5); }));
        EXPECT_EQ(Calls(), c.calls);
        if (c.logged)
            EXPECT_EQ(m_Log->Count(c.logged), 1) << ::testing::PrintToString(m_Log->Messages());
    }
}

TEST_F(NetworkViewRPCTest, AMessageInfoParameterTakesNoBitsAndCarriesTheSendersTimeAndPlayer)
{
    // Milliseconds on the sending side: 2500 reaches the script as 2.5 seconds.
    const uint64_t sentAt = 2500;
    // Only the value 9 is written after the mode, although the method declares two parameters.
    // Client 1 is player 2, hence "from 2" in the record.
    CallFromClient(1, "Stamped",
                   CallParameters(NetworkManager::kRPCServer, [](raknet::BitStream& s) { WriteInt(s, 9); }), &sentAt);
    EXPECT_EQ(Calls(), std::vector<std::string>{"0 First.Stamped 9 at 2.5 from 2 view 1"});
}

TEST_F(NetworkViewRPCTest, ACallForAGroupTheSenderMayNotSendIsNeitherRelayedNorInvoked)
{
    // The call carries no group of its own, so the group is taken from the server's view.
    m_Views[0]->SetGroup(3);
    // The first mask holds the groups a player may send. Clearing bit 3 stops player 1, which is
    // client 0, and leaves player 2 untouched.
    ASSERT_TRUE(m_Server->SetPlayerGroups(1, ~(1 << 3), ~0));
    // A buffered call for everyone would normally both run here and be stored, so an empty list
    // and an empty buffer together show that it was stopped before either step.
    const int32_t buffered = NetworkManager::kRPCEveryone | NetworkManager::kBufferedCall;
    CallFromClient(0, "Hit", CallParameters(buffered, [](raknet::BitStream& s) { WriteInt(s, 1); }));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(m_Server->GetRPCBuffer().empty());

    // The same call from player 2 goes through, which ties the refusal above to the sender's mask
    // and not to the view or the mode.
    CallFromClient(1, "Hit", CallParameters(buffered, [](raknet::BitStream& s) { WriteInt(s, 2); }));
    EXPECT_EQ(Calls(), std::vector<std::string>{"0 First.Hit 2"});
    ASSERT_EQ(m_Server->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(m_Server->GetRPCBuffer().front().player, 2);
}

TEST_F(NetworkViewRPCTest, EveryArgumentKindIsDecodedByTheDeclaredParameterType)
{
    CallFromClient(0, "Values", CallParameters(NetworkManager::kRPCServer, [](raknet::BitStream& s) {
                       // With false the packer writes into the stream. The server must read the
                       // values back in this same order and with the same encoding.
                       StatePacker packer(s, false);
                       bool flag = true;
                       float number = 1.5f;
                       std::string text = "hello";
                       Vector3f position(0.0f, 2.0f, 0.0f);
                       Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
                       int32_t player = 4;
                       NetworkViewID viewID{0, 77, NetworkViewID::kAllocatedID};
                       packer.Serialize(flag);
                       packer.Serialize(number, -1.0f);
                       packer.Serialize(text);
                       packer.Serialize(position, -1.0f);
                       packer.Serialize(rotation, -1.0f);
                       packer.Serialize(player);
                       packer.Serialize(viewID);
                   }));
    // After the text, 2 is the position's y, 1 the rotation's w, 4 the player's index and 77 the
    // view's number.
    EXPECT_EQ(Calls(), std::vector<std::string>{"0 First.Values true 1.5 hello 2 1 4 77"});
}

TEST_F(NetworkViewRPCTest, AnArrayArrivesAsItsCountAndRawElementsAndACountPastTheStreamIsAMismatch)
{
    // The outer lambda returns a writer that holds the count by copy, because the writer runs
    // later, inside CallParameters, when the parameter is gone.
    const auto numbers = [](int32_t count) {
        return [count](raknet::BitStream& s) {
            WriteInt(s, count);
            // Three elements, 12 bytes, are written whatever count was announced, so the count can
            // contradict the data.
            const int32_t values[3] = {1, 2, 3};
            s.WriteBytes(reinterpret_cast<const uint8_t*>(values), sizeof values);
        };
    };
    CallFromClient(0, "Numbers", CallParameters(NetworkManager::kRPCServer, numbers(3)));
    EXPECT_EQ(Calls(), std::vector<std::string>{"0 First.Numbers 1 2 3"});

    const char* mismatch = "Failed to invoke arriving RPC method because the parameters didn't match the function "
                           "declaration.";
    struct Case
    {
        const char* name;
        const char* method;
        int32_t count;
    };
    // A count of 4 needs 16 bytes and only 12 follow. 0x40000001 times 4 is 0x100000004, which in
    // 32 bits wraps to 4 and would seem to fit. For the texts the count of 3 agrees with the 12
    // bytes, so it is the element type that is refused.
    const Case cases[] = {
        {"a count beyond the bytes sent", "Numbers", 4},
        {"a count whose size overflows", "Numbers", 0x40000001},
        {"a negative count", "Numbers", -1},
        {"an array of texts", "Texts", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Calls().clear();
        m_Log->Clear();
        CallFromClient(0, c.method, CallParameters(NetworkManager::kRPCServer, numbers(c.count)));
        EXPECT_TRUE(Calls().empty());
        EXPECT_EQ(m_Log->Count(mismatch), 1);
    }
}

TEST_F(NetworkViewRPCTest, ACallForOnePlayerIsForwardedByTheServerAndRunsOnlyAtTheTarget)
{
    // Installing client 1 makes the next view its own. The server is installed again afterwards,
    // before the call is sent.
    m_Rig->Install(*m_Clients[1]);
    Receiver(2, {&corvane::ClassOf<FirstReceiver>()});
    m_Rig->Install(*m_Server);
    CallFromClient(0, "Hit", CallParameters(NetworkManager::kRPCOnePlayer, [](raknet::BitStream& s) {
                       // A call for one player puts two values ahead of its arguments: the relay
                       // flag, set to ask the server to forward, and the target player 2. The
                       // script's own argument is the 7.
                       s.Write(true);
                       WriteInt(s, 2);
                       WriteInt(s, 7);
                   }));
    EXPECT_EQ(Calls(), std::vector<std::string>{"2 First.Hit 7"}) << "the forwarded copy carries relay flag 0";
}
}

namespace network_view_rpc_tests
{
TEST_F(NetworkViewRPCTest, ABufferedCallForEveryoneRunsOnTheServerTheOtherClientAndALateJoiner)
{
    // Client 1 gets a view with the same ID, so the relayed call has something to run on at player
    // 2.
    m_Rig->Install(*m_Clients[1]);
    Receiver(2, {&corvane::ClassOf<FirstReceiver>()});
    const int32_t buffered = NetworkManager::kRPCEveryone | NetworkManager::kBufferedCall;
    CallFromClient(0, "Hit", CallParameters(buffered, [](raknet::BitStream& s) { WriteInt(s, 4); }));
    // The server's entry comes first and the relayed call's second, as the list keeps the order
    // across peers.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"0 First.Hit 4", "2 First.Hit 4"})) << "not back to the caller";

    Calls().clear();
    NetworkManager& late = m_Rig->Client(*m_Server);
    // This pump completes the join and delivers the buffered call before the client has a view.
    // The replay is not held back for a view created later, so Receiver(3) comes too late.
    m_Rig->Pump();
    m_Rig->Install(late);
    Receiver(3, {&corvane::ClassOf<FirstReceiver>()});
    m_Rig->PumpEach();
    EXPECT_TRUE(Calls().empty()) << "the joiner had no view when the buffered call came";

    NetworkManager& later = m_Rig->Client(*m_Server);
    // Here the view is created between the connection attempt and the first pump, so it is in
    // place when the replay arrives. Peers 0, 2 and 3 have views too but record nothing, since the
    // replay goes to the newcomer alone.
    m_Rig->Install(later);
    Receiver(4, {&corvane::ClassOf<FirstReceiver>()});
    m_Rig->PumpEach();
    EXPECT_EQ(Calls(), std::vector<std::string>{"4 First.Hit 4"}) << "a joiner with the view runs the buffered call";
}
}
