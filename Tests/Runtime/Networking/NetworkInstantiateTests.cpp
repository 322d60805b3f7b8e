// Network instantiation, destruction and view-ID batches between a server and client managers on
// the in-process network: a prefab of three network views in a small hierarchy, instantiated by a
// client's call, relayed to the others and replayed to a late joiner; destroys by owner and by
// others; batches from the server and from anyone else.

#include "Platform/RakNet/BitStream.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/StatePacker.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "ScriptAPI/Networking/NetworkMessageInfo.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace network_instantiate_tests
{
std::vector<std::string>& InstantiateCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Records each network instantiation it learns of: the sender's time in seconds and player.
class InstantiateWatcher : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(InstantiateWatcher, EngineApiFixture::CorvaneBehaviour)
public:
    void OnNetworkInstantiate(KestrumEngine::NetworkMessageInfo info)
    {
        char text[64];
        snprintf(text, sizeof text, "at %g from %d", info.timestamp, info.sender.index);
        InstantiateCalls().push_back(text);
    }
};
}

using network_instantiate_tests::InstantiateWatcher;
CORVANE_DEFINE_CLASS(InstantiateWatcher, ScriptingTestClasses::ScriptingTestsAssembly, "NetworkInstantiateTests",
                     "InstantiateWatcher", corvane::kClassPublic, CORVANE_METHOD(OnNetworkInstantiate))

namespace network_instantiate_tests
{
using kestrum::test::LegacyNetTestRig;

NetworkViewID Allocated(uint32_t id)
{
    return NetworkViewID{0, id, NetworkViewID::kAllocatedID};
}

constexpr uint32_t kCrateGUID[4] = {1, 2, 3, 4};

struct InstantiateMessage
{
    int32_t group = 0;
    uint8_t componentIndex = 255;
    Vector3f position{1.0f, 2.0f, 3.0f};
    std::vector<NetworkViewID> viewIDs{Allocated(10), Allocated(11), Allocated(12)};
};

raknet::BitStream InstantiateArguments(InstantiateMessage message)
{
    raknet::BitStream stream;
    StatePacker packer(stream, false);
    packer.Serialize(message.group);
    for (uint32_t word : kCrateGUID)
    {
        int32_t value = static_cast<int32_t>(word);
        packer.Serialize(value);
    }
    packer.Serialize(message.componentIndex);
    Quaternionf rotation = Quaternionf::Identity();
    packer.Serialize(message.position, -1.0f);
    packer.Serialize(rotation, -1.0f);
    int32_t count = static_cast<int32_t>(message.viewIDs.size());
    packer.Serialize(count);
    for (NetworkViewID& viewID : message.viewIDs)
        packer.Serialize(viewID);
    return stream;
}

raknet::BitStream ViewIDArgument(const NetworkViewID& viewID)
{
    raknet::BitStream stream;
    viewID.Write(stream);
    return stream;
}

// A server and two clients that all know the crate prefab: a root with a watcher script and a
// view, and two children with a view each.
class NetworkInstantiateTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        InstantiateCalls().clear();
        m_Rig = std::make_unique<LegacyNetTestRig>();
        m_Server = &m_Rig->Server();
        m_Clients = {&m_Rig->Client(*m_Server), &m_Rig->Client(*m_Server)};
        m_Rig->Pump();
        m_Rig->Install(*m_Server);
        MakePrefab();
        for (NetworkManager* manager : m_Rig->Managers())
            KnowPrefab(*manager);
    }
    void TearDown() override
    {
        std::set<int32_t> clones;
        for (NetworkManager* manager : m_Rig->Managers())
            for (NetworkView* view : manager->GetLoadedViews())
                if (Kestrum::GameObject* root = RootOf(*view); root && root->GetInstanceID() != m_Prefab)
                    clones.insert(root->GetInstanceID());
        for (int32_t clone : clones)
            if (auto* gameObject = static_cast<Kestrum::GameObject*>(InstanceIDToObject(clone)))
                DestroyGameObjectHierarchy(*gameObject);
        BehaviourTest::TearDown();
        m_Rig.reset();
    }

    static Kestrum::GameObject* RootOf(NetworkView& view)
    {
        Kestrum::GameObject* gameObject = view.GetGameObjectPtr();
        if (!gameObject)
            return nullptr;
        Transform* transform = gameObject->QueryTransform();
        while (transform && transform->GetParent())
            transform = transform->GetParent();
        return transform ? transform->GetGameObjectPtr() : gameObject;
    }

    void MakePrefab()
    {
        Kestrum::GameObject* root = kestrum::test::NewGameObject("Crate");
        m_Prefab = root->GetInstanceID();
        m_GameObjects.push_back(m_Prefab);
        auto* script = static_cast<CorvaneBehaviour*>(
            ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        script->Reset();
        script->SetScriptClass(&corvane::ClassOf<InstantiateWatcher>());
        root->AddComponentInternal(script);
        kestrum::test::AddNewComponent<NetworkView>(*root);
        for (const char* name : {"Lid", "Base"})
        {
            Kestrum::GameObject* child = kestrum::test::NewGameObject(name);
            kestrum::test::TransformOf(*child).SetParent(&kestrum::test::TransformOf(*root));
            kestrum::test::AddNewComponent<NetworkView>(*child);
        }
    }

    void KnowPrefab(NetworkManager& manager)
    {
        kestrum::test::StoredNetworkManager stored;
        AssetGUID guid;
        std::copy(std::begin(kCrateGUID), std::end(kCrateGUID), guid.data);
        stored.table.emplace(guid, PPtr<Kestrum::GameObject>(m_Prefab));
        kestrum::test::ReadObject(manager, kestrum::test::WriteStreamed(stored));
    }

    // Client c calls the internal function on the server.
    void CallFromClient(int c, const char* name, const raknet::BitStream& arguments,
                        const uint64_t* timestamp = nullptr)
    {
        ASSERT_TRUE(m_Clients[c]->GetPeer().RPC(name, &arguments, m_Server->GetPeer().GetInternalID(), timestamp));
        m_Rig->PumpEach();
    }

    // The view with the ID on the manager, without the lookup's complaint when there is none.
    static NetworkView* ViewOn(NetworkManager& manager, const NetworkViewID& viewID)
    {
        for (NetworkView* view : manager.GetLoadedViews())
            if (view->GetViewID() == viewID && view->GetGameObjectPtr())
                return view;
        return nullptr;
    }

    std::unique_ptr<LegacyNetTestRig> m_Rig;
    NetworkManager* m_Server = nullptr;
    std::vector<NetworkManager*> m_Clients;
    int32_t m_Prefab = 0;
};

TEST_F(NetworkInstantiateTest, AClientsInstantiationMakesTheWholePrefabEverywhereAndReachesALateJoiner)
{
    const uint64_t sentAt = 2500;
    CallFromClient(0, "__RPCNetworkInstantiate", InstantiateArguments({}), &sentAt);
    for (NetworkManager* manager : {m_Server, m_Clients[1]})
    {
        NetworkView* root = ViewOn(*manager, Allocated(10));
        ASSERT_NE(root, nullptr);
        EXPECT_STREQ(root->GetGameObjectPtr()->GetName(), "Crate(Clone)");
        EXPECT_EQ(kestrum::test::TransformOf(*root->GetGameObjectPtr()).GetPosition().y, 2.0f);
        ASSERT_NE(ViewOn(*manager, Allocated(11)), nullptr);
        EXPECT_STREQ(ViewOn(*manager, Allocated(11))->GetGameObjectPtr()->GetName(), "Lid");
        ASSERT_NE(ViewOn(*manager, Allocated(12)), nullptr);
        EXPECT_STREQ(ViewOn(*manager, Allocated(12))->GetGameObjectPtr()->GetName(), "Base");
    }
    EXPECT_EQ(ViewOn(*m_Clients[0], Allocated(10)), nullptr) << "not sent back to the caller";
    // The server's from player 1 with the call's time; client 2 hears it from the server, which
    // forwards the time it arrived with.
    EXPECT_EQ(InstantiateCalls(), (std::vector<std::string>{"at 2.5 from 1", "at 2.5 from 0"}));
    ASSERT_EQ(m_Server->GetRPCBuffer().size(), 1u);
    EXPECT_EQ(m_Server->GetRPCBuffer().front().player, 1);

    NetworkManager& late = m_Rig->Client(*m_Server);
    KnowPrefab(late);
    m_Rig->PumpEach();
    EXPECT_NE(ViewOn(late, Allocated(12)), nullptr) << "the buffered call is replayed";
}

TEST_F(NetworkInstantiateTest, AComponentIndexPicksItsGameObjectAndAnIndexPastTheComponentsIsRefused)
{
    auto* prefab = static_cast<Kestrum::GameObject*>(InstanceIDToObject(m_Prefab));
    const int32_t count = prefab->GetComponentCount();
    InstantiateMessage outOfBounds;
    outOfBounds.componentIndex = static_cast<uint8_t>(count);
    CallFromClient(0, "__RPCNetworkInstantiate", InstantiateArguments(outOfBounds));
    EXPECT_EQ(m_Log->Count("Network.Instantiate component index is out of bounds."), 2) << "server and client 2";
    EXPECT_EQ(ViewOn(*m_Server, Allocated(10)), nullptr);

    InstantiateMessage lastComponent;
    lastComponent.componentIndex = static_cast<uint8_t>(count - 1);
    CallFromClient(0, "__RPCNetworkInstantiate", InstantiateArguments(lastComponent));
    NetworkView* root = ViewOn(*m_Server, Allocated(10));
    ASSERT_NE(root, nullptr) << "a component's copy brings its game object's hierarchy";
    EXPECT_NE(ViewOn(*m_Server, Allocated(12)), nullptr);
}

TEST_F(NetworkInstantiateTest, ViewIDsNumberTheViewsInWalkOrderAndACountThatDiffersIsLogged)
{
    const char* mismatch = "Network.Instantiate received non-matching number of view id's as contained in prefab";
    struct Case
    {
        const char* name;
        std::vector<NetworkViewID> viewIDs;
        // The IDs of the clone's root, "Lid" and "Base" views.
        std::vector<uint32_t> numbered;
    };
    const Case cases[] = {
        {"two IDs", {Allocated(20), Allocated(21)}, {20, 21, 0}},
        {"four IDs", {Allocated(30), Allocated(31), Allocated(32), Allocated(33)}, {30, 31, 32}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Log->Clear();
        InstantiateMessage message;
        message.viewIDs = c.viewIDs;
        CallFromClient(0, "__RPCNetworkInstantiate", InstantiateArguments(message));
        NetworkView* root = ViewOn(*m_Server, c.viewIDs[0]);
        ASSERT_NE(root, nullptr);
        std::vector<uint32_t> numbered{root->GetViewID().id};
        Transform& transform = kestrum::test::TransformOf(*root->GetGameObjectPtr());
        for (size_t i = 0; i < transform.GetChildrenCount(); ++i)
            numbered.push_back(
                transform.GetChild(i)->GetGameObjectPtr()->QueryComponent<NetworkView>()->GetViewID().id);
        EXPECT_EQ(numbered, c.numbered);
        EXPECT_EQ(m_Log->Count(mismatch), 2);
    }
}

TEST_F(NetworkInstantiateTest, AViewIDCountBeyondTheMessageIsRefusedBeforeAnythingIsMade)
{
    // A header whose count claims far more view IDs than follow it (none).
    raknet::BitStream forged;
    StatePacker packer(forged, false);
    int32_t group = 0;
    packer.Serialize(group);
    for (uint32_t word : kCrateGUID)
    {
        int32_t value = static_cast<int32_t>(word);
        packer.Serialize(value);
    }
    uint8_t index = 255;
    packer.Serialize(index);
    Vector3f position(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::Identity();
    packer.Serialize(position, -1.0f);
    packer.Serialize(rotation, -1.0f);
    int32_t count = 0x7FFFFFFF;
    packer.Serialize(count);
    CallFromClient(0, "__RPCNetworkInstantiate", forged);
    EXPECT_EQ(m_Log->Count("Dropped a malformed Network.Instantiate from"), 2);
    EXPECT_TRUE(m_Server->GetLoadedViews().size() == 3u) << "only the prefab's views";
}

TEST_F(NetworkInstantiateTest, OnlyTheOwnerDestroysAViewAndAnUnknownViewIsStillPassedOnWithGroupZero)
{
    CallFromClient(0, "__RPCNetworkInstantiate", InstantiateArguments({}));
    ASSERT_NE(ViewOn(*m_Clients[1], Allocated(10)), nullptr);

    CallFromClient(1, "__RPCNetworkDestroy", ViewIDArgument(Allocated(10)));
    EXPECT_NE(ViewOn(*m_Server, Allocated(10)), nullptr) << "player 2 does not own the crate";
    EXPECT_EQ(m_Log->Count("Refused a Network.Destroy of view ID 'AllocatedID: 10' from " +
                           m_Clients[1]->GetPeer().GetInternalID().ToString() + ", which does not own the view"),
              1);

    CallFromClient(0, "__RPCNetworkDestroy", ViewIDArgument(Allocated(10)));
    EXPECT_EQ(ViewOn(*m_Server, Allocated(10)), nullptr);
    EXPECT_EQ(ViewOn(*m_Clients[1], Allocated(10)), nullptr) << "passed on to the other players";

    m_Log->Clear();
    CallFromClient(0, "__RPCNetworkDestroy", ViewIDArgument(Allocated(99)));
    EXPECT_EQ(m_Log->Count("Couldn't perform remote Network.Destroy because the network view 'AllocatedID: 99' could "
                           "not be located."),
              2)
        << "the server and, after its relay, client 2";
}

TEST_F(NetworkInstantiateTest, ABatchAskedOfTheServerBecomesTheClientsOwnAndOneFromAnyoneElseIsRefused)
{
    const NetworkViewID inFifthBatch = Allocated(4 * 50 + 1);
    EXPECT_NE(m_Clients[0]->GetOwnerOfViewID(inFifthBatch), 1);
    CallFromClient(0, "__RPCRequestViewIDBatch", raknet::BitStream());
    EXPECT_EQ(m_Clients[0]->GetOwnerOfViewID(inFifthBatch), 1) << "two clients took batches 0 to 3";
    EXPECT_EQ(m_Server->GetOwnerOfViewID(inFifthBatch), 1);

    raknet::BitStream batch;
    batch.Write(uint32_t(9));
    CallFromClient(1, "__RPCReceiveViewIDBatch", batch);
    EXPECT_EQ(m_Log->Count("Failed receiving RPC batch index"), 1);
    EXPECT_EQ(m_Server->GetOwnerOfViewID(Allocated(9 * 50)), -1) << "the server took no batch";

    // Even the server cannot hand out a batch whose IDs do not fit 32 bits.
    m_Log->Clear();
    raknet::BitStream huge;
    huge.Write(uint32_t(0x7FFFFFFF));
    ASSERT_TRUE(
        m_Server->GetPeer().RPC("__RPCReceiveViewIDBatch", &huge, m_Clients[0]->GetPeer().GetInternalID(), nullptr));
    m_Rig->PumpEach();
    EXPECT_EQ(m_Log->Count("Failed receiving RPC batch index"), 1);
}
}
