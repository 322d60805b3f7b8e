// The renderer base: sorting keys and layers, materials and subset indices, the scene membership
// with its pending list and visibility callbacks.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/RenderLoops/LODGroup.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/RendererBounds.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/TagManagerTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using Kestrum::GameObject;

namespace
{
constexpr int32_t kAwakeCreatedFromCode = 4;

// Appends to the list given as user data. SetUp passes the list that also takes the recording
// component's messages, so one comparison checks the order between callbacks and messages.
void RecordEvent(void* userData, Object*, int32_t eventKind)
{
    static_cast<std::vector<std::string>*>(userData)->push_back("event " + std::to_string(eventKind));
}

// A game object with a mesh renderer and a recording component, a renderer scene and a tag manager
// with the layers "Back" (ID 17, value -1), "Default" and "Front" (ID 42, value 1).
class RendererTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        InitSceneRendererList();
        m_Tags = ProduceManager<TagManager>();
        m_Tags->Reset();
        // A layer's value is its place relative to "Default", not its ID: "Back" stands one before
        // it and gets -1, "Front" one after it and gets 1.
        StoredTags stored{{}, {}, {{CoreString("Back"), 17}, {CoreString("Default"), 0}, {CoreString("Front"), 42}}};
        ReadObject(*m_Tags, WriteStreamed(stored));
        SetManagerInSlot(kTagManagerSlot, m_Tags);

        m_GameObject = NewGameObject("Thing");
        m_Roots.push_back(m_GameObject);
        AddNewComponent<RecordingComponent>(*m_GameObject);
        m_Renderer = AddNewComponent<MeshRenderer>(*m_GameObject);
        m_Renderer->AddEvent(&RecordEvent, &SceneGraphEvents());
        m_Renderer->AwakeFromLoad(kAwakeCreatedFromCode);
        // Brings the new renderer into the scene, so every test starts with it at handle 0. The
        // events are cleared after this, which leaves a test with only those it causes itself.
        Renderer::ProcessPendingRenderers(true);
        SceneGraphEvents().clear();
    }

    // The order matters: the objects go first, then the pending list is worked off while the scene
    // and the tag manager still exist. The slot is emptied before the manager is deleted, so it
    // never refers to a dead object, and the scene list is shut down last.
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        Renderer::ProcessPendingRenderers(true);
        SetManagerInSlot(kTagManagerSlot, nullptr);
        DeleteObjectImmediately(m_Tags);
        ShutdownSceneRendererList();
    }

    // What culling reports when it sees the renderer.
    void SeeInCulling() { m_Renderer->BecameVisible(); }

    TagManager* m_Tags = nullptr;
    GameObject* m_GameObject = nullptr;
    MeshRenderer* m_Renderer = nullptr;
};

// The key holds the layer value in its high 16 bits and the order in its low 16, each offset by
// 0x8000 so that signed values compare correctly as unsigned ones. Layer value 1 with order 5
// gives 0x8001 and 0x8005, so 0x80018005.
TEST_F(RendererTest, SortingKeysOrderByLayerValueThenOrder)
{
    EXPECT_EQ(m_Renderer->GetSortingKey(), 0x80008000u) << "the initial key";
    m_Renderer->SetSortingOrder(-32768);
    EXPECT_EQ(m_Renderer->GetSortingKey(), 0x80000000u);
    m_Renderer->SetSortingOrder(0);
    m_Renderer->SetSortingLayerID(17);
    EXPECT_EQ(m_Renderer->GetSortingLayerValue(), -1);
    EXPECT_EQ(m_Renderer->GetSortingKey(), 0x7FFF8000u);
    // The lower layer with order 0 still sorts before the default layer with the lowest order
    // there is, so no order can lift a renderer out of its layer.
    EXPECT_LT(0x7FFF8000u, 0x80000000u);

    m_Renderer->SetSortingLayerName("Front");
    EXPECT_EQ(m_Renderer->GetSortingLayerID(), 42);
    m_Renderer->SetSortingOrder(5);
    EXPECT_EQ(m_Renderer->GetSortingKey(), 0x80018005u);
    // Only the layer half of the key falls back; the order 5 set before stays in the low half.
    m_Renderer->SetSortingLayerName("no such layer");
    EXPECT_EQ(m_Renderer->GetSortingLayerID(), 0) << "an unknown name selects the default layer";
    EXPECT_EQ(m_Renderer->GetSortingKey(), 0x80008005u);
}

TEST_F(RendererTest, AnUnknownLayerIDIsLoggedAndChangesNothing)
{
    // Starts from a layer other than the default, so that a rejected ID can be told from one that
    // resets the layer to 0.
    m_Renderer->SetSortingLayerID(42);
    LogEntryRecorder log;
    m_Renderer->SetSortingLayerID(3);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Invalid layer id. Please use the unique id of the layer (which is not the "
                                        "same as its index in the list).");
    EXPECT_EQ(m_Renderer->GetSortingLayerID(), 42);
    EXPECT_EQ(m_Renderer->GetSortingLayerValue(), 1);
    EXPECT_EQ(m_Renderer->GetSortingKey(), 0x80018000u);
    m_Renderer->SetSortingLayerID(0);
    EXPECT_EQ(m_Renderer->GetSortingLayerID(), 0) << "the default layer is always valid";
    EXPECT_EQ(log.Count(), 1);
}

// The order has to fit the signed 16 bits it gets in the sorting key, -32768 to 32767. Each
// clamped call logs one entry, and -7, being in range, adds none: the count ends at 2.
TEST_F(RendererTest, OrdersBeyondSixteenBitsAreClampedWithAWarning)
{
    LogEntryRecorder log;
    m_Renderer->SetSortingOrder(40000);
    EXPECT_EQ(m_Renderer->GetSortingOrder(), 32767);
    EXPECT_EQ(log.Count(), 1);
    m_Renderer->SetSortingOrder(-40000);
    EXPECT_EQ(m_Renderer->GetSortingOrder(), -32768);
    m_Renderer->SetSortingOrder(-7);
    EXPECT_EQ(m_Renderer->GetSortingOrder(), -7);
    EXPECT_EQ(log.Count(), 2);
}

TEST_F(RendererTest, SubsetIndicesFollowTheMaterialCount)
{
    // Reset gave the renderer one material.
    ASSERT_EQ(m_Renderer->GetMaterialCount(), 1);
    m_Renderer->SetMaterialCount(2);
    EXPECT_EQ(m_Renderer->GetSubsetIndex(3), 3) << "no array: material i draws submesh i";

    // Index 5 is beyond the two materials, so the 0 is dropped, yet the call still creates the
    // array as {0, 1}.
    m_Renderer->SetSubsetIndex(5, 0);
    ASSERT_EQ(m_Renderer->GetSubsetIndices().size(), 2u) << "the identity mapping is made, nothing stored";
    EXPECT_EQ(m_Renderer->GetSubsetIndices()[0], 0u);
    EXPECT_EQ(m_Renderer->GetSubsetIndices()[1], 1u);

    m_Renderer->SetSubsetIndex(0, 4);
    m_Renderer->SetSubsetIndex(1, 7);
    // Growing the count keeps the entries already set and gives the new one its own index, so {4,
    // 7} becomes {4, 7, 2}.
    m_Renderer->SetMaterialCount(3);
    const std::vector<uint32_t> expected = {4, 7, 2};
    EXPECT_EQ(std::vector<uint32_t>(m_Renderer->GetSubsetIndices().begin(), m_Renderer->GetSubsetIndices().end()),
              expected);
    EXPECT_EQ(m_Renderer->GetSubsetIndex(9), 9) << "out of range reads as its own index";
    EXPECT_EQ(m_Renderer->GetSubsetIndex(-1), -1);

    m_Renderer->ClearSubsetIndices();
    EXPECT_TRUE(m_Renderer->GetSubsetIndices().empty());
    EXPECT_EQ(m_Renderer->GetSubsetIndex(1), 1);
}

TEST_F(RendererTest, MaterialAccessIsChecked)
{
    // The first argument is the material's instance ID, the second the slot. Writing slot 2 grows
    // the one-material renderer to three slots.
    m_Renderer->SetMaterial(1234, 2);
    EXPECT_EQ(m_Renderer->GetMaterialCount(), 3);
    EXPECT_EQ(m_Renderer->GetMaterial(2), 1234);
    EXPECT_EQ(m_Renderer->GetMaterial(0), 0);
    // Slot 3 is one past the end. Reads outside the range give 0, the same as an empty slot, and
    // log nothing that a caller could notice in the result.
    EXPECT_EQ(m_Renderer->GetMaterial(3), 0);
    EXPECT_EQ(m_Renderer->GetMaterial(-1), 0);
    LogEntryRecorder log;
    // A negative slot cannot be reached by growing, so the write is logged and the count stays at
    // 3.
    m_Renderer->SetMaterial(99, -1);
    EXPECT_EQ(log.Count(), 1);
    EXPECT_EQ(m_Renderer->GetMaterialCount(), 3);
}

TEST_F(RendererTest, ASharedCustomSheetIsCopiedBeforeItIsHandedOut)
{
    EXPECT_EQ(m_Renderer->GetCustomProperties(), nullptr);
    ShaderPropertySheet& first = m_Renderer->GetOrCreateCustomProperties();
    EXPECT_EQ(&m_Renderer->GetOrCreateCustomProperties(), &first) << "a sheet of its own is kept";
    // The count goes from 1 to 2, which marks the sheet as shared. It also keeps the first sheet
    // alive through the next call, so the address comparison below cannot be fooled by reused
    // memory.
    first.AddRef(); // a render node holds it
    ShaderPropertySheet& second = m_Renderer->GetOrCreateCustomProperties();
    EXPECT_NE(&second, &first);
    EXPECT_EQ(first.GetRefCount(), 1) << "the renderer let go of the shared sheet";
    // Gives back the reference taken by AddRef above. It was the last one, so the sheet must not
    // be used after this.
    first.Release(m_Renderer->GetMemoryLabel());
    m_Renderer->ClearCustomProperties();
    EXPECT_EQ(m_Renderer->GetCustomProperties(), nullptr);
}

TEST_F(RendererTest, DisablingAVisibleRendererRemovesItAtOnceAndEnablingQueuesIt)
{
    SceneRendererList& scene = *GetRendererScene();
    ASSERT_EQ(m_Renderer->GetSceneHandle(), 0);
    SeeInCulling();
    // The exact order is pinned: on becoming visible the event callback runs before the
    // component's message, while on leaving, below, the message comes first.
    EXPECT_EQ(SceneGraphEvents(), (std::vector<std::string>{"event 0", "OnBecameVisible Thing"}));
    SceneGraphEvents().clear();

    // Removal does not wait for a pass over the pending list: handle, node count and visibility
    // are checked with no ProcessPendingRenderers call in between.
    m_Renderer->SetEnabled(false);
    EXPECT_EQ(m_Renderer->GetSceneHandle(), -1);
    EXPECT_EQ(scene.GetNodeCount(), 0);
    EXPECT_FALSE(m_Renderer->IsVisibleInScene());
    EXPECT_EQ(SceneGraphEvents(), (std::vector<std::string>{"OnBecameInvisible Thing", "event 1", "event 1"}));

    SceneGraphEvents().clear();
    m_Renderer->SetEnabled(true);
    EXPECT_EQ(m_Renderer->GetSceneHandle(), -1) << "only queued";
    EXPECT_TRUE(m_Renderer->IsQueuedForSceneUpdate());
    Renderer::ProcessPendingRenderers(false);
    EXPECT_EQ(m_Renderer->GetSceneHandle(), 0);
    EXPECT_FALSE(m_Renderer->IsQueuedForSceneUpdate());
    EXPECT_TRUE(SceneGraphEvents().empty()) << "an invisible renderer leaves without callbacks";
}

TEST_F(RendererTest, AnInactiveGameObjectKeepsItsRendererOut)
{
    m_GameObject->SetActive(false);
    EXPECT_EQ(m_Renderer->GetSceneHandle(), -1);
    struct Case
    {
        bool enabled;
        bool renderable;
    };
    // The first case has both flags set, so it shows that the inactive game object alone is enough
    // to keep the renderer out. The last one leaves the renderer enabled but not renderable, which
    // is why only SetRenderable is called again after the loop.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}})
    {
        m_Renderer->SetEnabled(c.enabled);
        m_Renderer->SetRenderable(c.renderable);
        Renderer::ProcessPendingRenderers(true);
        EXPECT_EQ(m_Renderer->GetSceneHandle(), -1);
    }
    m_Renderer->SetRenderable(true);
    m_GameObject->SetActive(true);
    Renderer::ProcessPendingRenderers(true);
    EXPECT_EQ(m_Renderer->GetSceneHandle(), 0);
}

TEST_F(RendererTest, ARendererAddedWhileTheSceneIsLockedEntersItOnTheFirstPassAfter)
{
    SceneRendererList& scene = *GetRendererScene();
    // Disabling takes the renderer out at once and enabling queues it, so when the lock is set it
    // is waiting outside the scene.
    m_Renderer->SetEnabled(false);
    m_Renderer->SetEnabled(true);
    scene.SetSceneLocked(true);
    Renderer::ProcessPendingRenderers(false);
    EXPECT_EQ(m_Renderer->GetSceneHandle(), -1);
    EXPECT_TRUE(m_Renderer->IsQueuedForSceneUpdate()) << "kept for a later pass, not dropped";
    Renderer::ProcessPendingRenderers(true);
    EXPECT_EQ(m_Renderer->GetSceneHandle(), -1) << "still locked";
    scene.SetSceneLocked(false);
    // Nothing queues it again: the frame's pass brings it in.
    Renderer::ProcessPendingRenderers(true);
    EXPECT_EQ(m_Renderer->GetSceneHandle(), 0);
    EXPECT_FALSE(m_Renderer->IsQueuedForSceneUpdate());
    EXPECT_EQ(scene.GetNodeCount(), 1);
}

TEST_F(RendererTest, TheSceneNodeCarriesLayerLODAndCallbackFlag)
{
    SceneRendererList& scene = *GetRendererScene();
    LODGroup group;
    group.SetLODGroupIndex(3);
    // Each LOD level the renderer belongs to sets one bit of the node's mask: levels 1 and 2 give
    // (1 << 1) | (1 << 2) = 6.
    group.AddRendererToLOD(1, m_Renderer->GetInstanceID());
    group.AddRendererToLOD(2, m_Renderer->GetInstanceID());
    group.AddCachedRenderer(m_Renderer);
    m_Renderer->SetLODGroup(&group);
    m_GameObject->SetLayer(5);
    m_Renderer->UpdateSceneNode();
    // A reference to the node in the scene's own array, so the later checks see changes without
    // fetching it again. It must not be read once the renderer has left the scene.
    const SceneNode& node = scene.GetNodes()[0];
    EXPECT_EQ(node.layer, 5);
    EXPECT_EQ(node.lodGroupSetIndex, 0);
    EXPECT_EQ(node.lodGroupIndex, 3);
    EXPECT_EQ(node.lodMask, 6u);
    // The flag reaches the node straight from this call, with no further UpdateSceneNode.
    m_Renderer->SupportedMessagesDidChange(Renderer::kWillRenderObjectMessageBit);
    EXPECT_EQ(node.needsWillRenderCallback, 1);

    // The node is queued for a refresh once until the scene takes it.
    m_Renderer->MarkSceneNodeDirty();
    m_Renderer->MarkSceneNodeDirty();
    EXPECT_EQ(node.boundsDirty, 1);
    scene.ApplyPendingBoundsUpdates();
    EXPECT_EQ(node.boundsDirty, 0);

    // Destroying the renderer takes it out of the scene and of the group's cache.
    DestroyHierarchy(m_GameObject);
    // The list would otherwise keep a pointer to the destroyed game object into TearDown. The
    // hierarchy is destroyed here because the LOD group is a local that dies before TearDown,
    // while the renderer was given its address.
    m_Roots.clear();
    EXPECT_TRUE(group.GetCachedRenderers().empty());
    EXPECT_EQ(scene.GetNodeCount(), 0);
}

TEST_F(RendererTest, BoundsComeFromTheMeshAndFollowTheTransform)
{
    AABB bounds;
    EXPECT_FALSE(GetRendererWorldBounds(*m_GameObject, bounds)) << "no mesh: no extent";
    EXPECT_EQ(bounds.m_Extent, Vector3f(0, 0, 0));

    Mesh* mesh =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    mesh->SetLocalAABB(AABB(Vector3f(1, 0, 0), Vector3f(1, 2, 3)));
    MeshFilter* filter = AddNewComponent<MeshFilter>(*m_GameObject);
    filter->SetSharedMesh(mesh->GetInstanceID());
    TransformOf(*m_GameObject).SetLocalPosition(Vector3f(10, 0, 0));
    TransformOf(*m_GameObject).SetLocalScale(Vector3f(2, 2, 2));
    // Marks the node for the refresh at the end of the test, after the transform has been moved
    // and scaled.
    m_Renderer->SetTransformDirtyAndMarkNode();

    ASSERT_TRUE(GetRendererWorldBounds(*m_GameObject, bounds));
    // Centre x is 10 + 2 * 1 = 12: the mesh's own centre is scaled before the position is added.
    // The extent (1, 2, 3) is doubled and not moved.
    EXPECT_EQ(bounds.m_Center, Vector3f(12, 0, 0));
    EXPECT_EQ(bounds.m_Extent, Vector3f(2, 4, 6));
    ASSERT_TRUE(GetRendererLocalBounds(*m_GameObject, bounds));
    // The local bounds are those of the mesh again, without the object's position and scale. They
    // are compared with a tolerance, which leaves room for rounding.
    EXPECT_NEAR(bounds.m_Center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.z, 3.0f, 1e-5f);

    // The scene node takes the world bounds when it is refreshed.
    GetRendererScene()->ApplyPendingBoundsUpdates();
    EXPECT_EQ(GetRendererScene()->GetNodeBounds()[0].m_Center, Vector3f(12, 0, 0));
    // The filter was given only the mesh's instance ID, so the test deletes the mesh itself, after
    // the last check that needs its bounds.
    DeleteObjectImmediately(mesh);
}
}
