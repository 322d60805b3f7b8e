// The mesh filter and the mesh renderer: the mesh they share, its messages and the bounds.

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Mesh/SharedMeshData.h"
#include "Runtime/Rendering/MeshFilter.h"
#include "Runtime/Rendering/Renderer.h"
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
    const Vector3f positions[6] = {Vector3f(0, 0, 0),  Vector3f(1, 0, 0),  Vector3f(0, 1, 0),
                                   Vector3f(10, 0, 0), Vector3f(12, 0, 0), Vector3f(10, 2, 2)};
    mesh.SetVertices(positions, 6);
    mesh.SetSubMeshCount(2);
    const int32_t first[3] = {0, 1, 2};
    const int32_t second[3] = {3, 4, 5};
    ASSERT_TRUE(mesh.SetTriangles(first, 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh.SetTriangles(second, 3, 1, kPrimitiveTriangles));
}

class MeshRendererTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        InitSceneRendererList();
        m_GameObject = NewGameObject("Thing");
        m_Roots.push_back(m_GameObject);
        m_Mesh = NewMesh("Rock");
        FillTwoSubMeshes(*m_Mesh);
    }
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        Renderer::ProcessPendingRenderers(true);
        if (m_Mesh != nullptr)
            DeleteObjectImmediately(m_Mesh);
        ShutdownSceneRendererList();
    }

    MeshRenderer* AddRenderer()
    {
        MeshRenderer* renderer = AddNewComponent<MeshRenderer>(*m_GameObject);
        renderer->AwakeFromLoad(kRendererTestAwakeMode);
        return renderer;
    }

    AABB LocalBounds(MeshRenderer& renderer)
    {
        renderer.UpdateLocalAABB();
        AABB bounds;
        renderer.GetLocalAABB(bounds);
        return bounds;
    }

    GameObject* m_GameObject = nullptr;
    Mesh* m_Mesh = nullptr;
};

TEST_F(MeshRendererTest, WithoutAFilterThereIsNoMeshAndNoExtent)
{
    MeshRenderer* renderer = AddRenderer();
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr);
    EXPECT_EQ(renderer->GetMeshID(), 0u);
    const AABB bounds = LocalBounds(*renderer);
    EXPECT_EQ(bounds.m_Center, Vector3f(0, 0, 0));
    EXPECT_EQ(bounds.m_Extent, Vector3f(0, 0, 0));
}

TEST_F(MeshRendererTest, TheFilterHandsItsMeshToARendererAddedBeforeOrAfterIt)
{
    MeshFilter* filter = AddNewComponent<MeshFilter>(*m_GameObject);
    filter->SetSharedMesh(m_Mesh->GetInstanceID());
    // Added as scripts add it: the filter hears "OnDidAddComponent".
    CoreString error;
    auto* renderer = static_cast<MeshRenderer*>(AddComponentByName(*m_GameObject, "MeshRenderer", &error));
    ASSERT_NE(renderer, nullptr) << error.c_str();
    EXPECT_EQ(renderer->GetCachedMesh(), m_Mesh) << "added after the filter";
    EXPECT_EQ(renderer->GetMeshID(), m_Mesh->GetMeshID());
    EXPECT_EQ(LocalBounds(*renderer).m_Center.x, m_Mesh->GetLocalAABB().m_Center.x);

    Mesh* other = NewMesh("Other");
    filter->SetSharedMesh(other->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), other);
    DeleteObjectImmediately(other);
    EXPECT_EQ(renderer->GetCachedMesh(), nullptr) << "the destroyed mesh is forgotten";
    filter->SetSharedMesh(m_Mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), m_Mesh) << "and a mesh can be given again";
}

TEST_F(MeshRendererTest, ChangingTheMeshLeavesTheStaticBatchButTheSameMeshChangesNothing)
{
    MeshRenderer* renderer = AddRenderer();
    renderer->SetMeshInstanceID(m_Mesh->GetInstanceID());
    renderer->SetMaterialCount(1);
    renderer->SetSubsetIndex(0, 1);
    EXPECT_EQ(renderer->GetStaticBatchMeshID(), m_Mesh->GetInstanceID());

    renderer->UpdateTransformInfoIfDirty();
    renderer->SetMeshInstanceID(m_Mesh->GetInstanceID());
    EXPECT_EQ(renderer->GetSubsetIndices().size(), 1u);
    EXPECT_FALSE(renderer->IsTransformInfoDirty()) << "nothing is marked for the same mesh";

    Mesh* other = NewMesh("Other");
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
    renderer->UpdateTransformInfoIfDirty();
    ASSERT_FALSE(renderer->IsTransformInfoDirty());
    const Vector3f normals[6] = {};
    m_Mesh->SetNormals(normals, 6);
    EXPECT_TRUE(renderer->IsTransformInfoDirty()) << "OnDidModifyMesh";
}

TEST_F(MeshRendererTest, TheFilterOwnsOneCopyOfItsMeshNamedAfterTheSource)
{
    MeshFilter* filter = AddNewComponent<MeshFilter>(*m_GameObject);
    MeshRenderer* renderer = AddRenderer();
    filter->SetSharedMesh(m_Mesh->GetInstanceID());
    Mesh* own = filter->GetInstantiatedMesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, m_Mesh);
    EXPECT_STREQ(own->GetName(), "Rock Instance");
    EXPECT_EQ(own->GetSharedMeshData().m_VertexData.GetVertexCount(), 6u);
    EXPECT_EQ(own->GetSubMeshCount(), 2u);
    EXPECT_EQ(filter->GetSharedMeshInstanceID(), own->GetInstanceID());
    EXPECT_EQ(renderer->GetCachedMesh(), own);
    EXPECT_EQ(filter->GetInstantiatedMesh(), own) << "asked again: the same copy";
    DeleteObjectImmediately(own);
}

TEST_F(MeshRendererTest, RenderDrawsTheSubsetOfTheCachedMesh)
{
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    MeshRenderer* renderer = AddRenderer();
    ShaderChannelAssignments channels;
    channels.Clear();
    channels.Bind(kShaderChannelVertex, kShaderChannelVertex);
    renderer->Render(1, channels);
    EXPECT_TRUE(device.GetCalls().empty()) << "no mesh: nothing";

    renderer->SetMeshInstanceID(m_Mesh->GetInstanceID());
    renderer->Render(1, channels);
    const RecordingGfxDevice::Call* draw = nullptr;
    for (const RecordingGfxDevice::Call& call : device.GetCalls())
        draw = call.kind == RecordingGfxDevice::CallKind::kDrawBuffers ? &call : draw;
    ASSERT_NE(draw, nullptr);
    ASSERT_EQ(draw->ranges.size(), 1u);
    EXPECT_EQ(draw->ranges[0].firstIndexByte, 6u);
    EXPECT_EQ(draw->ranges[0].firstVertex, 3u);
    // The mesh gives its buffers back to the device that made them.
    DeleteObjectImmediately(m_Mesh);
    m_Mesh = nullptr;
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
    auto* second = AddNewComponent<MeshRenderer>(*other);
    first->SetMeshInstanceID(m_Mesh->GetInstanceID());
    second->SetMeshInstanceID(m_Mesh->GetInstanceID());
    DeleteObjectImmediately(m_Mesh);
    m_Mesh = nullptr;
    EXPECT_EQ(first->GetCachedMesh(), nullptr);
    EXPECT_EQ(second->GetCachedMesh(), nullptr);
    EXPECT_EQ(LocalBounds(*second).m_Extent, Vector3f(0, 0, 0));
}
}
