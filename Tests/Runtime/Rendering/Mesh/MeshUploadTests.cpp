/*
 * Tests what a mesh sends to the graphics device and which copies of its geometry it keeps
 * afterwards. The fixture installs a recording device, so the tests read the logged buffer calls
 * to see what was uploaded and what was deleted. Most tests build a small mesh with FillLine,
 * trigger an upload directly or through loading, and compare the device's log with the mesh's own
 * data. Several depend on reference counts: a buffer may be deleted when its last holder lets go,
 * and not before.
 */
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Mesh/SharedMeshRenderingData.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;
typedef RecordingGfxDevice::CallKind CallKind;

namespace
{
class MeshUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        // Has to be in place before a test makes a mesh, or its uploads would not be recorded.
        SetGfxDevice(&m_Device);
    }
    // The device is a member of the fixture and goes away with it, so the global pointer is
    // cleared first.
    void TearDown() override { SetGfxDevice(nullptr); }

    // The bytes of the last update of the buffer, as 16-bit indices.
    std::vector<uint16_t> LastIndexUpload(const GfxBuffer* buffer) const
    {
        std::vector<uint16_t> indices;
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        {
            // Each later update overwrites the result, which leaves the last one; a buffer without
            // updates gives an empty list.
            if (call.kind == CallKind::kUpdateBuffer && call.buffer == buffer)
            {
                indices.resize(call.data.size() / 2);
                memcpy(indices.data(), call.data.data(), indices.size() * 2);
            }
        }
        return indices;
    }

    // Compares addresses without following them, so it can be asked about a buffer that has
    // already been deleted.
    size_t CountDeletes(const GfxBuffer* buffer) const
    {
        size_t count = 0;
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
            count += call.kind == CallKind::kDeleteBuffer && call.buffer == buffer ? 1 : 0;
        return count;
    }

    RecordingGfxDevice m_Device;
};

// A mesh of count vertices along x with one sub-mesh of the topology.
void FillLine(Mesh& mesh, uint32_t count, SubMeshTopology topology, const std::vector<uint16_t>& indices)
{
    // The y value alternates between 0 and 1, giving (0, 0), (1, 1), (2, 0), (3, 1), so
    // neighbouring triangles have an area.
    std::vector<Vector3f> positions;
    for (uint32_t i = 0; i < count; ++i)
        positions.push_back(Vector3f(float(i), float(i % 2), 0));
    mesh.SetVertices(positions.data(), count);
    // A failed assertion here ends this helper but not the test that called it.
    ASSERT_TRUE(mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, topology, true, false));
}

TEST_F(MeshUploadTest, StripsAndQuadsUploadATriangleListAfterTheirIndices)
{
    struct Case
    {
        const char* name;
        SubMeshTopology topology;
        std::vector<uint16_t> indices;
        // The triangle list expected behind the mesh's own indices. The strip 0, 1, 2, 3 gives (0,
        // 1, 2) and (2, 1, 3), the second turned to keep its winding. In 0, 1, 1, 2 both triangles
        // repeat a vertex and are dropped. A quad gives two triangles, and two indices left over
        // after it give none.
        std::vector<uint16_t> appended;
    };
    const Case cases[] = {
        {"strip", kPrimitiveTriangleStrip, {0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {"strip of degenerate triangles", kPrimitiveTriangleStrip, {0, 1, 1, 2}, {}},
        {"quad list", kPrimitiveQuads, {0, 1, 2, 3}, {0, 1, 2, 0, 2, 3}},
        {"quad list with a partial quad", kPrimitiveQuads, {0, 1, 2, 3, 1, 2}, {0, 1, 2, 0, 2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Produced<Mesh> mesh;
        FillLine(*mesh, 4, c.topology, c.indices);
        mesh->CreateDeviceBuffers();
        const GfxBuffer* indexBuffer = mesh->GetRenderingData()->GetIndexBuffer();
        ASSERT_NE(indexBuffer, nullptr);
        std::vector<uint16_t> expected = c.indices;
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(LastIndexUpload(indexBuffer), expected);

        const SubMesh& subMesh = mesh->GetSharedMeshData().m_SubMeshes[0];
        // The converted part begins right after the original indices, at two bytes each: byte 8
        // for four indices, byte 12 for six. That holds even when nothing is appended and the
        // count is 0.
        EXPECT_EQ(subMesh.convertedFirstByte, c.indices.size() * 2);
        EXPECT_EQ(subMesh.convertedIndexCount, c.appended.size());
        dynamic_array<int32_t> own(MemoryLabel::TempAlloc);
        ASSERT_TRUE(mesh->GetIndices(own, 0));
        EXPECT_EQ(std::vector<int32_t>(own.begin(), own.end()),
                  std::vector<int32_t>(c.indices.begin(), c.indices.end()))
            << "the sub-mesh keeps its own indices";
        // An upload must clear both change marks.
        EXPECT_EQ(mesh->GetMeshFlags() & (Mesh::kVertexDataChanged | Mesh::kIndexDataChanged), 0);
    }
}

TEST_F(MeshUploadTest, TriangleListsUploadTheIndexBufferItself)
{
    Produced<Mesh> mesh;
    FillLine(*mesh, 3, kPrimitiveTriangles, {0, 1, 2});
    mesh->CreateDeviceBuffers();
    EXPECT_EQ(LastIndexUpload(mesh->GetRenderingData()->GetIndexBuffer()), (std::vector<uint16_t>{0, 1, 2}));
    // The index upload is expected to be the last call the device saw.
    const RecordingGfxDevice::Call& last = m_Device.GetCalls().back();
    ASSERT_EQ(last.kind, CallKind::kUpdateBuffer);
    EXPECT_EQ(last.flags & 1u, 1u) << "the retained geometry is handed over without a copy";
}

// Loading uploads the geometry and may then drop the copy in memory. A skin overrides both keep
// settings, so the last case retains vertices and indices although neither was asked for.
TEST_F(MeshUploadTest, AnUnreadableMeshKeepsOnlyWhatItIsToldToKeepAfterLoading)
{
    struct Case
    {
        const char* name;
        bool readable;
        bool keepVertices;
        bool keepIndices;
        bool skinned;
        bool vertexBlockKept;
        bool indicesKept;
    };
    const Case cases[] = {
        {"readable", true, false, false, false, true, true},
        {"unreadable", false, false, false, false, false, false},
        {"unreadable keeping vertices", false, true, false, false, true, false},
        {"unreadable keeping indices", false, false, true, false, false, true},
        {"unreadable and skinned", false, false, false, true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Produced<Mesh> mesh;
        FillLine(*mesh, 3, kPrimitiveTriangles, {0, 1, 2});
        if (c.skinned)
        {
            // One influence per vertex, all bound fully to bone 0.
            std::vector<BoneInfluence> skin(3, BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
            ASSERT_TRUE(mesh->SetBoneWeights(skin.data(), 3));
        }
        mesh->SetIsReadable(c.readable);
        mesh->SetKeepVertices(c.keepVertices);
        mesh->SetKeepIndices(c.keepIndices);
        // The three settings above must be made first, since this is the call that acts on them.
        mesh->AwakeFromLoad(0);
        const SharedMeshData& data = mesh->GetSharedMeshData();
        // The block of vertex bytes may go, but the count must remain.
        EXPECT_EQ(data.m_VertexData.GetDataPtr() != nullptr, c.vertexBlockKept);
        EXPECT_EQ(data.m_VertexData.GetVertexCount(), 3u) << "the layout stays known";
        EXPECT_EQ(!data.m_IndexBuffer.empty(), c.indicesKept);
        EXPECT_NE(mesh->GetRenderingData()->GetStream(0).buffer, nullptr);
    }
}

TEST_F(MeshUploadTest, WithoutADeviceAnUnreadableMeshKeepsItsOnlyCopy)
{
    // Takes away the device that SetUp installed. Nothing can be uploaded then, so dropping the
    // geometry would lose it.
    SetGfxDevice(nullptr);
    Produced<Mesh> mesh;
    FillLine(*mesh, 3, kPrimitiveTriangles, {0, 1, 2});
    mesh->SetIsReadable(false);
    mesh->AwakeFromLoad(0);
    EXPECT_NE(mesh->GetSharedMeshData().m_VertexData.GetDataPtr(), nullptr);
    EXPECT_FALSE(mesh->GetSharedMeshData().m_IndexBuffer.empty());
}

// A render node holds the records of the last upload while the mesh changes and uploads again:
// it keeps drawing its own geometry from buffers that stay alive until it lets go, and each
// buffer is deleted exactly once.
TEST_F(MeshUploadTest, ARetainedRecordKeepsItsBuffersAcrossAnEditAndAnUpload)
{
    Produced<Mesh> mesh;
    FillLine(*mesh, 3, kPrimitiveTriangles, {0, 1, 2});
    MeshDrawStreams streams;
    ASSERT_TRUE(mesh->GetMeshBuffers(streams, 1, nullptr, false));

    MeshRenderNodeData node;
    FillMeshRenderNodeData(node, *mesh->AcquireSharedMeshData(), *mesh->AcquireRenderingData(), nullptr, nullptr, 0,
                           nullptr);
    // The node took its own references; the mesh's acquisitions above are given back.
    node.meshData->Release(MemoryLabel::VertexData);
    node.renderingData->Release(SharedMeshRenderingData::kMemoryLabel);
    // Kept as plain addresses, to recognise the buffers later in the log and in the new streams.
    const GfxBuffer* oldVertices = node.renderingData->GetStream(0).buffer;
    const GfxBuffer* oldIndices = node.renderingData->GetIndexBuffer();

    const Vector3f moved[3] = {Vector3f(5, 0, 0), Vector3f(6, 0, 0), Vector3f(7, 1, 0)};
    // The node still holds the old geometry, so the mesh has to write the new positions into data
    // of its own.
    mesh->SetVertices(moved, 3);
    ASSERT_TRUE(mesh->GetMeshBuffers(streams, 1, nullptr, false));
    EXPECT_NE(mesh->GetRenderingData(), node.renderingData);
    EXPECT_NE(streams.streams[0].buffer, oldVertices) << "the new vertices go to a buffer of their own";
    EXPECT_EQ(streams.indexBuffer, oldIndices) << "unchanged indices stay shared";
    EXPECT_EQ(CountDeletes(oldVertices), 0u);

    MeshDrawStreams nodeStreams;
    ASSERT_TRUE(BuildMeshDrawStreams(node, 1, nodeStreams));
    EXPECT_EQ(nodeStreams.streams[0].buffer, oldVertices);
    float firstX = 0;
    // The first float is the x of the first vertex: 0 in the geometry the node took, 5 after the
    // edit.
    memcpy(&firstX, node.meshData->m_VertexData.GetDataPtr(), sizeof(firstX));
    EXPECT_EQ(firstX, 0.0f) << "the node's geometry is the one it took";

    ReleaseMeshRenderNodeData(node);
    // The node was the last holder of the old vertex buffer, while the index buffer is still
    // shared with the mesh.
    EXPECT_EQ(CountDeletes(oldVertices), 1u);
    EXPECT_EQ(CountDeletes(oldIndices), 0u) << "the mesh still draws from it";
}

TEST_F(MeshUploadTest, SubMeshRangesAndPointersStayInsideTheIndexBuffer)
{
    Produced<Mesh> mesh;
    FillLine(*mesh, 4, kPrimitiveQuads, {0, 1, 2, 3});
    mesh->CreateDeviceBuffers();
    // With true the range describes the sub-mesh's own quads, with false the triangle list
    // appended for them.
    const DrawBuffersRange quads = mesh->GetSubMeshDrawRange(0, true);
    EXPECT_EQ(quads.topology, kPrimitiveQuads);
    EXPECT_EQ(quads.indexCount, 4u);
    const DrawBuffersRange converted = mesh->GetSubMeshDrawRange(0, false);
    EXPECT_EQ(converted.topology, kPrimitiveTriangles);
    // The list starts behind four indices of two bytes, and one quad makes two triangles, so six
    // indices.
    EXPECT_EQ(converted.firstIndexByte, 8u);
    EXPECT_EQ(converted.indexCount, 6u);
    EXPECT_EQ(mesh->GetPrimitiveCount(), 2u);

    ASSERT_NE(mesh->GetSubMeshIndexPointer(0), nullptr);
    // There is just one sub-mesh, so index 1 is out of range and gives null.
    EXPECT_EQ(mesh->GetSubMeshIndexPointer(1), nullptr);
    // A range whose start lies inside but whose end does not.
    mesh->GetSharedMeshData().m_SubMeshes[0].indexCount = 5;
    // Five indices would need 10 bytes, but the four stored ones take 8.
    EXPECT_EQ(mesh->GetSubMeshIndexPointer(0), nullptr);
}

// Counts the direct callbacks.
struct CountingListener : MeshListener
{
    void OnMeshDestroyed(Mesh&) override { ++destroyed; }
    void OnMeshBoundsChanged(Mesh&) override { ++boundsChanged; }
    int destroyed = 0;
    int boundsChanged = 0;
};

TEST_F(MeshUploadTest, DestroyingAMeshTellsEachListenerOnceAndGivesBackItsBuffers)
{
    // Made through the registry and not as a Produced, because the test destroys the mesh itself.
    Mesh* mesh =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    CountingListener first, second;
    ListNode<MeshListener> firstNode(&first), secondNode(&second);
    mesh->AddListener(firstNode);
    mesh->AddListener(secondNode);
    FillLine(*mesh, 3, kPrimitiveTriangles, {0, 1, 2});
    // FillLine sets vertices and then indices, and each of the two reports a bounds change.
    EXPECT_EQ(first.boundsChanged, 2) << "new vertices and new indices";
    mesh->CreateDeviceBuffers();
    // Fetched now, because the mesh cannot be asked once it is destroyed.
    const GfxBuffer* vertices = mesh->GetRenderingData()->GetStream(0).buffer;

    DeleteObjectImmediately(mesh);
    EXPECT_EQ(first.destroyed, 1);
    EXPECT_EQ(second.destroyed, 1);
    // The node must be unlinked by then, so that it does not point into a list that has gone.
    EXPECT_FALSE(firstNode.IsInList());
    EXPECT_EQ(CountDeletes(vertices), 1u);
}
}

namespace
{
// Skin buffers are made on request, one for each number of bones per vertex, and kept until the
// skin is set again.
TEST_F(MeshUploadTest, SkinBuffersAreMadeOncePerKindAndOnlyWithASkinAndDeviceData)
{
    Produced<Mesh> mesh;
    FillLine(*mesh, 3, kPrimitiveTriangles, {0, 1, 2});
    EXPECT_EQ(mesh->GetSkinBuffer(4), nullptr) << "no skin";
    const BoneInfluence skin[3] = {
        {{0.25f, 0.25f, 0.5f, 0}, {1, 2, 0, 0}}, {{1, 0, 0, 0}, {0, 0, 0, 0}}, {{0, 0, 0, 0}, {3, 1, 0, 0}}};
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 3));
    GfxBuffer* four = mesh->GetSkinBuffer(4);
    ASSERT_NE(four, nullptr);
    // A second request must return the same buffer.
    EXPECT_EQ(mesh->GetSkinBuffer(4), four);
    GfxBuffer* two = mesh->GetSkinBuffer(2);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(two, four);
    std::vector<uint8_t> twoBytes;
    for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        twoBytes = call.kind == CallKind::kUpdateBuffer && call.buffer == two ? call.data : twoBytes;
    ASSERT_EQ(twoBytes.size(), 3u * 16);
    float firstWeight = 0;
    memcpy(&firstWeight, twoBytes.data(), 4);
    // The first vertex has weights 0.25, 0.25 and 0.5. With two bones the third is lost, and 0.25
    // / (0.25 + 0.25) gives 0.5.
    EXPECT_EQ(firstWeight, 0.5f) << "the first two weights scaled to sum 1";
    EXPECT_EQ(mesh->GetSkinBuffer(3), nullptr) << "no skin data of that kind";

    // A new skin drops the buffers.
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 3));
    EXPECT_EQ(CountDeletes(four), 1u);
}
}
