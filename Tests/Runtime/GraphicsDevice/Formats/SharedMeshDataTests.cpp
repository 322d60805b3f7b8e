/*
 * Checks how shared mesh geometry lives: reference counts, copying when shared, skins derived for
 * fewer bones, vertex resizing and mesh IDs. The copy test holds a mesh's record beside the mesh
 * itself and must release what it acquired. The skin test builds its record on the stack, so no
 * release frees it. The resize and ID tests change a mesh and read the result back from its
 * record, its flags or the ID allocator.
 */
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"

#include "Runtime/CoreServices/Containers/HandleAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;

namespace
{
class SharedMeshDataTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

// Tells when the record is destroyed.
struct WatchedMeshData : SharedMeshData
{
    // Keeps a reference to the caller's flag, so the flag must outlive the record.
    explicit WatchedMeshData(bool& destroyed) : SharedMeshData(MemoryLabel::VertexData), m_Destroyed(destroyed) {}
    ~WatchedMeshData() override { m_Destroyed = true; }
    bool& m_Destroyed;
};

TEST_F(SharedMeshDataTest, TheLastReleaseDestroysTheRecord)
{
    bool destroyed = false;
    // The record starts with one reference, owned by the test, and is allocated under the same
    // label that Release is given.
    SharedMeshData* data = KS_NEW_ALIGNED(WatchedMeshData, MemoryLabel::VertexData, 16)(destroyed);
    EXPECT_EQ(data->GetRefCount(), 1);
    EXPECT_EQ(data->m_SubMeshes.size(), 1u) << "a new record holds one empty sub-mesh";
    data->AddRef();
    data->Release(MemoryLabel::VertexData);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(data->GetRefCount(), 1);
    data->Release(MemoryLabel::VertexData);
    EXPECT_TRUE(destroyed);
}

TEST_F(SharedMeshDataTest, AMeshCopiesItsGeometryOnlyWhileOthersHoldIt)
{
    Produced<Mesh> mesh;
    FillSampleMesh(*mesh);
    SharedMeshData* own = &mesh->GetSharedMeshData();
    mesh->UnshareMeshData();
    EXPECT_EQ(&mesh->GetSharedMeshData(), own) << "the only holder keeps its record";

    // Acquiring adds the test's own reference, so the mesh is no longer the sole holder and the
    // next unshare must copy. That moves the mesh to a record with count 1 and drops this one from
    // 2 to 1.
    SharedMeshData* held = mesh->AcquireSharedMeshData();
    EXPECT_EQ(held->GetRefCount(), 2);
    mesh->UnshareMeshData();
    SharedMeshData& copy = mesh->GetSharedMeshData();
    EXPECT_NE(&copy, held);
    EXPECT_EQ(copy.GetRefCount(), 1);
    EXPECT_EQ(held->GetRefCount(), 1);

    // The copy holds every member, in storage of exactly its size.
    EXPECT_EQ(copy.m_IndexBuffer.size(), held->m_IndexBuffer.size());
    EXPECT_EQ(copy.m_IndexBuffer.capacity(), copy.m_IndexBuffer.size());
    EXPECT_EQ(copy.m_SubMeshes.capacity(), 2u);
    EXPECT_EQ(copy.m_SubMeshes[1].firstByte, 12u);
    EXPECT_EQ(copy.m_BindPoses.size(), 2u);
    EXPECT_EQ(copy.m_BindPoses.get_memory_label(), held->m_BindPoses.get_memory_label());
    EXPECT_EQ(copy.m_Skin.size(), kSampleVertexCount);
    // Different addresses with equal bytes show a deep copy of the vertices rather than a shared
    // buffer.
    EXPECT_NE(copy.m_VertexData.GetDataPtr(), held->m_VertexData.GetDataPtr());
    EXPECT_EQ(memcmp(copy.m_VertexData.GetDataPtr(), held->m_VertexData.GetDataPtr(), copy.m_VertexData.GetDataSize()),
              0);

    // Changes to the mesh leave the held record as it was.
    SetIndices(*mesh, {5, 4, 3});
    EXPECT_EQ(held->GetIndexCount(), 9u);
    // Gives back the acquired reference; the mesh let go of its own when it was unshared.
    held->Release(MemoryLabel::VertexData);
}

TEST_F(SharedMeshDataTest, SkinsForFewerBonesAreDerivedOnceAndKept)
{
    SharedMeshData data(MemoryLabel::VertexData);
    EXPECT_EQ(data.GetSkinData(4), nullptr) << "no skin";
    EXPECT_EQ(data.GetSkinData(2), nullptr);
    // Reduced to two bones, the third weight is dropped and the rest rescaled: 0.6 / (0.6 + 0.2) =
    // 0.75 and 0.2 / 0.8 = 0.25.
    data.m_Skin.push_back(BoneInfluence{{0.6f, 0.2f, 0.2f, 0.0f}, {4, 7, 1, 0}});
    data.m_Skin.push_back(BoneInfluence{{0.0f, 0.0f, 1.0f, 0.0f}, {2, 3, 5, 0}});

    EXPECT_EQ(data.GetSkinData(4), data.m_Skin.data());
    const BoneInfluence2* two = static_cast<const BoneInfluence2*>(data.GetSkinData(2));
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.75f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.25f);
    EXPECT_EQ(two[0].boneIndex[0], 4);
    EXPECT_EQ(two[0].boneIndex[1], 7);
    // Two zero weights: the first bone takes the whole vertex instead of 0 / 0.
    EXPECT_EQ(two[1].weight[0], 1.0f);
    EXPECT_EQ(two[1].weight[1], 0.0f);
    EXPECT_EQ(two[1].boneIndex[0], 2);
    EXPECT_EQ(data.GetSkinData(2), two) << "kept";

    // The one-bone skin is a bare array of bone indices from slot 0, whatever the weights: the
    // second vertex gives bone 2 although its full weight is on bone 5.
    const int32_t* one = static_cast<const int32_t*>(data.GetSkinData(1));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one[0], 4);
    EXPECT_EQ(one[1], 2);
    EXPECT_EQ(data.GetSkinData(3), nullptr);

    // The one-bone skin was derived above with bone 4, so the cache is cleared before bone 9 is
    // expected.
    data.m_Skin[0].boneIndex[0] = 9;
    data.ClearSkinCache();
    EXPECT_EQ(static_cast<const int32_t*>(data.GetSkinData(1))[0], 9);
}

TEST_F(SharedMeshDataTest, ResizingVerticesResizesTheSkinAndMarksTheData)
{
    Produced<Mesh> mesh;
    FillSampleMesh(*mesh);
    const uint8_t flags = mesh->GetMeshFlags();
    mesh->ResizeVertices(8, ChannelMask(kShaderChannelVertex), 0, kDefaultVertexChannelFormats,
                         mesh->GetStreamsLayout());
    const SharedMeshData& data = mesh->GetSharedMeshData();
    EXPECT_EQ(data.m_VertexData.GetVertexCount(), 8u);
    EXPECT_EQ(data.m_VertexData.GetChannelMask(), ChannelMask(kShaderChannelVertex));
    ASSERT_EQ(data.m_Skin.size(), 8u);
    EXPECT_EQ(data.m_Skin[7].weight[0], 0.0f);
    EXPECT_EQ(data.m_Skin[1].boneIndex[0], 1);
    EXPECT_EQ(mesh->GetMeshFlags(), flags | Mesh::kVertexDataChanged);
    // A skinned mesh splits what skinning rewrites from the rest.
    EXPECT_EQ(mesh->GetStreamsLayout().channelMasks[0], 0x83u);
    EXPECT_EQ(mesh->GetStreamsLayout().channelMasks[1], 0x7Cu);
}

TEST_F(SharedMeshDataTest, AMeshTakesItsIDWhenWokenAndGivesItBack)
{
    HandleAllocator* allocator = GetMeshIDAllocator();
    ASSERT_NE(allocator, nullptr);
    uint32_t id = 0;
    {
        // The inner block ends the mesh's life before the allocator is asked about its ID again.
        Produced<Mesh> mesh;
        EXPECT_EQ(mesh->GetMeshID(), 0u);
        mesh->AwakeFromLoad(0);
        id = mesh->GetMeshID();
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(allocator->IsValid(id));
        mesh->AwakeFromLoad(0);
        EXPECT_EQ(mesh->GetMeshID(), id);
    }
    EXPECT_FALSE(allocator->IsValid(id));
}
}
