// The mesh filter and the mesh renderer: the mesh they share, its messages, the bounds and the
// render nodes.

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderNode.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeQueue.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace kestrum::test;
using Kestrum::GameObject;

namespace
{
constexpr int32_t kRendererTestAwakeMode = 4;

// Makes a named, empty mesh through the class registry and wakes it by hand. The caller has to
// destroy it with DeleteObjectImmediately: the fixture does so for m_Mesh, the tests for the other
// meshes they make.
Mesh* NewMesh(const char* name)
{
    Mesh* mesh =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    mesh->SetName(name);
    mesh->AwakeFromLoad(kRendererTestAwakeMode);
    return mesh;
}

// Two sub-meshes: triangle 0 1 2 around x = 0..1, triangle 3 4 5 around x = 10..12.
void FillTwoSubMeshes(Mesh& mesh)
{
    // The tests below count on these numbers. Sub-mesh 0 has centre (0.5, 0.5, 0) and extent (0.5,
    // 0.5, 0); sub-mesh 1 has centre (11, 1, 1) and extent (1, 1, 1). They share no vertex, so the
    // first vertex of a draw, 0 or 3, tells which one was drawn.
    const Vector3f positions[6] = {Vector3f(0, 0, 0),  Vector3f(1, 0, 0),  Vector3f(0, 1, 0),
                                   Vector3f(10, 0, 0), Vector3f(12, 0, 0), Vector3f(10, 2, 2)};
    mesh.SetVertices(positions, 6);
    mesh.SetSubMeshCount(2);
    const int32_t first[3] = {0, 1, 2};
    const int32_t second[3] = {3, 4, 5};
    // A failing ASSERT returns from this helper alone, which is why it must return void; called
    // from SetUp, the failure still keeps the test body from running.
    ASSERT_TRUE(mesh.SetTriangles(first, 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh.SetTriangles(second, 3, 1, kPrimitiveTriangles));
}

// Gives each test a game object without a renderer or filter and a mesh with two sub-meshes that
// nothing uses yet. Tests attach the components themselves, since the order of attaching is part
// of what they check.
class MeshRendererTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // The renderer list has to exist before a test adds its first renderer.
        InitSceneRendererList();
        m_GameObject = NewGameObject("Thing");
        m_Roots.push_back(m_GameObject);
        m_Mesh = NewMesh("Rock");
        FillTwoSubMeshes(*m_Mesh);
    }
    void TearDown() override
    {
        // The scene goes first, then the renderers still pending are processed, and the list they
        // belong to is shut down last. The mesh is deleted in between, unless a test has deleted
        // it already and set m_Mesh to null.
        SceneGraphTest::TearDown();
        Renderer::ProcessPendingRenderers(true);
        if (m_Mesh != nullptr)
            DeleteObjectImmediately(m_Mesh);
        ShutdownSceneRendererList();
    }

    // Each call adds a further renderer to the same game object, and some tests use two side by
    // side. The renderer starts without a mesh unless a filter hands it one.
    MeshRenderer* AddRenderer()
    {
        MeshRenderer* renderer = AddNewComponent<MeshRenderer>(*m_GameObject);
        renderer->AwakeFromLoad(kRendererTestAwakeMode);
        return renderer;
    }

    AABB LocalBounds(MeshRenderer& renderer)
    {
        // The local box is recomputed before it is read, so a test sees the effect of the mesh or
        // subset it has just set.
        renderer.UpdateLocalAABB();
        AABB bounds;
        renderer.GetLocalAABB(bounds);
        return bounds;
    }

    GameObject* m_GameObject = nullptr;
    // Owned by the fixture. A test that deletes the mesh itself must set this to null, or TearDown
    // would delete it a second time.
    Mesh* m_Mesh = nullptr;
};

TEST_F(MeshRendererTest, WithoutAFilterThereIsNoMeshAndNoExtent)
{
    MeshRenderer* renderer = AddRenderer();
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
    // 0 stands for no mesh; the render node test checks that a real mesh has another ID.
    EXPECT_EQ(renderer->GetMeshID(), 0u);
    const AABB bounds = LocalBounds(*renderer);
    EXPECT_EQ(bounds.m_Center, Vector3f(0, 0, 0));
    EXPECT_EQ(bounds.m_Extent, Vector3f(0, 0, 0));
}

TEST_F(MeshRendererTest, TheFilterHandsItsMeshToARendererAddedBeforeOrAfterIt)
{
    MeshFilter* filter = AddNewComponent<MeshFilter>(*m_GameObject);
    // No renderer exists yet, so the filter has to remember the mesh and pass it on once one is
    // added.
    filter->SetSharedMesh(m_Mesh->GetInstanceID());
    // Added as scripts add it: the filter hears "OnDidAddComponent".
    CoreString error;
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByName(*m_GameObject, "MeshRenderer", &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    EXPECT_EQ(renderer->GetCachedMesh(), m_Mesh) << "added after the filter";
    EXPECT_EQ(renderer->GetMeshID(), m_Mesh->GetMeshID());
    EXPECT_EQ(LocalBounds(*renderer).m_Center.x, m_Mesh->GetLocalAABB().m_Center.x);

    Mesh* other = NewMesh("Other");
    // Now the renderer is already there, and the change must reach it at once.
    filter->SetSharedMesh(other->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), other);
    // The filter still refers to this mesh while it is destroyed, and the renderer must drop its
    // cached pointer, which would otherwise dangle.
    DeleteObjectImmediately(other);
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr) << "the destroyed mesh is forgotten";
    filter->SetSharedMesh(m_Mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), m_Mesh) << "and a mesh can be given again";
}

TEST_F(MeshRendererTest, ChangingTheMeshLeavesTheStaticBatchButTheSameMeshChangesNothing)
{
    MeshRenderer* renderer = AddRenderer();
    renderer->SetMeshInstanceID(m_Mesh->GetInstanceID());
    // A subset index belongs to a material slot, so the slot is made first. Selecting a sub-mesh
    // is what makes the renderer count as statically batched, with the mesh's instance ID as its
    // batch ID.
    renderer->SetMaterialCount(1);
    renderer->SetSubsetIndex(0, 1);
    EXPECT_EQ(renderer->GetStaticBatchMeshID(), m_Mesh->GetInstanceID());

    // Clears the dirty state left by the setup; otherwise the check below could not tell whether
    // setting the same mesh marks anything.
    renderer->UpdateTransformInfoIfDirty();
    renderer->SetMeshInstanceID(m_Mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetSubsetIndices().size(), 1u);
    EXPECT_FALSE(renderer->IsTransformInfoDirty()) << "nothing is marked for the same mesh";

    Mesh* other = NewMesh("Other");
    // The subset indices pick sub-meshes of the old mesh and mean nothing for the new one, so they
    // are dropped and the batch ID falls back to 0.
    renderer->SetMeshInstanceID(other->GetInstanceID());
    EXPECT_TRUE(renderer->GetSubsetIndices().empty());
    EXPECT_EQ(renderer->GetStaticBatchMeshID(), 0);
    EXPECT_TRUE(renderer->IsTransformInfoDirty());
    DeleteObjectImmediately(other);
}

TEST_F(MeshRendererTest, StaticallyBatchedBoundsAreThoseOfTheDrawnSubMeshes)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> subsets;
        Vector3f center;
        Vector3f extent;
    };
    // The box is the union of the selected sub-meshes. For {0, 1}, x runs from 0 to 12 and y and z
    // from 0 to 2, which gives centre (6, 1, 1) and extent (6, 1, 1). When no selected index is
    // valid the box is empty at the origin.
    const Case cases[] = {
        {"one material, second sub-mesh", {1}, Vector3f(11, 1, 1), Vector3f(1, 1, 1)},
        {"two materials", {0, 1}, Vector3f(6, 1, 1), Vector3f(6, 1, 1)},
        {"a subset past the sub-meshes is ignored", {0, 9}, Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0)},
        {"only subsets past the sub-meshes", {7}, Vector3f(0, 0, 0), Vector3f(0, 0, 0)},
    };
    MeshRenderer* renderer = AddRenderer();
    renderer->SetMeshInstanceID(m_Mesh->GetInstanceID());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One renderer serves all cases, so the slot count is set to the case's size first; no
        // index of the case before remains.
        renderer->SetMaterialCount(int32_t(c.subsets.size()));
        for (size_t i = 0; i < c.subsets.size(); ++i)
            renderer->SetSubsetIndex(int32_t(i), int32_t(c.subsets[i]));
        const AABB bounds = LocalBounds(*renderer);
        EXPECT_EQ(bounds.m_Center, c.center);
        EXPECT_EQ(bounds.m_Extent, c.extent);
    }
}

TEST_F(MeshRendererTest, MeshChangesMarkTheRenderer)
{
    MeshRenderer* renderer = AddRenderer();
    renderer->SetMeshInstanceID(m_Mesh->GetInstanceID());
    // The renderer must start clean, or the flag checked at the end would prove nothing.
    renderer->UpdateTransformInfoIfDirty();
    ASSERT_FALSE(renderer->IsTransformInfoDirty());
    // The normals' values do not matter. The renderer is not touched here, so the flag can only
    // come from the mesh telling its users about the edit.
    const Vector3f normals[6] = {};
    m_Mesh->SetNormals(normals, 6);
    EXPECT_TRUE(renderer->IsTransformInfoDirty()) << "OnDidModifyMesh";
}

TEST_F(MeshRendererTest, TheFilterOwnsOneCopyOfItsMeshNamedAfterTheSource)
{
    MeshFilter* filter = AddNewComponent<MeshFilter>(*m_GameObject);
    MeshRenderer* renderer = AddRenderer();
    filter->SetSharedMesh(m_Mesh->GetInstanceID());
    // The first call makes the copy, and the filter then uses it in place of the shared mesh and
    // hands it to the renderer. Later calls find the copy already there and must not make a copy
    // of the copy.
    Mesh* own = filter->GetInstantiatedMesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, m_Mesh);
    EXPECT_STREQ(own->GetName(), "Rock Instance");
    EXPECT_EQ(own->GetSharedMeshData().m_VertexData.GetVertexCount(), 6u);
    EXPECT_EQ(own->GetSubMeshCount(), 2u);
    EXPECT_EQ(filter->GetSharedMeshInstanceID(), own->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), own);
    EXPECT_EQ(filter->GetInstantiatedMesh(), own) << "asked again: the same copy";
    // The fixture deletes the source mesh alone, so the copy is deleted here.
    DeleteObjectImmediately(own);
}

TEST_F(MeshRendererTest, RenderDrawsTheSubsetOfTheCachedMesh)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    MeshRenderer* renderer = AddRenderer();
    ShaderChannelAssignments channels;
    // Start from no bindings and bind the position, the one channel the mesh has been given.
    channels.Clear();
    channels.Bind(kShaderChannelVertex, kShaderChannelVertex);
    renderer->Render(1, channels);
    EXPECT_TRUE(device.GetCalls().empty()) << "no mesh: nothing";

    renderer->SetMeshInstanceID(m_Mesh->GetInstanceID());
    renderer->Render(1, channels);
    const RecordingGfxDevice::Call* draw = nullptr;
    // Setting up the mesh's buffers may record calls as well, so the loop picks out draws and
    // keeps the last one.
    for (const RecordingGfxDevice::Call& call : device.GetCalls())
        draw = call.kind == RecordingGfxDevice::CallKind::kDrawBuffers ? &call : draw;
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->ranges.size(), 1u);
    // Sub-mesh 1 starts after three 16-bit indices, 3 * 2 = 6 bytes, and its vertices start at 3.
    EXPECT_EQ(draw->ranges[0].firstIndexByte, 6u);
    EXPECT_EQ(draw->ranges[0].firstVertex, 3u);
    // The mesh gives its buffers back to the device that made them.
    DeleteObjectImmediately(m_Mesh);
    m_Mesh = nullptr;
    // The device is a local of this test, so it must stop being the current one before it goes out
    // of scope.
    SetGfxDevice(nullptr);
}
}

namespace
{
TEST_F(MeshRendererTest, DestroyingTheMeshLeavesEveryRendererWithoutIt)
{
    MeshRenderer* first = AddRenderer();
    GameObject* other = NewGameObject("Other");
    m_Roots.push_back(other);
    // Added directly, because AddRenderer works on the fixture's own game object. The two
    // renderers share the mesh without sharing an object.
    auto* second = AddNewComponent<MeshRenderer>(*other);
    first->SetMeshInstanceID(m_Mesh->GetInstanceID());
    second->SetMeshInstanceID(m_Mesh->GetInstanceID());
    // Both renderers hold a plain pointer to the mesh, so its destruction has to reach each of
    // them, not just the first.
    DeleteObjectImmediately(m_Mesh);
    m_Mesh = nullptr;
    EXPECT_EQ(first->GetCachedMesh(), nullptr);
    EXPECT_EQ(second->GetCachedMesh(), nullptr);
    // The bounds are recomputed without the mesh and must not keep its old extent.
    EXPECT_EQ(LocalBounds(*second).m_Extent, Vector3f(0, 0, 0));
}
}

namespace
{
// Render nodes of mesh renderers on the recording device: what the node holds and what its draw
// and clean-up callbacks do.
class MeshRenderNodeTest : public MeshRendererTest
{
protected:
    void SetUp() override
    {
        MeshRendererTest::SetUp();
        // From here on the mesh's buffers are made on the recording device, which lets the tests
        // read back what was drawn.
        SetGfxDevice(&m_Device);
        m_Channels.Clear();
        m_Channels.Bind(kShaderChannelVertex, kShaderChannelVertex);
    }
    void TearDown() override
    {
        // The order matters: the nodes hold references to the mesh's records, so they let go
        // first, then the mesh is deleted while the recording device is still current. With m_Mesh
        // null the base class skips its own delete, and the device is detached last. Some tests
        // have already cleaned the queue, so a second clean-up has to be harmless.
        RenderNodeQueue::Cleanup(m_Queue);
        // The mesh gives its buffers back to the device that made them.
        if (m_Mesh != nullptr)
            DeleteObjectImmediately(m_Mesh);
        m_Mesh = nullptr;
        MeshRendererTest::TearDown();
        SetGfxDevice(nullptr);
    }

    // Gives the renderer its mesh directly, without a filter.
    MeshRenderer* RendererWithMesh()
    {
        MeshRenderer* renderer = AddRenderer();
        renderer->SetMeshInstanceID(m_Mesh->GetInstanceID());
        return renderer;
    }
    // Returns a copy of the draws recorded since the last ClearCalls, so a result kept in a local
    // outlives later clearing. A reference into a temporary result would not.
    std::vector<RecordingGfxDevice::Call> Draws() const
    {
        return m_Device.GetCallsOfKind(RecordingGfxDevice::CallKind::kDrawBuffers);
    }

    RecordingGfxDevice m_Device;
    RenderNodeQueue m_Queue;
    ShaderChannelAssignments m_Channels;
};

TEST_F(MeshRenderNodeTest, ARendererWithoutAMeshAddsNoNode)
{
    MeshRenderer* renderer = AddRenderer();
    BaseRenderer& base = *renderer;
    // -1 reports that no node was added, and neither a half-made node nor its data may stay in the
    // queue.
    EXPECT_EQ(base.AddRenderNode(m_Queue), -1);
    EXPECT_TRUE(m_Queue.nodes.empty());
    EXPECT_TRUE(m_Queue.buffer.empty());
}

TEST_F(MeshRenderNodeTest, TheNodeCarriesTheMeshKeysAndRetainsTheMeshRecords)
{
    MeshRenderer* renderer = RendererWithMesh();
    // Selecting a sub-mesh makes the renderer statically batched, so the node gets a batch key
    // other than 0.
    renderer->SetMaterialCount(1);
    renderer->SetSubsetIndex(0, 1);
    const int32_t index = static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue);
    ASSERT_EQ(index, 0);
    // This refers into the queue's own storage, which may move when a node is added; after the
    // second AddRenderNode the checks index the queue again.
    const RenderNode& node = m_Queue.nodes[0];
    EXPECT_EQ(node.rendererType, kRendererMesh);
    EXPECT_EQ(node.meshKey, m_Mesh->GetMeshID());
    EXPECT_NE(node.meshKey, 0u);
    EXPECT_EQ(node.staticBatchKey, m_Mesh->GetInstanceID()) << "statically batched";
    EXPECT_EQ(node.renderer, static_cast<BaseRenderer*>(renderer));
    // The queue's users reach mesh drawing through these three function pointers and need not know
    // the renderer's type.
    EXPECT_EQ(node.drawSingle, &DrawMeshRenderNode);
    EXPECT_EQ(node.drawBatch, &DrawMeshRenderNodes);
    EXPECT_EQ(node.cleanup, &ReleaseMeshRenderNode);
    // The node's private data is the last thing in the shared buffer, and customDataOffset says
    // where it begins.
    EXPECT_EQ(m_Queue.buffer.size(), node.customDataOffset + kMeshRenderNodeDataSize);
    const MeshRenderNodeData data = ReadMeshRenderNodeData(m_Queue, 0);
    EXPECT_EQ(data.meshData, &m_Mesh->GetSharedMeshData());
    EXPECT_EQ(data.renderingData, m_Mesh->GetRenderingData());
    EXPECT_EQ(data.extraMeshData, nullptr);
    EXPECT_EQ(data.rendererInstanceID, renderer->GetInstanceID());
    // One reference is the mesh's own, the other the node's. Without the second one the records
    // could vanish while the node still points to them.
    EXPECT_EQ(m_Mesh->GetSharedMeshData().GetRefCount(), 2);
    EXPECT_EQ(m_Mesh->GetRenderingData()->GetRefCount(), 2);
    EXPECT_EQ(m_Mesh->GetMeshFlags() & (Mesh::kVertexDataChanged | Mesh::kIndexDataChanged), 0)
        << "the changed geometry was uploaded for the node";

    // A second node goes after the first one's data, whatever the buffer's growth moved.
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 1);
    EXPECT_EQ(m_Queue.nodes[1].customDataOffset, m_Queue.nodes[0].customDataOffset + kMeshRenderNodeDataSize);
    EXPECT_EQ(ReadMeshRenderNodeData(m_Queue, 0).meshData, &m_Mesh->GetSharedMeshData());

    // Two nodes hold references by now, and each must give back exactly its own for the count to
    // return to the mesh's 1.
    RenderNodeQueue::Cleanup(m_Queue);
    EXPECT_EQ(m_Mesh->GetSharedMeshData().GetRefCount(), 1) << "the clean-up gives the records back";
    EXPECT_EQ(m_Mesh->GetRenderingData()->GetRefCount(), 1);
}

TEST_F(MeshRenderNodeTest, TheDrawCallbackDrawsTheSelectedSubMeshUnderTheNodeMatrix)
{
    struct Case
    {
        int32_t subMesh;
        uint32_t firstIndexByte;
        uint32_t firstVertex;
    };
    // Indices past the last sub-mesh, -1 among them, draw the last one.
    const Case cases[] = {{0, 0, 0}, {1, 6, 3}, {7, 6, 3}, {-1, 6, 3}};
    MeshRenderer* renderer = RendererWithMesh();
    Transform* transform = m_GameObject->GetTransform();
    ASSERT_NE(transform, nullptr);
    // Moved before the node is made, since the draw uses the matrix the node carries.
    transform->SetPosition(Vector3f(4, 5, 6));
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.subMesh);
        // Each case must see its own draw and its own matrix call, not those of the case before.
        m_Device.ClearCalls();
        m_Queue.nodes[0].drawSingle(m_Queue, 0, m_Channels, c.subMesh);
        const std::vector<RecordingGfxDevice::Call> draws = Draws();
        ASSERT_EQ(draws.size(), 1u);
        ASSERT_EQ(draws[0].ranges.size(), 1u);
        EXPECT_EQ(draws[0].ranges[0].firstIndexByte, c.firstIndexByte);
        EXPECT_EQ(draws[0].ranges[0].firstVertex, c.firstVertex);
        EXPECT_EQ(draws[0].indexBuffer, m_Mesh->GetRenderingData()->GetIndexBuffer());
        const RecordingGfxDevice::Call* matrix = nullptr;
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
            matrix = call.kind == RecordingGfxDevice::CallKind::kSetWorldMatrix ? &call : matrix;
        ASSERT_NE(matrix, nullptr) << "the node's matrix is set for the draw";
        // Elements 12 to 14 of the matrix are the translation, here the transform's position (4,
        // 5, 6).
        EXPECT_EQ(matrix->matrix[12], 4.0f);
        EXPECT_EQ(matrix->matrix[14], 6.0f);
    }
}

TEST_F(MeshRenderNodeTest, TheBatchRendererDrawsMeshNodesThroughTheirCallbacks)
{
    MeshRenderer* renderer = RendererWithMesh();
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 0);
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 1);
    // The renderer's own path would draw from the mesh's current records, so forget the mesh:
    // only the nodes know what to draw.
    renderer->OnMeshDeleted();
    BatchRenderer batch;
    // AddNode takes node indices, which mean something only together with this queue.
    batch.SetNodeQueue(&m_Queue);
    m_Device.ClearCalls();
    // Queues sub-mesh 1 of node 1; the draw is made by Flush.
    batch.AddNode(1, 1, &m_Channels);
    batch.Flush();
    const std::vector<RecordingGfxDevice::Call> single = Draws();
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].ranges[0].firstVertex, 3u) << "a lone node draws alone, through its own callback";
    // A flushed run goes to the nodes' batch callback: the two small sub-meshes become one draw.
    m_Device.ClearCalls();
    batch.AddNode(0, 0, &m_Channels);
    batch.AddNode(1, 1, &m_Channels);
    batch.Flush();
    const std::vector<RecordingGfxDevice::Call> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // Three indices from each of the two triangles.
    EXPECT_EQ(draws[0].ranges[0].indexCount, 6u);

    // Handed over as one run, the two small sub-meshes are transformed into one dynamic batch: one
    // draw of both triangles.
    m_Device.ClearCalls();
    // The pairs name node 1 with sub-mesh 1, then node 0 with sub-mesh 0.
    const RenderNodeSubset subsets[2] = {{1, 1}, {0, 0}};
    MeshRenderer::RenderMultipleNodes(m_Queue, subsets, 2, m_Channels);
    const std::vector<RecordingGfxDevice::Call> multiple = Draws();
    ASSERT_EQ(multiple.size(), 1u);
    ASSERT_EQ(multiple[0].ranges.size(), 1u);
    EXPECT_EQ(multiple[0].ranges[0].indexCount, 6u);
    // Each sub-mesh brings its own three vertices, since the two share none.
    EXPECT_EQ(multiple[0].ranges[0].vertexCount, 6u);
    m_Device.ClearCalls();
    m_Queue.nodes[0].drawBatch(m_Queue, subsets, 2, m_Channels);
    EXPECT_EQ(Draws().size(), 1u) << "the nodes' own batch callback batches the same way";
}

// The render loops queue renderers, not nodes: a flushed run of mesh renderers goes through the
// same static and dynamic batching, with the shared property values applied once.
TEST_F(MeshRenderNodeTest, AFlushedRunOfMeshRenderersIsBatched)
{
    // The last two fields tell the paths apart: a dynamic batch merges the geometry into one
    // range, a static one keeps a range per part in one draw, and renderers that cannot be merged
    // make a draw each.
    const struct
    {
        const char* name;
        bool combined;
        bool ownValues;
        size_t draws;
        size_t rangesOfFirst;
    } cases[] = {
        {"small meshes: one dynamic batch", false, false, 1, 1},
        {"parts of a combined mesh: one draw of both ranges", true, false, 1, 2},
        {"different own values: one draw each", false, true, 2, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case adds two fresh renderers, so the subsets and property values of one case do
        // not leak into the next.
        MeshRenderer* first = RendererWithMesh();
        MeshRenderer* second = RendererWithMesh();
        if (c.combined)
        {
            for (MeshRenderer* renderer : {first, second})
            {
                renderer->SetMaterialCount(1);
                // Both renderers now count as parts of the same combined mesh, which selects the
                // static path.
                renderer->SetSubsetIndex(0, 1);
            }
        }
        // Just creating the sheet for one of the two is enough to make their values differ and
        // keep them apart.
        if (c.ownValues)
            first->GetOrCreateCustomProperties();
        VisibleNode node;
        node.worldMatrix.SetIdentity();
        // A translation of 5 along x makes this matrix recognisable among the recorded calls. Both
        // renderers use the same node, so they share the transform.
        node.worldMatrix.m_Data[12] = 5.0f;
        BatchRenderer batch;
        m_Device.ClearCalls();
        batch.Add(*first, node, 0, &m_Channels);
        batch.Add(*second, node, 1, &m_Channels);
        // Add only queues; nothing may be drawn before Flush.
        EXPECT_TRUE(Draws().empty());
        batch.Flush();
        const std::vector<RecordingGfxDevice::Call> draws = Draws();
        ASSERT_EQ(draws.size(), c.draws);
        EXPECT_EQ(draws[0].ranges.size(), c.rangesOfFirst);
        if (c.combined)
        {
            // The combined mesh is drawn in the space of its parts' shared transform.
            const std::vector<RecordingGfxDevice::Call> matrices =
                m_Device.GetCallsOfKind(RecordingGfxDevice::CallKind::kSetWorldMatrix);
            ASSERT_FALSE(matrices.empty());
            EXPECT_EQ(matrices.back().matrix[12], 5.0f);
        }
    }
}

// Parts of one statically combined mesh handed over as one run are one draw of their ranges.
TEST_F(MeshRenderNodeTest, PartsOfACombinedMeshAreOneDrawOfTheirRanges)
{
    MeshRenderer* renderer = RendererWithMesh();
    renderer->SetMaterialCount(1);
    renderer->SetSubsetIndex(0, 1);
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 0);
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 1);
    // Without a batch key the two small sub-meshes would be merged dynamically into one range, and
    // the test would miss the static path.
    ASSERT_NE(m_Queue.nodes[0].staticBatchKey, 0);
    const RenderNodeSubset subsets[2] = {{1, 1}, {0, 0}};
    m_Device.ClearCalls();
    MeshRenderer::RenderMultipleNodes(m_Queue, subsets, 2, m_Channels);
    const std::vector<RecordingGfxDevice::Call> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].ranges.size(), 2u);
    // The ranges keep the order of the subsets handed over: sub-mesh 1 first, then sub-mesh 0.
    EXPECT_EQ(draws[0].ranges[0].firstVertex, 3u);
    EXPECT_EQ(draws[0].ranges[1].firstVertex, 0u);
}

// Nodes that carry their renderers' own property values are drawn one by one, each with its own,
// by their batch callback; handed over with the first node's values applied for all, they batch.
TEST_F(MeshRenderNodeTest, NodesWithTheirOwnValuesAreNotMergedIntoOneDraw)
{
    MeshRenderer* renderer = RendererWithMesh();
    // Asking for the sheet creates it, and nodes made from now on carry it. It has to come before
    // AddRenderNode for that reason.
    renderer->GetOrCreateCustomProperties();
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 0);
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 1);
    const RenderNodeSubset subsets[2] = {{0, 0}, {1, 1}};
    m_Device.ClearCalls();
    // Both nodes come from one renderer and carry the same sheet, yet the batch callback still
    // draws them one at a time.
    m_Queue.nodes[0].drawBatch(m_Queue, subsets, 2, m_Channels);
    EXPECT_EQ(Draws().size(), 2u);
    m_Device.ClearCalls();
    MeshRenderer::RenderMultipleNodes(m_Queue, subsets, 2, m_Channels);
    EXPECT_EQ(Draws().size(), 1u);
}

TEST_F(MeshRenderNodeTest, DrawnByRendererTheMeshReadsThePassChannels)
{
    MeshRenderer* renderer = RendererWithMesh();
    ShaderChannelAssignments channels;
    channels.Clear();
    channels.Bind(kShaderChannelVertex, kShaderChannelVertex);
    // The normal is bound as well, so this mask differs from the fixture's m_Channels and the
    // check shows that the draw used the channels passed in.
    channels.Bind(kShaderChannelNormal, kShaderChannelNormal);
    VisibleNode node;
    node.worldMatrix.SetIdentity();
    node.renderer = renderer;
    BatchRenderer batch;
    // RenderNow draws at once, without Add or Flush; the 1 selects the second sub-mesh.
    batch.RenderNow(*renderer, node, 1, &channels);
    const std::vector<RecordingGfxDevice::Call> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].assignments.sourceMask, channels.sourceMask);
    EXPECT_EQ(draws[0].ranges[0].firstVertex, 3u);
}

TEST_F(MeshRenderNodeTest, ANodeKeepsDrawingTheGeometryItTookAfterTheMeshChanges)
{
    MeshRenderer* renderer = RendererWithMesh();
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 0);
    m_Queue.nodes[0].drawSingle(m_Queue, 0, m_Channels, 0);
    // Copies the bytes, because the vector returned by Draws is gone after this statement.
    const std::vector<uint8_t> before = Draws().back().vertexBytes;

    const Vector3f moved[6] = {Vector3f(9, 9, 9), Vector3f(8, 8, 8), Vector3f(7, 7, 7),
                               Vector3f(6, 6, 6), Vector3f(5, 5, 5), Vector3f(4, 4, 4)};
    m_Mesh->SetVertices(moved, 6);
    // Uploads the edit now, so that the mesh's current buffers really hold the new positions. The
    // node must still draw from the buffers it took, so the upload may not overwrite those in
    // place.
    m_Mesh->CreateDeviceBuffers();
    m_Device.ClearCalls();
    m_Queue.nodes[0].drawSingle(m_Queue, 0, m_Channels, 0);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].vertexBytes, before) << "the node's own buffers, not the edited mesh's";
    RenderNodeQueue::Cleanup(m_Queue);
    // With the node's reference gone, the mesh is again the sole holder of its current rendering
    // data.
    EXPECT_EQ(m_Mesh->GetRenderingData()->GetRefCount(), 1);
}

TEST_F(MeshRenderNodeTest, TheNodeHoldsTheRendererPropertyOverridesUntilItsCleanUp)
{
    MeshRenderer* renderer = RendererWithMesh();
    ShaderPropertySheet& properties = renderer->GetOrCreateCustomProperties();
    ASSERT_EQ(static_cast<BaseRenderer&>(*renderer).AddRenderNode(m_Queue), 0);
    // The node points to the renderer's own sheet, not to a copy, and takes a reference to it: one
    // count for the renderer and one for the node.
    EXPECT_EQ(m_Queue.nodes[0].customProperties, &properties);
    EXPECT_EQ(properties.GetRefCount(), 2);
    // Cleaned up here and not left to TearDown, so that the returned reference can be checked
    // while the renderer still keeps the sheet alive.
    RenderNodeQueue::Cleanup(m_Queue);
    EXPECT_EQ(properties.GetRefCount(), 1);
}
}
