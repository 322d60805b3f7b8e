// State synchronisation of network views on the in-process network: what a server sends to a
// bare client peer (message kinds, reliability, the delta rules, scopes, unsupported kinds), what a
// client applies from a bare server, and a server that takes updates only from a view's owner.

#include "Platform/RakNet/BitStream.h"
#include "Runtime/CoreServices/Modules/IAnimationStateNetworkProvider.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Runtime/Physics/PhysicsModuleDouble.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// These IDs are compared with the byte that follows the timestamp header. The golden-bytes test
// repeats 128 as a literal, so a changed value fails there even if both constants are edited
// together.
constexpr uint8_t kSyncStateUpdate = 127;
constexpr uint8_t kSyncInitialState = 128;

NetworkViewID SyncSceneID(uint32_t id)
{
    // The fields are level prefix, ID, kind. A scene ID makes the server the owner of the view,
    // which the ownership test below relies on.
    return NetworkViewID{0, id, NetworkViewID::kSceneID};
}

// One state message as a receiver sees it: its kind, the reliability the sender asked for, and the
// stream positioned after the view ID.
struct ReceivedState
{
    uint8_t id = 0;
    raknet::PacketReliability reliability = raknet::kReliableOrdered;
    NetworkViewID viewID{};
    // The whole packet from the timestamp marker on, not just the payload. Readers skip the header
    // themselves: 72 + 8 + 16 = 96 bits for the small IDs used here.
    std::vector<uint8_t> bytes;
};

// A bare peer that joins a server manager the way a client does and then collects the state
// messages the server sends it.
class SyncRawClient
{
public:
    // Joins in order: connect, read the acceptance to learn the server's address, announce itself,
    // then pump once so that the server handles the announcement. No pump stands between Connect
    // and Receive, so the acceptance must already be queued when Connect returns.
    SyncRawClient(LegacyNetTestRig& rig, NetworkManager& server)
    {
        EXPECT_TRUE(m_Peer.Startup(1, 0));
        EXPECT_TRUE(m_Peer.Connect("127.0.0.1", server.GetPeer().GetInternalID().port, ""));
        std::unique_ptr<raknet::Packet> accepted = m_Peer.Receive();
        EXPECT_TRUE(accepted && accepted->data[0] == raknet::kConnectionRequestAccepted);
        m_Server = accepted->systemAddress;
        raknet::BitStream announce;
        announce.Write(uint8_t(131));
        announce.Write(int32_t(1));
        EXPECT_TRUE(m_Peer.Send(announce, m_Server));
        // The server may already send state in the step that registers this client.
        rig.PumpEach(1);
        // Drains what arrived during the join and keeps it for the test's first Take, which
        // returns it ahead of anything newer. Packets without a timestamp, such as connection
        // traffic, are dropped here.
        m_Pending = Take();
    }

    // The state messages waiting, in arrival order.
    std::vector<ReceivedState> Take()
    {
        // A moved-from vector has no guaranteed content, so the clear that follows is what makes
        // sure no state is handed out twice.
        std::vector<ReceivedState> states = std::move(m_Pending);
        m_Pending.clear();
        while (std::unique_ptr<raknet::Packet> packet = m_Peer.Receive())
        {
            // A state message has a marker byte, 8 timestamp bytes and a message ID, so 10 bytes
            // is the least that makes data[9] readable. The length is tested first, which also
            // protects the read of data[0].
            if (packet->GetLength() < 10 || packet->data[0] != raknet::kTimestamp)
                continue;
            ReceivedState state;
            state.id = packet->data[9];
            state.reliability = packet->reliability;
            state.bytes = packet->data;
            raknet::BitStream stream(packet->data.data(), packet->GetLength());
            // 80 bits are the 10 bytes just checked, so the view ID is read from the byte after
            // the message ID.
            stream.SetReadPosition(80);
            state.viewID.Read(stream);
            states.push_back(state);
        }
        return states;
    }

    // Sends raw bytes to the server.
    void Send(const raknet::BitStream& stream) { EXPECT_TRUE(m_Peer.Send(stream, m_Server)); }
    // The sender's address as the server logs it, used to build the expected refusal text.
    raknet::SystemAddress Address() const { return m_Peer.GetInternalID(); }

private:
    raknet::Peer m_Peer;
    raknet::SystemAddress m_Server;
    std::vector<ReceivedState> m_Pending;
};

// A plain-mode state message of a transform at x along its first axis.
raknet::BitStream PlainTransformMessage(uint8_t id, const NetworkViewID& viewID, float x)
{
    // Unlike what a server sends, this has no timestamp header and begins with the message ID. The
    // ten floats are position (x, 0, 0), rotation (0, 0, 0, 1) and scale (1, 1, 1), in the order
    // the view reads them.
    raknet::BitStream message;
    message.Write(id);
    viewID.Write(message);
    for (float value : {x, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f})
        message.Write(value);
    return message;
}

// The transform values a state message carries, read as its view reads them.
struct TransformState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

// Decodes with the same packer type the view uses. The delta flag has to match the view's mode,
// because a delta stream has change bits between its values and a plain one has only the values.
TransformState ReadTransformState(const ReceivedState& state, bool delta, size_t headerBits)
{
    raknet::BitStream stream(state.bytes.data(), state.bytes.size());
    stream.SetReadPosition(headerBits);
    dynamic_array<uint8_t> next;
    // The delta reader is given a null, empty earlier state, so this helper suits an initial state
    // and not an update that builds on a previous one.
    StatePacker packer = delta ? StatePacker(stream, &next, nullptr, 0, true) : StatePacker(stream, true);
    TransformState values{};
    // The stream carries no field names, so the order of these three calls must be the order in
    // which the values were written.
    packer.Serialize(values.position, 0.0f);
    packer.Serialize(values.rotation, 0.0f);
    packer.Serialize(values.scale, 0.0f);
    EXPECT_TRUE(packer.IsOk());
    return values;
}

// A server with views on its own game objects, and bare clients joined to it.
class NetworkViewStateSyncTest : public ::testing::Test
{
protected:
    // The server is installed before any view is made, because a new view registers with the
    // manager installed at that moment.
    void SetUp() override
    {
        EnsureSceneGraphStarted();
        m_Rig = std::make_unique<LegacyNetTestRig>();
        m_Server = &m_Rig->Server();
        m_Rig->Install(*m_Server);
    }
    void TearDown() override
    {
        // Views go first, while the manager whose lists hold them still exists. The rig, which
        // owns that manager, goes last.
        for (Kestrum::GameObject* gameObject : m_Objects)
            DestroyHierarchy(gameObject);
        m_Clients.clear();
        m_Rig.reset();
    }

    // Clients are held by pointer, so a returned reference stays valid when later joins grow the
    // vector. It ends when m_Clients is cleared.
    SyncRawClient& Join()
    {
        m_Clients.push_back(std::make_unique<SyncRawClient>(*m_Rig, *m_Server));
        return *m_Clients.back();
    }

    // A view on the installed manager observing its game object's transform.
    NetworkView& TransformView(const char* name, int32_t mode, uint32_t id)
    {
        Kestrum::GameObject* gameObject = NewGameObject(name);
        m_Objects.push_back(gameObject);
        auto* view = AddNewComponent<NetworkView>(*gameObject);
        // The observed component is set by hand because a freshly added view observes nothing: its
        // reset runs before it is attached to the game object.
        view->SetObserved(PPtr<Kestrum::Component>(TransformOf(*gameObject).GetInstanceID()));
        view->SetStateSynchronization(mode);
        // Setting the ID also assigns the owner and puts the known scope indices in scope. That is
        // why a view made after a client joined still reaches that client.
        view->SetViewID(SyncSceneID(id));
        return *view;
    }

    // The next send tick of every manager.
    void Tick()
    {
        // Time moves only when a test moves it, and a view's next state is sent only once its send
        // interval has passed, so a pump alone would not stand for a new tick.
        ManualClock::now += 0.1;
        m_Rig->PumpEach(1);
    }

    std::unique_ptr<LegacyNetTestRig> m_Rig;
    NetworkManager* m_Server = nullptr;
    std::vector<std::unique_ptr<SyncRawClient>> m_Clients;
    // Raw pointers that TearDown destroys. A test that destroys an object itself must also take it
    // out of this list.
    std::vector<Kestrum::GameObject*> m_Objects;
};

// Runs both modes through join, first state and one move. The initial state is reliable in either
// mode; only the updates differ.
TEST_F(NetworkViewStateSyncTest, ANewReceiverGetsTheInitialStateReliablyThenUpdatesWithTheModesReliability)
{
    struct Case
    {
        const char* name;
        int32_t mode;
        raknet::PacketReliability updateReliability;
    };
    // A delta update builds on the one before it, so none may be lost. An unreliable update
    // carries full values, so a lost one is made good by the next, and sequencing discards those
    // that arrive late.
    const Case cases[] = {
        {"delta compressed", NetworkView::kReliableDeltaCompressed, raknet::kReliableOrdered},
        {"unreliable", NetworkView::kUnreliable, raknet::kUnreliableSequenced},
    };
    uint32_t id = 1;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NetworkView& view = TransformView(c.name, c.mode, id++);
        Transform& transform = TransformOf(*view.GetGameObjectPtr());
        transform.SetLocalPosition(Vector3f(1.0f, 2.0f, 3.0f));
        // The client joins after the position is set, so the first state already has y = 2 and
        // needs no update to bring it.
        SyncRawClient& client = Join();

        Tick();
        std::vector<ReceivedState> states = client.Take();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0].id, kSyncInitialState);
        EXPECT_EQ(states[0].reliability, raknet::kReliableOrdered);
        EXPECT_EQ(states[0].viewID, view.GetViewID());
        // Timestamp header (72 bits), message ID, a 16-bit view ID.
        const TransformState initial =
            ReadTransformState(states[0], c.mode == NetworkView::kReliableDeltaCompressed, 72 + 8 + 16);
        // One value is checked from each of position, rotation and scale, so a shift in the stream
        // at any of the three would show.
        EXPECT_EQ(initial.position.y, 2.0f);
        EXPECT_EQ(initial.rotation.w, 1.0f);
        EXPECT_EQ(initial.scale.x, 1.0f);

        // Only x changes, and one changed axis is enough for a delta view to send an update.
        transform.SetLocalPosition(Vector3f(4.0f, 2.0f, 3.0f));
        Tick();
        states = client.Take();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states[0].id, kSyncStateUpdate);
        EXPECT_EQ(states[0].reliability, c.updateReliability);
        // Client and object are removed before the next case, or the next client would also
        // receive this view's state and the count of one would fail. Clearing m_Objects keeps
        // TearDown from destroying the object a second time.
        m_Clients.clear();
        DestroyHierarchy(view.GetGameObjectPtr());
        m_Objects.clear();
    }
}

// Pins the wire layout byte by byte, so a change that still reads back correctly through the
// project's own code is caught as well.
TEST_F(NetworkViewStateSyncTest, AnUnreliableInitialStateIsTheTimestampTheIDTheCompactViewIDAndPlainValues)
{
    NetworkView& view = TransformView("Golden", NetworkView::kUnreliable, 1);
    TransformOf(*view.GetGameObjectPtr()).SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    SyncRawClient& client = Join();
    Tick();
    const std::vector<ReceivedState> states = client.Take();
    // Only the first message is looked at, since an unreliable view may send again without having
    // moved.
    ASSERT_FALSE(states.empty());
    const std::vector<uint8_t>& bytes = states[0].bytes;
    // The sum is 9 header bytes, 1 message ID, 2 for the view ID and 40 for ten floats, 52 in all.
    ASSERT_EQ(bytes.size(), 9u + 1 + 2 + 10 * 4);
    EXPECT_EQ(bytes[0], raknet::kTimestamp);
    // The view ID packs as 00, 0000, 00000001, 00, which regroups to 00000000 00000100 and so
    // gives 0x00, 0x04. Floats are written high byte first: 2.0 is 40 00 00 00 and 1.0 is 3F 80 00
    // 00.
    const std::vector<uint8_t> golden = {
        128,        // initial state
        0x00, 0x04, // scene ID 1, level prefix 0: "00", prefix 0000, ID bits 7-0 then 9-8
        0x40, 0x00, 0x00, 0x00, 0,    0,    0,    0,    0,    0,    0,    0, // position 2, 0, 0
        0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,
        0x3F, 0x80, 0x00, 0x00,                                                 // rotation 0, 0, 0, 1
        0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, 0x3F, 0x80, 0x00, 0x00, // scale 1, 1, 1
    };
    // The first nine bytes are left out because the timestamp depends on the time of sending.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 9, bytes.end()), golden);
}

TEST_F(NetworkViewStateSyncTest, AnUnmovedDeltaViewSendsNothingAndKeepsItsStateWhileAJoinerStillGetsTheInitialState)
{
    NetworkView& view = TransformView("Still", NetworkView::kReliableDeltaCompressed, 1);
    SyncRawClient& first = Join();
    Tick();
    ASSERT_EQ(first.Take().size(), 1u);
    // A copy is taken because the view may rewrite its own buffer on the next tick, and the
    // comparison below would then compare the buffer with itself.
    const std::vector<uint8_t> sent(view.GetLastSentState().begin(), view.GetLastSentState().end());
    // Guards the later comparison, which two empty buffers would pass without proving anything.
    ASSERT_FALSE(sent.empty());

    Tick();
    EXPECT_TRUE(first.Take().empty()) << "nothing moved";
    // The last sent state is the base of the next comparison, so a tick that sends nothing must
    // leave it as it was.
    EXPECT_EQ(std::vector<uint8_t>(view.GetLastSentState().begin(), view.GetLastSentState().end()), sent);

    // Whether the initial state was sent is kept per scope index, so the joiner gets one message
    // and the first client, which is up to date, gets none.
    SyncRawClient& second = Join();
    Tick();
    EXPECT_TRUE(first.Take().empty());
    const std::vector<ReceivedState> joined = second.Take();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0].id, kSyncInitialState);
}

TEST_F(NetworkViewStateSyncTest, APositionIsSentOnlyOnceItsMovementSinceTheLastSentStateExceedsItsDelta)
{
    NetworkView& view = TransformView("Drifting", NetworkView::kReliableDeltaCompressed, 1);
    Transform& transform = TransformOf(*view.GetGameObjectPtr());
    SyncRawClient& client = Join();
    Tick();
    // The initial state, with position 0, is thrown away here. It is the reference that both moves
    // below are measured from.
    client.Take();

    transform.SetLocalPosition(Vector3f(0.000005f, 0.0f, 0.0f));
    Tick();
    EXPECT_TRUE(client.Take().empty()) << "moved less than 0.00001";
    // This step is only 0.000006 from the previous tick, below the 0.00001 limit, but 0.000011
    // from the last state sent. Comparing with the previous tick instead would let a slow drift go
    // unsent for good.
    transform.SetLocalPosition(Vector3f(0.000011f, 0.0f, 0.0f));
    Tick();
    const std::vector<ReceivedState> states = client.Take();
    ASSERT_EQ(states.size(), 1u) << "the movement adds up against the last state sent";
    EXPECT_EQ(states[0].id, kSyncStateUpdate);
}

TEST_F(NetworkViewStateSyncTest, AViewObservingAnUnsupportedKindSendsNothing)
{
    NetworkView& view = TransformView("Odd", NetworkView::kReliableDeltaCompressed, 1);
    // The view is made to observe itself, and a network view is a component but not one of the
    // kinds whose state can be packed.
    view.SetObserved(PPtr<Kestrum::Component>(view.GetInstanceID()));
    SyncRawClient& client = Join();
    LogEntryRecorder log;
    Tick();
    EXPECT_TRUE(client.Take().empty());
    // The match includes the two spaces before the object's name, so the text has to stay exactly
    // as logged.
    EXPECT_TRUE(Logged(log, "Network View synchronization of  Odd is not supported. Pack the state manually from a "
                            "script."));

    // Observing its transform again, it starts with the initial state the player never had.
    view.SetObserved(PPtr<Kestrum::Component>(TransformOf(*view.GetGameObjectPtr()).GetInstanceID()));
    Tick();
    const std::vector<ReceivedState> states = client.Take();
    ASSERT_EQ(states.size(), 1u);
    // The ticks that sent nothing must not have marked the initial state as sent. Otherwise an
    // update would come first, and a receiving delta view ignores updates until it has had an
    // initial state.
    EXPECT_EQ(states[0].id, kSyncInitialState);
}

TEST_F(NetworkViewStateSyncTest, APlayerOutOfScopeGetsNothingAndOnceInScopeTheInitialStateFirst)
{
    // The client joins first so that the player table has a row whose scope index can be read
    // below.
    SyncRawClient& client = Join();
    NetworkView& view = TransformView("Scoped", NetworkView::kReliableDeltaCompressed, 1);
    Transform& transform = TransformOf(*view.GetGameObjectPtr());
    const int32_t scope = m_Server->GetPlayerTable()[0].scopeIndex;
    // This has to follow SetViewID, because a new ID puts the known scope indices back in scope.
    view.SetScope(scope, false);
    Tick();
    // The move gives the delta view something to send, so the silence checked next comes from the
    // scope and not from a lack of change.
    transform.SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    Tick();
    EXPECT_TRUE(client.Take().empty());
    EXPECT_FALSE(view.WasInitialStateSent(scope));

    view.SetScope(scope, true);
    transform.SetLocalPosition(Vector3f(6.0f, 0.0f, 0.0f));
    Tick();
    const std::vector<ReceivedState> states = client.Take();
    ASSERT_EQ(states.size(), 1u);
    // Although the object moved twice while or after being hidden, the player gets one full state
    // and no update against something it never saw.
    EXPECT_EQ(states[0].id, kSyncInitialState);
}

TEST_F(NetworkViewStateSyncTest, TheServerTakesAStateUpdateOnlyFromTheViewsOwner)
{
    NetworkView& view = TransformView("Owned", NetworkView::kUnreliable, 1);
    Transform& transform = TransformOf(*view.GetGameObjectPtr());
    // The sender is a properly joined player, so the refusal is about ownership and not about an
    // unknown connection. The scene ID makes the server the owner.
    SyncRawClient& intruder = Join();
    LogEntryRecorder log;
    intruder.Send(PlainTransformMessage(kSyncStateUpdate, view.GetViewID(), 9.0f));
    m_Rig->PumpEach(1);
    EXPECT_EQ(transform.GetLocalPosition().x, 0.0f) << "the server's own view stays where it is";
    // The log line prints the ID in readable form and the sender's address, which is why the
    // client exposes its own.
    EXPECT_TRUE(Logged(log, "Refused a state update for view ID 'SceneID: 1 Level Prefix: 0' from " +
                                intruder.Address().ToString() + ", which does not own the view"));
}

// A client manager joined to a bare server peer, which sends it state messages by hand.
class NetworkViewStateReceiveTest : public NetworkViewStateSyncTest
{
protected:
    void SetUp() override
    {
        // The base set-up creates the rig and installs its server. The client replaces that server
        // as the installed manager only at the end of this method.
        NetworkViewStateSyncTest::SetUp();
        EXPECT_TRUE(m_Host.Startup(4, 0));
        m_Host.SetMaximumIncomingConnections(4);
        // This manager is connected through its peer by hand, so that m_Host can play the server
        // and decide every message it receives.
        m_Client = &m_Rig->Idle();
        EXPECT_TRUE(m_Client->GetPeer().Startup(1, 0));
        EXPECT_TRUE(m_Client->GetPeer().Connect("127.0.0.1", m_Host.GetInternalID().port, ""));
        m_Rig->PumpEach(1);
        // Empties the host's queue and keeps the last sender. Only one peer connects to this host,
        // so that address is the client's.
        while (std::unique_ptr<raknet::Packet> packet = m_Host.Receive())
            m_ClientAddress = packet->systemAddress;
        // The initialisation a server sends: version, server player 0, client player 1, batches.
        raknet::BitStream init;
        // The fields have no tags, so their order and integer widths are all the client has to go
        // by.
        init.Write(uint8_t(129));
        init.Write(int32_t(1));
        init.Write(int32_t(0));
        init.Write(int32_t(1));
        init.Write(uint32_t(50));
        init.Write(uint32_t(0));
        EXPECT_TRUE(m_Host.Send(init, m_ClientAddress));
        m_Rig->PumpEach(1);
        // The manager counts as a client only after it has handled the initialisation, hence the
        // pump before this check.
        EXPECT_TRUE(m_Client->IsClient());
        // From here TransformView registers its views with the client, so that incoming messages
        // find them.
        m_Rig->Install(*m_Client);
    }

    void SendTransformState(uint8_t id, const NetworkView& view, float x)
    {
        EXPECT_TRUE(m_Host.Send(PlainTransformMessage(id, view.GetViewID(), x), m_ClientAddress));
        // Runs the client's update alone, with the client installed, instead of pumping every
        // manager. The message is handled before this helper returns, so tests can check the
        // transform at once.
        m_Rig->Install(*m_Client);
        m_Client->NetworkUpdate();
    }

    raknet::Peer m_Host;
    raknet::SystemAddress m_ClientAddress;
    NetworkManager* m_Client = nullptr;
};

TEST_F(NetworkViewStateReceiveTest, AnUpdateBeforeAnyInitialStateIsIgnoredByADeltaViewAndAppliedByAnUnreliableOne)
{
    NetworkView& delta = TransformView("Delta", NetworkView::kReliableDeltaCompressed, 1);
    NetworkView& unreliable = TransformView("Unreliable", NetworkView::kUnreliable, 2);
    LogEntryRecorder log;
    // A delta view reads change bits: a plain message would not parse, so it must not be read at all.
    SendTransformState(kSyncStateUpdate, delta, 7.0f);
    // The position stays 0 and not 7, which shows that the message was dropped before its values
    // were used.
    EXPECT_EQ(TransformOf(*delta.GetGameObjectPtr()).GetLocalPosition().x, 0.0f);
    EXPECT_TRUE(Logged(log, "Received state update for view ID SceneID: 1 Level Prefix: 0 but no initial state has "
                            "ever been sent. Ignoring message.\n"));

    // The same message is usable here because plain values stand on their own and need no earlier
    // state.
    SendTransformState(kSyncStateUpdate, unreliable, 7.0f);
    EXPECT_EQ(TransformOf(*unreliable.GetGameObjectPtr()).GetLocalPosition().x, 7.0f);
    // Applying an update does not count as having had the initial state; only a message with the
    // initial-state ID sets that flag.
    EXPECT_FALSE(unreliable.WasInitialStateReceived());
}

TEST_F(NetworkViewStateReceiveTest, AMessageCutShortMovesNothing)
{
    NetworkView& view = TransformView("Cut", NetworkView::kUnreliable, 1);
    raknet::BitStream message;
    message.Write(kSyncInitialState);
    view.GetViewID().Write(message);
    // One float out of ten. The 5 would show up as x if the view wrote each value to the transform
    // as it was read, instead of only after the whole state was read.
    message.Write(5.0f);
    EXPECT_TRUE(m_Host.Send(message, m_ClientAddress));
    m_Client->NetworkUpdate();
    // The flag records that an initial state arrived, even though its values were too short to
    // apply.
    EXPECT_TRUE(view.WasInitialStateReceived());
    EXPECT_EQ(TransformOf(*view.GetGameObjectPtr()).GetLocalPosition().x, 0.0f);
}

// The animation states of one fixture component: what the view reads and what it is given.
class FixtureAnimationProvider final : public IAnimationStateNetworkProvider
{
public:
    // The previous provider is fetched in the initialiser, before this one is registered; the
    // other way round it would save itself. The destructor puts the old one back, so nested
    // instances must end in reverse order.
    FixtureAnimationProvider() : m_Previous(GetAnimationStateNetworkProvider())
    {
        SetAnimationStateNetworkProvider(this);
    }
    ~FixtureAnimationProvider() override { SetAnimationStateNetworkProvider(m_Previous); }

    int32_t GetNetworkStateCount(Object&) override { return static_cast<int32_t>(states.size()); }
    // Copies the first count states, so count must not exceed states.size(), the number
    // GetNetworkStateCount reports.
    void RetrieveNetworkStates(Object&, NetworkAnimationState* out, int32_t count) override
    {
        std::copy(states.begin(), states.begin() + count, out);
    }
    void AssignNetworkStates(Object&, const NetworkAnimationState* in, int32_t count) override
    {
        // Replaces what an earlier call stored, so only the latest set of states can be checked.
        assigned.assign(in, in + count);
    }

    std::vector<NetworkAnimationState> states;
    std::vector<NetworkAnimationState> assigned;

private:
    IAnimationStateNetworkProvider* m_Previous;
};

TEST_F(NetworkViewStateReceiveTest, AnAnimationViewHandsTheArrivingStatesToTheProvider)
{
    FixtureAnimationProvider provider;
    // The message carries no state count, so the provider must already hold as many states as will
    // arrive: two blank ones for the two sent below.
    provider.states = {{0, 0.0f, 0.0f}, {0, 0.0f, 0.0f}};
    NetworkView& view = TransformView("Animated", NetworkView::kUnreliable, 1);
    Kestrum::Component* animation = AddNewComponent(*view.GetGameObjectPtr(), 111);
    ASSERT_NE(animation, nullptr);
    // Moves the view from the transform it was created with to the animation component, whose
    // states go through the provider.
    view.SetObserved(PPtr<Kestrum::Component>(animation->GetInstanceID()));
    raknet::BitStream message;
    message.Write(kSyncInitialState);
    view.GetViewID().Write(message);
    for (const NetworkAnimationState& state :
         {NetworkAnimationState{1, 0.5f, 2.0f}, NetworkAnimationState{0, 1.0f, 3.0f}})
    {
        // The comparison turns the flag into a bool, which the bit stream writes as a single bit.
        // Each state is then 1 + 32 + 32 = 65 bits, and the floats do not start on byte
        // boundaries.
        message.Write(state.enabled != 0);
        message.Write(state.weight);
        message.Write(state.time);
    }
    EXPECT_TRUE(m_Host.Send(message, m_ClientAddress));
    m_Client->NetworkUpdate();
    // Stops the test here if the states did not arrive, since the lines below index both of them.
    ASSERT_EQ(provider.assigned.size(), 2u);
    EXPECT_EQ(provider.assigned[0].enabled, 1);
    EXPECT_EQ(provider.assigned[0].weight, 0.5f);
    EXPECT_EQ(provider.assigned[1].enabled, 0);
    EXPECT_EQ(provider.assigned[1].time, 3.0f);
}

TEST_F(NetworkViewStateSyncTest, AnAnimationViewSendsEachStatesFlagWeightAndTime)
{
    FixtureAnimationProvider provider;
    provider.states = {{1, 0.25f, 4.0f}};
    NetworkView& view = TransformView("Animating", NetworkView::kUnreliable, 1);
    Kestrum::Component* animation = AddNewComponent(*view.GetGameObjectPtr(), 111);
    ASSERT_NE(animation, nullptr);
    view.SetObserved(PPtr<Kestrum::Component>(animation->GetInstanceID()));
    SyncRawClient& client = Join();
    Tick();
    const std::vector<ReceivedState> states = client.Take();
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states[0].id, kSyncInitialState);
    raknet::BitStream stream(states[0].bytes.data(), states[0].bytes.size());
    // Skips the timestamp header, the message ID and the 16-bit view ID, 96 bits, to reach the
    // first state's flag.
    stream.SetReadPosition(72 + 8 + 16);
    bool enabled = false;
    float weight = 0.0f, time = 0.0f;
    ASSERT_TRUE(stream.Read(enabled) && stream.Read(weight) && stream.Read(time));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(weight, 0.25f);
    EXPECT_EQ(time, 4.0f);
    // The message is 96 + 65 = 161 bits, sent as 21 bytes or 168 bits. The 7 bits left over are
    // padding, and 7 / 8 is 0, while a further value of a byte or more would fail.
    EXPECT_EQ(stream.GetUnreadBits() / 8, 0u);
}

// A physics module that hands out one body state and keeps the one it is given.
class RecordingPhysics final : public PhysicsModuleDouble
{
public:
    // Matches the exact class ID before the cast and returns null for other objects, such as the
    // transform.
    Rigidbody* AsRigidbody(Object& object) override
    {
        return object.GetClassID() == Rigidbody::kClassID ? static_cast<Rigidbody*>(&object) : nullptr;
    }
    void GetRigidbodyState(Rigidbody&, RigidbodyState& out) override { out = state; }
    void SetRigidbodyState(Rigidbody&, const RigidbodyState& in) override
    {
        applied = in;
        // The count tells a state that was never applied from one that was applied with zeros.
        ++applies;
    }

    RigidbodyState state{};
    RigidbodyState applied{};
    int applies = 0;
};

TEST_F(NetworkViewStateSyncTest, ARigidBodysStateGoesOutAndComesBackThroughThePhysicsModule)
{
    RecordingPhysics physics;
    // The order is position, rotation, velocity, angular velocity, with distinct non-zero values
    // so that swapped fields would be noticed.
    physics.state = {Vector3f(1.0f, 2.0f, 3.0f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), Vector3f(4.0f, 0.0f, 0.0f),
                     Vector3f(0.0f, 5.0f, 0.0f)};
    NetworkView& view = TransformView("Body", NetworkView::kUnreliable, 1);
    Kestrum::Component* body = AddNewComponent(*view.GetGameObjectPtr(), Rigidbody::kClassID);
    ASSERT_NE(body, nullptr);
    view.SetObserved(PPtr<Kestrum::Component>(body->GetInstanceID()));
    SyncRawClient& client = Join();
    Tick();
    const std::vector<ReceivedState> states = client.Take();
    ASSERT_FALSE(states.empty());
    raknet::BitStream stream(states[0].bytes.data(), states[0].bytes.size());
    stream.SetReadPosition(72 + 8 + 16);
    // Thirteen floats: 0 to 2 are position, 3 to 6 rotation, 7 to 9 velocity and 10 to 12 angular
    // velocity. Index 6 is therefore rotation w, and 11 is the y of the angular velocity.
    float values[13] = {};
    for (float& value : values)
        ASSERT_TRUE(stream.Read(value));
    EXPECT_EQ(values[1], 2.0f) << "position";
    EXPECT_EQ(values[6], 1.0f) << "rotation";
    EXPECT_EQ(values[7], 4.0f) << "velocity";
    EXPECT_EQ(values[11], 5.0f) << "angular velocity";

    // The same values read back by a view of the same kind.
    stream.SetReadPosition(72);
    uint8_t id = 0;
    NetworkViewID viewID{};
    ASSERT_TRUE(stream.Read(id) && viewID.Read(stream));
    view.Unpack(stream, NetworkMessageInfo{-1.0, 0, viewID}, id);
    // Exactly one call shows that the state went to the physics module and was not applied twice.
    ASSERT_EQ(physics.applies, 1);
    EXPECT_EQ(physics.applied.velocity.x, 4.0f);
    EXPECT_EQ(physics.applied.angularVelocity.y, 5.0f);
}

// A server and two client managers: the first client owns a view that moves.
TEST(NetworkViewStateSyncPeersTest, AClientsViewMovesOnTheServerAndTheServerPassesItToTheOtherClient)
{
    EnsureSceneGraphStarted();
    LegacyNetTestRig rig;
    NetworkManager& server = rig.Server();
    NetworkManager& owner = rig.Client(server);
    NetworkManager& other = rig.Client(server);
    // The joins must be complete before player numbers and view ID batches can be relied on.
    rig.Pump();
    ASSERT_EQ(owner.GetPlayerIndex(), 1);
    // Batch 0 was the first given to player 1.
    const NetworkViewID ownedID{0, 5, NetworkViewID::kAllocatedID};
    std::vector<Kestrum::GameObject*> objects;
    std::vector<Transform*> transforms;
    // The list order fixes the indices used below: 0 is the server, 1 the owner, 2 the other
    // client.
    for (NetworkManager* manager : {&server, &owner, &other})
    {
        // All three managers live in one process, so each is installed before its copy of the view
        // is made. Otherwise the three views with the same ID would end up with one manager.
        rig.Install(*manager);
        Kestrum::GameObject* gameObject = NewGameObject("Shared");
        objects.push_back(gameObject);
        transforms.push_back(&TransformOf(*gameObject));
        auto* view = AddNewComponent<NetworkView>(*gameObject);
        view->SetObserved(PPtr<Kestrum::Component>(transforms.back()->GetInstanceID()));
        // No mode is set, so the views keep the default, reliable delta compressed. The shared ID
        // is what ties the three copies together.
        view->SetViewID(ownedID);
    }
    transforms[1]->SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    // The state needs two hops, owner to server and server to the other client, and the server can
    // pass it on only after applying it, so several send ticks are allowed.
    for (int tick = 0; tick < 3; ++tick)
    {
        ManualClock::now += 0.1;
        rig.PumpEach(1);
    }
    EXPECT_EQ(transforms[0]->GetLocalPosition().x, 3.0f) << "the server takes its owner's state";
    EXPECT_EQ(transforms[2]->GetLocalPosition().x, 3.0f) << "and sends it on";

    // The other client's own move of the view never reaches the server.
    transforms[2]->SetLocalPosition(Vector3f(8.0f, 0.0f, 0.0f));
    ManualClock::now += 0.1;
    // Two pumps give a wrongly sent message time to arrive, so that the unchanged position on the
    // server means something.
    rig.PumpEach(2);
    EXPECT_EQ(transforms[0]->GetLocalPosition().x, 3.0f);
    // The objects are destroyed by hand while the rig is still alive, since this test has no
    // fixture to do it.
    for (Kestrum::GameObject* gameObject : objects)
        DestroyHierarchy(gameObject);
}
}
