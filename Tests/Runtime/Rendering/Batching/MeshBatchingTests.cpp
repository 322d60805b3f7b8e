/*
 * Checks how meshes are merged into fewer draws, first through the geometry helpers on plain
 * arrays, then through RenderMeshBatch on a recording device. TestMesh builds a small mesh with
 * its own vertex buffer and hands out instances that point into it. The tests clear the recorded
 * calls after that setup, render, and read back the draws, matrices and statistics. Instances with
 * static batch ID 0 take the dynamic path, which copies transformed vertices, while those sharing
 * a nonzero ID and a vertex buffer are drawn as ranges of one draw.
 */
#include "Runtime/GraphicsDevice/Batching/BatchGeometry.h"
#include "Runtime/Rendering/Batching/MeshBatching.h"

#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using namespace kestrum::test;
typedef RecordingGfxDevice::CallKind CallKind;

namespace
{
// One bit per shader channel, in the numbering of ChannelMask, so the same value can fill a mesh
// and describe a pass.
constexpr uint32_t kPositionMask = 0x1;
constexpr uint32_t kNormalMask = 0x2;
constexpr uint32_t kUV0Mask = 0x8;
constexpr uint32_t kUV1Mask = 0x10;
constexpr uint32_t kTangentMask = 0x80;

// A pass reading the channels, each feeding the target of its number.
ShaderChannelAssignments Assignments(uint32_t channels)
{
    ShaderChannelAssignments assignments;
    assignments.Clear();
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channels & ChannelMask(channel)) != 0)
            assignments.Bind(channel, channel);
    }
    return assignments;
}

// A mesh of vertexCount vertices (vertex i at (i, 0, 0)) with the channels, and one sub-mesh of
// the topology over the indices, with a device vertex buffer of its own.
struct TestMesh
{
    Produced<Mesh> mesh;
    // The destructor gives the buffer back to this device, so the device must outlive the mesh.
    RecordingGfxDevice& device;
    MeshDrawStreams streams;
    uint32_t channels;
    GfxBuffer* ownBuffer;

    TestMesh(RecordingGfxDevice& device, uint32_t vertexCount, uint32_t channels, SubMeshTopology topology,
             const std::vector<uint16_t>& indices)
        : device(device),
          channels(channels)
    {
        std::vector<float> positions;
        // The x coordinate equals the vertex number, so a test can tell from the batched data
        // which vertex it is looking at.
        for (uint32_t i = 0; i < vertexCount; ++i)
            positions.insert(positions.end(), {static_cast<float>(i), 0.0f, 0.0f});
        SetChannel(*mesh, kShaderChannelVertex, kChannelFormatFloat, 3, positions);
        if (channels & kNormalMask)
            SetChannel(*mesh, kShaderChannelNormal, kChannelFormatFloat, 3, std::vector<float>(vertexCount * 3, 1.0f));
        if (channels & kUV0Mask)
            SetChannel(*mesh, kShaderChannelTexCoord0, kChannelFormatFloat, 2,
                       std::vector<float>(vertexCount * 2, 0.5f));
        if (channels & kUV1Mask)
            SetChannel(*mesh, kShaderChannelTexCoord1, kChannelFormatFloat, 2,
                       std::vector<float>(vertexCount * 2, 0.25f));
        if (channels & kTangentMask)
            SetChannel(*mesh, kShaderChannelTangent, kChannelFormatFloat, 4, std::vector<float>(vertexCount * 4, 1.0f));
        SetIndices(*mesh, indices);
        SubMesh& subMesh = mesh->GetSharedMeshData().m_SubMeshes[0];
        subMesh.topology = topology;
        subMesh.firstByte = 0;
        subMesh.indexCount = static_cast<uint32_t>(indices.size());
        subMesh.firstVertex = 0;
        subMesh.vertexCount = vertexCount;
        ownBuffer = device.CreateVertexBuffer();
        // The stride of 12 bytes is that of a position alone, three floats of 4 bytes.
        streams.streams[0] = VertexStreamSource{ownBuffer, 12};
        streams.streamCount = 1;
    }
    // Deletes through ownBuffer and not through the stream, because the static test points every
    // stream at the first mesh's buffer; going by the stream would delete that one several times
    // and leak the rest.
    ~TestMesh() { device.DeleteBuffer(ownBuffer); }

    // The instance holds pointers to this object's geometry and streams, so the TestMesh must stay
    // alive and in place while the instance is used.
    MeshBatchInstance Instance(float x = 0.0f, uint32_t staticBatchID = 0) const
    {
        MeshBatchInstance instance;
        instance.geometry = &mesh.object->GetSharedMeshData();
        instance.streams = &streams;
        instance.availableChannels = channels;
        instance.staticBatchID = staticBatchID;
        instance.worldMatrix.SetIdentity();
        // Element 12 is the x translation, so the mesh is moved by x and nothing else changes.
        instance.worldMatrix[12] = x;
        return instance;
    }
};

// Makes separate triangles with no shared vertices. Leftover vertices stay unindexed: 200 vertices
// give 66 triangles with 198 indices, and the last two are unused.
std::vector<uint16_t> Triangles(uint32_t vertexCount)
{
    std::vector<uint16_t> indices;
    for (uint32_t i = 0; i + 2 < vertexCount; i += 3)
        indices.insert(indices.end(), {uint16_t(i), uint16_t(i + 1), uint16_t(i + 2)});
    return indices;
}

class MeshBatchingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        SetGfxDevice(&m_Device);
    }
    // Runs before m_Device is destroyed, so the global device pointer never refers to a dead
    // object.
    void TearDown() override { SetGfxDevice(nullptr); }
    RecordingGfxDevice m_Device;
};
}

TEST(BatchGeometryTests, ChannelMasksFillTheirColourAndTextureRange)
{
    // Gaps are filled only between the lowest and highest bits set in the colour and texture
    // range: 0x45 has bits 0, 2 and 6, and bits 3 to 5 are added to give 0x7D. Position, normal
    // and tangent bits do not stretch that range, so 0x09 and 0x83 come back unchanged.
    const struct
    {
        uint32_t pass;
        uint32_t mask;
    } cases[] = {{0x01, 0x01}, {0x09, 0x09}, {0x45, 0x7D}, {0x83, 0x83}, {0x14, 0x1C}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pass);
        EXPECT_EQ(GetBatchChannelMask(c.pass), c.mask);
    }
}

TEST(BatchGeometryTests, StripPiecesAreJoinedByDegenerateIndices)
{
    // Strips are bridged by repeating the last index and the next first one. Triangles in a strip
    // alternate their winding, so the second piece has to start at an even position. After 4
    // indices two extra ones suffice and it starts at 6; after 5 a third is needed and it starts
    // at 8.
    const struct
    {
        const char* name;
        bool strip;
        std::vector<uint16_t> first;
        std::vector<uint16_t> second;
        uint32_t secondBase;
        std::vector<uint16_t> joined;
    } cases[] = {
        {"odd piece repeats its last index",
         true,
         {0, 1, 2, 3, 4},
         {0, 1, 2, 3},
         5,
         {0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8}},
        {"even pieces", true, {0, 1, 2, 3}, {0, 1, 2, 3}, 4, {0, 1, 2, 3, 3, 4, 4, 5, 6, 7}},
        {"lists are moved only", false, {0, 1, 2}, {2, 1, 0}, 3, {0, 1, 2, 5, 4, 3}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The filler value makes any index that was counted but not written show up in the
        // comparison.
        std::vector<uint16_t> out(32, 0xFFFF);
        // Nothing has been written yet, so the count passed before the strip flag is 0 and no
        // bridge is put in front of the first piece.
        size_t written = AppendBatchIndices(out.data(), c.first.data(), c.first.size(), 0, 0, 0, c.strip);
        // The second piece's sub-mesh starts at vertex 10; in the batch its vertices follow the first's.
        std::vector<uint16_t> second;
        for (uint16_t index : c.second)
            second.push_back(static_cast<uint16_t>(index + 10));
        // Each index is moved by the new base less the sub-mesh's first vertex: in the first case
        // 12 becomes 12 - 10 + 5 = 7. The returned count includes the bridge, here 3 + 4 = 7, so
        // the total comes to 12.
        written +=
            AppendBatchIndices(out.data() + written, second.data(), second.size(), c.secondBase, 10, written, c.strip);
        out.resize(written);
        EXPECT_EQ(out, c.joined);
    }
}

TEST(BatchGeometryTests, SpriteGeometryAdvancesByItsLayout)
{
    // Two vertices of five floats each, with the position in the first three.
    const float source[10] = {1, 2, 3, 0, 0, 4, 5, 6, 1, 1};
    const uint16_t indices[3] = {0, 1, 1};
    Matrix4x4f matrix;
    matrix.SetIdentity();
    const struct
    {
        // Without flags a vertex takes 24 bytes: the five source floats and a 4-byte colour. Bit
        // 0x2 adds 12 bytes and bit 0x80 another 16.
        uint32_t flags;
        size_t vertexBytes;
        uint16_t offset;
    } cases[] = {{0x0, 24, 0}, {0x2, 36, 7}, {0x82, 52, 7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        // Sized for the largest layout, two vertices of 52 bytes, with a little room to spare.
        std::vector<uint8_t> vertices(2 * 52 + 4);
        std::vector<uint16_t> out(4);
        uint8_t* vertexCursor = vertices.data();
        uint16_t* indexCursor = out.data();
        // Both cursors are advanced past what was written, so calls can follow one another into
        // the same buffers.
        AppendSpriteGeometry(vertexCursor, indexCursor, c.flags, matrix, source, 2, indices, 3, 0xFF00FF00u, c.offset);
        EXPECT_EQ(static_cast<size_t>(vertexCursor - vertices.data()), 2 * c.vertexBytes);
        EXPECT_EQ(indexCursor - out.data(), 3);
        EXPECT_EQ(out[1], 1 + c.offset);
        float second[3];
        // The second vertex is found only if the stride is right. The matrix is the identity, so
        // its position must still be 4, 5, 6.
        memcpy(second, vertices.data() + c.vertexBytes, sizeof(second));
        EXPECT_EQ(second[0], 4.0f);
        EXPECT_EQ(second[2], 6.0f);
    }
}

TEST_F(MeshBatchingTest, DynamicBatchingFollowsTheVertexAndChannelRules)
{
    struct Case
    {
        const char* name;
        uint32_t vertices;
        uint32_t channels;
        int instances;
        bool dynamicBatching;
        uint32_t transformFlags;
        size_t batches;
        size_t singleDraws;
    };
    // Two limits show here. A mesh may have at most 300 vertices, and vertices times channels is
    // limited too: 180 x 5 = 900 still batches, while 200 x 5 = 1000 does not, although 200
    // vertices alone would pass.
    const Case cases[] = {
        {"a single small mesh is drawn alone", 3, kPositionMask, 1, true, 0, 0, 1},
        {"small meshes batch", 3, kPositionMask, 3, true, 0, 1, 0},
        {"dynamic batching off", 3, kPositionMask, 2, false, 0, 0, 2},
        {"301 vertices", 301, kPositionMask, 2, true, 0, 0, 2},
        {"300 vertices", 300, kPositionMask, 2, true, 0, 1, 0},
        {"200 vertices with five channels", 200, kPositionMask | kNormalMask | kUV0Mask | kUV1Mask | kTangentMask, 2,
         true, 0, 0, 2},
        {"180 vertices with five channels", 180, kPositionMask | kNormalMask | kUV0Mask | kUV1Mask | kTangentMask, 2,
         true, 0, 1, 0},
        {"a transform that rules batching out", 3, kPositionMask, 2, true, kTransformFlagNoDynamicBatch, 0, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestMesh mesh(m_Device, c.vertices, c.channels, kPrimitiveTriangles, Triangles(c.vertices));
        // Follows the mesh's construction, so that creating its buffer is not among the recorded
        // calls.
        m_Device.ClearCalls();
        // The device is shared by all cases and its frame counter runs on, so only the difference
        // belongs to this case.
        const int32_t batchesBefore = m_Device.GetFrameStats().counters.dynamicBatching[0];
        std::vector<MeshBatchInstance> instances;
        for (int i = 0; i < c.instances; ++i)
        {
            instances.push_back(mesh.Instance(10.0f * i));
            instances.back().transformFlags = c.transformFlags;
        }
        RenderMeshBatch(m_Device, instances.data(), instances.size(), Assignments(c.channels), c.dynamicBatching);
        const size_t batches =
            static_cast<size_t>(m_Device.GetFrameStats().counters.dynamicBatching[0] - batchesBefore);
        EXPECT_EQ(batches, c.batches);
        // A batch costs one draw however many meshes it holds: three small meshes give 0 + 1 = 1
        // draw, two unbatched ones give 2 + 0.
        EXPECT_EQ(m_Device.CountCalls(CallKind::kDrawBuffers), c.singleDraws + c.batches);
        EXPECT_EQ(m_Device.CountCalls(CallKind::kSetWorldMatrix), c.singleDraws + c.batches)
            << "a batch draws with the identity";
    }
}

TEST_F(MeshBatchingTest, ADynamicBatchTransformsVerticesAndJoinsStrips)
{
    // The odd strip goes first, so the join needs the longer bridge: 5 + 3 + 4 = 12 indices over 9
    // vertices.
    TestMesh odd(m_Device, 5, kPositionMask, kPrimitiveTriangleStrip, {0, 1, 2, 3, 4});
    TestMesh even(m_Device, 4, kPositionMask, kPrimitiveTriangleStrip, {0, 1, 2, 3});
    const MeshBatchInstance instances[] = {odd.Instance(0.0f), even.Instance(100.0f)};
    m_Device.ClearCalls();
    RenderMeshBatch(m_Device, instances, 2, Assignments(kPositionMask), true);
    ASSERT_EQ(m_Device.CountCalls(CallKind::kDrawBuffers), 1u);
    const RecordingGfxDevice::Call* draw = nullptr;
    // Keeps the last draw recorded. The pointer refers into the device's own list, so the calls
    // must not be cleared while it is in use.
    for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        draw = call.kind == CallKind::kDrawBuffers ? &call : draw;
    ASSERT_EQ(draw->ranges.size(), 1u);
    const DrawBuffersRange& range = draw->ranges[0];
    EXPECT_EQ(range.topology, kPrimitiveTriangleStrip);
    ASSERT_EQ(range.indexCount, 12u);
    std::vector<uint16_t> indices(12);
    // The range gives its start in bytes, not in indices; 12 indices of 2 bytes make the 24
    // copied.
    memcpy(indices.data(), draw->indexBytes.data() + range.firstIndexByte, 24);
    EXPECT_EQ(indices, std::vector<uint16_t>({0, 1, 2, 3, 4, 4, 4, 5, 5, 6, 7, 8}));
    ASSERT_EQ(draw->streams[0].stride, 12u);
    ASSERT_NE(draw->declaration, nullptr);
    const auto* declaration = static_cast<const RecordingGfxDevice::Declaration*>(draw->declaration);
    EXPECT_EQ(declaration->layout.channels[kShaderChannelVertex].dimension, 3);
    float x[9];
    // Indices count from the range's base vertex, so reading starts there. The x coordinate is the
    // first float of each 12-byte vertex.
    for (int i = 0; i < 9; ++i)
        memcpy(&x[i], draw->vertexBytes.data() + (range.baseVertex + i) * 12, sizeof(float));
    EXPECT_EQ(x[4], 4.0f);
    // Vertex 5 of the batch is the second strip's vertex 0 moved by 100, and vertex 8 is its
    // vertex 3, hence 103. The vertices hold world positions already, which is why the batch can
    // be drawn with the identity.
    EXPECT_EQ(x[5], 100.0f);
    EXPECT_EQ(x[8], 103.0f);
    EXPECT_EQ(m_Device.GetFrameStats().counters.dynamicBatching[1], 2) << "two meshes in the batch";
}

TEST_F(MeshBatchingTest, StaticRunsSplitAtTopologyAndIndexLimits)
{
    struct Case
    {
        const char* name;
        std::vector<SubMeshTopology> topologies;
        uint32_t indexCount;
        bool tessellated;
        std::vector<size_t> rangesPerDraw;
        int32_t firstRangeTopology;
    };
    // Two meshes of 24576 indices fill one draw with 49152 exactly; two of 30000 would need 60000
    // and are split. In the last column 0 is a triangle list and 1 a strip.
    const Case cases[] = {
        {"one run", {kPrimitiveTriangles, kPrimitiveTriangles, kPrimitiveTriangles}, 30, false, {3}, 0},
        {"different topologies", {kPrimitiveTriangles, kPrimitiveTriangleStrip}, 30, false, {1, 1}, 0},
        {"index limit", {kPrimitiveTriangles, kPrimitiveTriangles}, 30000, false, {1, 1}, 0},
        {"index limit reached exactly", {kPrimitiveTriangles, kPrimitiveTriangles}, 24576, false, {2}, 0},
        {"quads draw their triangle copy", {kPrimitiveQuads, kPrimitiveQuads}, 40, false, {2}, 0},
        {"strips tessellated draw their triangle copy", {kPrimitiveTriangleStrip}, 40, true, {1}, 0},
        {"strips untessellated stay strips", {kPrimitiveTriangleStrip}, 40, false, {1}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set for every case, because the device would otherwise carry the tessellated state into
        // the next one.
        m_Device.SetHullOrDomainStage(c.tessellated);
        // Held by pointer because the instances point into the meshes, which must not move when
        // the vector grows.
        std::vector<std::unique_ptr<TestMesh>> meshes;
        std::vector<MeshBatchInstance> instances;
        for (SubMeshTopology topology : c.topologies)
        {
            meshes.push_back(
                std::make_unique<TestMesh>(m_Device, 3, kPositionMask, topology, std::vector<uint16_t>{0, 1, 2}));
            SubMesh& subMesh = meshes.back()->mesh->GetSharedMeshData().m_SubMeshes[0];
            // The counts are set by hand on a mesh of three indices, as only the recorded ranges
            // are compared. The converted copy starts at byte 64 and the original at 0, so the
            // range drawn tells which of them was chosen.
            subMesh.indexCount = c.indexCount;
            subMesh.convertedFirstByte = 64;
            subMesh.convertedIndexCount = 60;
            // The shared nonzero ID marks the instances as parts of one static batch.
            instances.push_back(meshes.back()->Instance(0.0f, 7));
        }
        // Every mesh shares the first one's vertex buffer, as parts of one combined mesh do.
        for (std::unique_ptr<TestMesh>& mesh : meshes)
            mesh->streams.streams[0].buffer = meshes[0]->streams.streams[0].buffer;
        m_Device.ClearCalls();
        RenderMeshBatch(m_Device, instances.data(), instances.size(), Assignments(kPositionMask), true);
        std::vector<size_t> rangesPerDraw;
        for (const RecordingGfxDevice::Call& call : m_Device.GetCalls())
        {
            if (call.kind == CallKind::kDrawBuffers)
                rangesPerDraw.push_back(call.ranges.size());
        }
        EXPECT_EQ(rangesPerDraw, c.rangesPerDraw);
        // Static runs count as static batches, never as dynamic ones.
        EXPECT_EQ(m_Device.CountCalls(CallKind::kAddBatchingStatsB), c.rangesPerDraw.size());
        EXPECT_EQ(m_Device.CountCalls(CallKind::kAddBatchingStats), 0u);
        // Each run sets the combined mesh's matrix, then draws, then counts.
        const std::vector<RecordingGfxDevice::Call>& calls = m_Device.GetCalls();
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[0].kind, CallKind::kSetWorldMatrix);
        const RecordingGfxDevice::Call& first = calls[1];
        ASSERT_EQ(first.kind, CallKind::kDrawBuffers);
        EXPECT_EQ(first.ranges[0].topology, c.firstRangeTopology);
        // Triangles drawn for a mesh of another topology mean the converted copy was used. Its 60
        // indices are 20 triangles per range, so the two quad meshes count 40 and the single strip
        // 20.
        if (c.firstRangeTopology == 0 && c.topologies[0] != kPrimitiveTriangles)
        {
            EXPECT_EQ(first.ranges[0].firstIndexByte, 64u);
            EXPECT_EQ(calls[2].primitives, static_cast<int32_t>(20 * c.rangesPerDraw[0]));
        }
    }
}

TEST_F(MeshBatchingTest, InstancesWithoutMeshOrBuffersAreSkipped)
{
    TestMesh mesh(m_Device, 3, kPositionMask, kPrimitiveTriangles, {0, 1, 2});
    // Each bad instance is a copy of a good one with a single pointer cleared, so only that
    // pointer can be the reason for skipping it.
    MeshBatchInstance noMesh = mesh.Instance();
    noMesh.geometry = nullptr;
    MeshBatchInstance noBuffers = mesh.Instance();
    noBuffers.streams = nullptr;
    const MeshBatchInstance instances[] = {noMesh, noBuffers, mesh.Instance()};
    m_Device.ClearCalls();
    RenderMeshBatch(m_Device, instances, 3, Assignments(kPositionMask), true);
    // The good instance comes last, so its draw also shows that the skipped ones do not end the
    // loop early.
    EXPECT_EQ(m_Device.CountCalls(CallKind::kDrawBuffers), 1u);
}
