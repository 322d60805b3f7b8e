// The network view component: its stored form, its place in the manager's lists, the owner and
// scope a new view ID brings, and the scope and initial-state bookkeeping by scope index.

#include "Runtime/Networking/NetworkView.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Tests/Runtime/Networking/LegacyNetTestRig.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The prefix is a parameter because several tests give an ID a stale or non-zero prefix to see
// whether it survives.
NetworkViewID SceneID(uint32_t id, uint32_t prefix = 0)
{
    return NetworkViewID{prefix, id, NetworkViewID::kSceneID};
}

// Allocated IDs belong to batches handed to players, so the number chosen decides which player
// owns the view.
NetworkViewID AllocatedID(uint32_t id)
{
    return NetworkViewID{0, id, NetworkViewID::kAllocatedID};
}

// The stored form field by field: a detached view (no game object), enabled, unreliable, observing
// instance 4242, scene ID 12.
struct StoredNetworkView
{
    PPtr<Kestrum::GameObject> gameObject;
    uint8_t enabled = 1;
    int32_t stateSynchronization = NetworkView::kUnreliable;
    PPtr<Kestrum::Component> observed{4242};
    NetworkViewID viewID = SceneID(12);

    static const char* GetTypeString() { return "NetworkView"; }
    // The field order, names and alignment must match what the component writes, because the tests
    // compare the bytes of both. The first Align pads the one-byte flag so that the four-byte mode
    // starts on its boundary.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(stateSynchronization, "m_StateSynchronization");
        transfer.Align();
        transfer.Transfer(observed, "m_Observed");
        transfer.Transfer(viewID, "m_ViewID");
    }
};

class NetworkViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureSceneGraphStarted();
        m_Rig = std::make_unique<LegacyNetTestRig>();
        m_Manager = &m_Rig->Server();
        // Installed before any view is created, so that new views register with this manager.
        m_Rig->Install(*m_Manager);
    }
    void TearDown() override
    {
        // Destroying the objects first lets their views leave the manager's lists while the
        // manager still exists.
        for (Kestrum::GameObject* gameObject : m_Objects)
            DestroyHierarchy(gameObject);
        m_Rig.reset();
    }

    // The view comes back with an empty ID and nothing observed. Tests that depend on loading
    // behaviour call AwakeFromLoad themselves.
    NetworkView& NewView(const char* name, bool active = true)
    {
        Kestrum::GameObject* gameObject = NewGameObject(name, active);
        m_Objects.push_back(gameObject);
        return *AddNewComponent<NetworkView>(*gameObject);
    }

    std::unique_ptr<LegacyNetTestRig> m_Rig;
    NetworkManager* m_Manager = nullptr;
    std::vector<Kestrum::GameObject*> m_Objects;
};

TEST_F(NetworkViewTest, TheStoredFormKeepsModeObservedAndIDButNotThePrefix)
{
    NetworkView& view = NewView("Stored");
    EXPECT_EQ(view.GetStateSynchronization(), NetworkView::kReliableDeltaCompressed);
    EXPECT_EQ(view.GetViewID(), NetworkViewID{});
    std::vector<std::string> nodes;
    const TypeTree tree = ObjectTypeTree(view);
    for (size_t i = 0; i < tree.GetNodeCount(); ++i)
    {
        const TypeTreeIterator node(&tree, i);
        nodes.push_back(std::string(node.Name()) + ":" + node.Type());
    }
    // Starts at the first field of the view's own, so the fields stored ahead of it do not matter
    // here. If the name is missing, own equals end and the count check fails with 0 instead of 7.
    const auto own = std::find(nodes.begin(), nodes.end(), "m_StateSynchronization:int");
    ASSERT_EQ(nodes.end() - own, 7) << ::testing::PrintToString(nodes);
    // Seven nodes: the mode, the observed reference with its two children, and the view ID with
    // its two. No node for the level prefix appears.
    EXPECT_EQ(std::vector<std::string>(own, nodes.end()),
              (std::vector<std::string>{"m_StateSynchronization:int", "m_Observed:PPtr<Component>", "m_FileID:int",
                                        "m_PathID:SInt64", "m_ViewID:NetworkViewID", "m_ID:unsigned int",
                                        "m_Type:unsigned int"}));
}

TEST_F(NetworkViewTest, TheStoredFormComesBackThroughEveryReaderAndResetObservesTheTransform)
{
    StoredNetworkView stored;
    const Bytes bytes = WriteStreamed(stored);
    struct Reader
    {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*read)(NetworkView& view, const Bytes& bytes, const TypeTree& tree);
    };
    const Reader readers[] = {
        {"streamed", [](NetworkView& view, const Bytes& image, const TypeTree&) { ReadObject(view, image); }},
        {"byte-swapped",
         [](NetworkView& view, const Bytes& image, const TypeTree& tree) {
             // The swap works in place, so it is done on a copy; the other readers use the same
             // bytes.
             Bytes swapped = image;
             StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
             ReadStreamed<SwappedStreamedReader>(view, swapped, kSwapByteOrder);
         }},
        {"converting",
         [](NetworkView& view, const Bytes& image, const TypeTree& tree) { ReadObjectConverting(view, tree, image); }},
    };
    // The tree is built from the hand-written struct and not from the component, so the readers
    // are checked against an independent description.
    const TypeTree tree = BuildTypeTree(stored, "NetworkView");
    for (const Reader& reader : readers)
    {
        // Detached, so the stored form's empty game object link is the view's own.
        auto* view = static_cast<NetworkView*>(
            ClassRegistry::Produce(NetworkView::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // Both values differ from the stored ones. After reading, ID 12 must have come from the
        // bytes, while prefix 5 can only have been left over from here.
        view->SetViewID(SceneID(1, 5));
        reader.read(*view, bytes, tree);
        EXPECT_EQ(view->GetViewID(), SceneID(12, 5)) << reader.name << ": the prefix is not stored";
        EXPECT_EQ(view->GetObserved().GetInstanceID(), 4242) << reader.name;
        EXPECT_EQ(view->GetStateSynchronization(), NetworkView::kUnreliable) << reader.name;
        EXPECT_EQ(WriteObject(*view), bytes) << reader.name << ": the written form is the read one";
        // This view has no game object and is not in m_Objects, so TearDown would not delete it.
        DeleteObjectImmediately(view);
    }

    NetworkView& attached = NewView("Observing");
    EXPECT_TRUE(attached.GetObserved().IsNull()) << "reset runs before the view is attached";
    attached.Reset();
    EXPECT_EQ(attached.GetObserved().GetInstanceID(), TransformOf(*attached.GetGameObjectPtr()).GetInstanceID());
}

TEST_F(NetworkViewTest, EnabledViewsSitInTheListOfTheirModeAndAreFoundByID)
{
    NetworkView& synchronised = NewView("Synchronised");
    synchronised.AwakeFromLoad(0);
    synchronised.SetViewID(SceneID(3));
    // The view is in this list without a mode being set, because the default is reliable delta
    // compressed.
    ASSERT_EQ(m_Manager->GetStateSynchronisingViews(), std::vector<NetworkView*>{&synchronised});
    EXPECT_EQ(m_Manager->GetLoadedViews(), std::vector<NetworkView*>{&synchronised});
    EXPECT_EQ(m_Manager->FindView(SceneID(3)), &synchronised);

    synchronised.SetEnabled(false);
    EXPECT_TRUE(m_Manager->GetStateSynchronisingViews().empty());
    // Disabling takes the view out of both mode lists and does not move it from one to the other.
    EXPECT_TRUE(m_Manager->GetOtherViews().empty());
    // The recorder starts after the successful lookup, so the single entry counted below belongs
    // to the failed one.
    LogEntryRecorder log;
    EXPECT_EQ(m_Manager->FindView(SceneID(3)), nullptr) << "a disabled view is not found";
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message,
              "View ID SceneID: 3 Level Prefix: 0 not found during lookup. Strange behaviour may occur");
    EXPECT_EQ(m_Manager->GetLoadedViews().size(), 1u) << "it is still loaded";

    DestroyHierarchy(m_Objects.back());
    // The object is already gone, so it is removed here to keep TearDown from destroying it again.
    // The manager holds plain view pointers, which is why the view must leave the loaded list as
    // well.
    m_Objects.pop_back();
    EXPECT_TRUE(m_Manager->GetLoadedViews().empty());
}

TEST_F(NetworkViewTest, ASceneIDLoadedFromAFileTakesTheLevelPrefix)
{
    struct Case
    {
        NetworkViewID id;
        int32_t awakeMode;
        uint32_t prefixAfter;
    };
    // The server's level prefix is 0 after a disconnect; a stale prefix on the ID shows the stamp.
    const Case cases[] = {
        {SceneID(4, 9), 0x1, 0},
        {SceneID(4, 9), 0x0, 9},
        {NetworkViewID{9, 4, NetworkViewID::kAllocatedID}, 0x1, 9},
    };
    for (const Case& c : cases)
    {
        NetworkView& view = NewView("Loaded");
        // The stale prefix must be in place before AwakeFromLoad, which is the call that may
        // overwrite it.
        view.SetViewID(c.id);
        view.AwakeFromLoad(c.awakeMode);
        EXPECT_EQ(view.GetViewID().levelPrefix, c.prefixAfter) << c.awakeMode;
    }
}

TEST_F(NetworkViewTest, ANewIDBringsItsOwnerAndPutsEveryKnownScopeIndexInScope)
{
    NetworkManager& first = m_Rig->Client(*m_Manager);
    m_Rig->Client(*m_Manager);
    m_Rig->Client(*m_Manager);
    m_Rig->Pump();
    // Three joined clients hold scope indices 0 to 2, so 3 and above are unknown to the view
    // tested below.
    ASSERT_EQ(m_Manager->GetScopeIndexCount(), 3u);

    NetworkView& view = NewView("Scoped");
    view.SetViewID(AllocatedID(60));
    EXPECT_EQ(view.GetOwnerAddress(), first.GetPeer().GetInternalID()) << "batch 1 went to the first client";
    for (int32_t index = 0; index < 3; ++index)
        EXPECT_TRUE(view.IsInScope(index)) << index;
    LogEntryRecorder log;
    // The query can change the view. Index 5 is unknown, so asking puts it in scope, and the
    // skipped indices 3 and 4 are recorded as out of scope. Their checks must therefore come after
    // this one.
    EXPECT_TRUE(view.IsInScope(5));
    EXPECT_TRUE(view.IsInScope(5));
    EXPECT_FALSE(view.IsInScope(3));
    EXPECT_FALSE(view.IsInScope(4));
    EXPECT_EQ(log.Count(), 0) << "scope lines are information, shown from debug level 1";

    // A later SetViewID replaces the owner the earlier ID brought; nothing of the first client's
    // ownership remains.
    view.SetViewID(SceneID(7));
    EXPECT_EQ(view.GetOwnerAddress(), m_Manager->GetPeer().GetInternalID()) << "scene views are the server's";
    view.SetViewID(AllocatedID(100000));
    EXPECT_FALSE(view.GetOwnerAddress().IsAssigned()) << "a batch nobody was given";
}

TEST_F(NetworkViewTest, AJoiningPlayerIsInScopeOfEveryLoadedViewAndHasBeenSentNothing)
{
    NetworkView& view = NewView("Joined");
    // Puts the view in the manager's loaded list, which is what a joining player is matched
    // against.
    view.AwakeFromLoad(0);
    NetworkManager& first = m_Rig->Client(*m_Manager);
    m_Rig->Pump();
    // Index 0 is marked as sent and then taken out of scope, the opposite of what a newcomer
    // should find, so leftovers from the first player would be seen.
    view.SetInitialStateSent(0, true);
    EXPECT_TRUE(view.WasInitialStateSent(0));
    view.SetScope(0, false);

    first.Disconnect(0, true);
    // The server has to handle the disconnect before the next join, or index 0 would not be free
    // to be given again.
    m_Rig->Pump();
    m_Rig->Client(*m_Manager);
    m_Rig->Pump();
    EXPECT_EQ(m_Manager->GetPlayerTable().back().scopeIndex, 0);
    EXPECT_TRUE(view.IsInScope(0)) << "the new owner of the freed index is in scope";
    EXPECT_FALSE(view.WasInitialStateSent(0)) << "and has been sent nothing";

    m_Rig->Client(*m_Manager);
    m_Rig->Pump();
    // The second player gets the next index, 1, while index 0 is still in use.
    EXPECT_TRUE(view.IsInScope(1));

    view.SetInitialStateSent(1, true);
    view.SetViewID(SceneID(1));
    // The port is read before the disconnect, so the comparison below does not depend on what the
    // peer reports afterwards.
    const uint16_t serverPort = m_Manager->GetPeer().GetInternalID().port;
    ASSERT_EQ(view.GetOwnerAddress(), m_Manager->GetPeer().GetInternalID());
    m_Manager->Disconnect(0, true);
    EXPECT_FALSE(view.WasInitialStateSent(1));
    // Only binaryAddress is cleared and the port stays, so the two parts are compared separately
    // and not as a whole address.
    EXPECT_EQ(view.GetOwnerAddress().binaryAddress, 0u);
    EXPECT_EQ(view.GetOwnerAddress().port, serverPort) << "only the address word is forgotten";
}
}
