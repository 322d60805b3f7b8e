/*
 * Drives dynamic batching through a recording device and examines the draw call, index data and
 * frame counters that come out. A batch runs from Begin through a number of DynamicBatchMesh calls
 * to EndDynamicBatching, which issues the draw for the meshes that were accepted. The fixture
 * supplies one mesh of eight positions and an identity matrix, so the tests differ only in
 * indices, chunk limits and topology. Two further groups check the primitive counts and the vertex
 * layout without a device.
 */
#include "Runtime/GraphicsDevice/DynamicBatchState.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Batching/BatchGeometry.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;
typedef RecordingGfxDevice::Call RecordedCall;
typedef RecordingGfxDevice::CallKind CallKind;

namespace
{
// Positions only: vertex i at (i, 0, 0).
void FillPositions(VertexData& data, uint32_t vertexCount)
{
    // One position is three floats, which gives the 12-byte step used below. A failing ASSERT
    // leaves only this helper, not the test that called it.
    ASSERT_TRUE(data.Resize(vertexCount, ChannelMask(kShaderChannelVertex), 0, kVertexStreamsDefault,
                            kDefaultVertexChannelFormats));
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        const float position[3] = {static_cast<float>(i), 0.0f, 0.0f};
        memcpy(data.GetDataPtr() + i * 12, position, sizeof(position));
    }
}

class DynamicBatchingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        m_Assignments.Clear();
        m_Assignments.Bind(kShaderChannelVertex, 0);
        m_Identity.SetIdentity();
        FillPositions(m_Vertices, 8);
    }

    bool Begin(uint32_t maxVertices, uint32_t maxIndices, int32_t type)
    {
        // The stride of 12 matches the position-only vertices made by FillPositions. The result is
        // false when no chunk could be obtained.
        return m_Device.BeginDynamicBatching(m_Assignments, 1, 12, nullptr, maxVertices, maxIndices, type);
    }

    const RecordedCall* LastDraw() const
    {
        const RecordedCall* draw = nullptr;
        // There is no early exit, so a later draw replaces an earlier one; with no draw recorded
        // the result stays null.
        for (const RecordedCall& call : m_Device.GetCalls())
            draw = call.kind == CallKind::kDrawBuffers ? &call : draw;
        return draw;
    }

    static std::vector<uint16_t> IndicesOf(const RecordedCall& draw)
    {
        // Reads the first range only. firstIndexByte is a byte offset while indexCount counts
        // 16-bit indices, hence the factor of two in the copy.
        std::vector<uint16_t> indices(draw.ranges[0].indexCount);
        memcpy(indices.data(), draw.indexBytes.data() + draw.ranges[0].firstIndexByte, indices.size() * 2);
        return indices;
    }

    RecordingGfxDevice m_Device;
    ShaderChannelAssignments m_Assignments;
    Matrix4x4f m_Identity;
    VertexData m_Vertices;
};
}

TEST_F(DynamicBatchingTest, QuadsAreBatchedAsTwoTrianglesEach)
{
    const uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(Begin(8, 8, kPrimitiveQuads));
    m_Device.DynamicBatchMesh(m_Identity, m_Vertices, 0, 4, quads, 4, 0);
    // The indices 4 to 7 refer to the source mesh, whose range starts at vertex 4. In the chunk
    // they follow the four vertices of the first mesh, so they come out as 4 - 4 + 4 = 4 and up.
    m_Device.DynamicBatchMesh(m_Identity, m_Vertices, 4, 4, quads + 4, 4, 0);
    m_Device.EndDynamicBatching(0);
    const RecordedCall* draw = LastDraw();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->ranges[0].topology, kPrimitiveTriangles);
    // A quad a, b, c, d becomes a, b, c and a, c, d, so the eight quad indices grow to twelve.
    EXPECT_EQ(IndicesOf(*draw), std::vector<uint16_t>({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    const GfxFrameCounters& counters = m_Device.GetFrameStats().counters;
    // The counters hold, in order, batches, meshes, triangles and vertices.
    EXPECT_EQ(counters.dynamicBatching[0], 1);
    EXPECT_EQ(counters.dynamicBatching[1], 2);
    EXPECT_EQ(counters.dynamicBatching[2], 4) << "four triangles";
    EXPECT_EQ(counters.dynamicBatching[3], 8);
    EXPECT_FALSE(m_Device.IsDynamicBatchActive());
}

TEST_F(DynamicBatchingTest, AMeshThatWouldOverflowTheChunkIsLeftOut)
{
    const uint16_t triangle[6] = {0, 1, 2, 3, 4, 5};
    // Six indices would hold both triangles, so the vertex limit alone decides: 3 + 3 = 6 is more
    // than 4.
    ASSERT_TRUE(Begin(4, 6, kPrimitiveTriangles));
    LogEntryRecorder log;
    m_Device.DynamicBatchMesh(m_Identity, m_Vertices, 0, 3, triangle, 3, 0);
    m_Device.DynamicBatchMesh(m_Identity, m_Vertices, 3, 3, triangle + 3, 3, 0);
    EXPECT_EQ(log.Count(), 1) << "six vertices do not fit a chunk of four";
    m_Device.DynamicBatchMesh(m_Identity, m_Vertices, 0, 9, triangle, 3, 0);
    EXPECT_EQ(log.Count(), 2) << "vertices the mesh does not have";
    m_Device.EndDynamicBatching(0);
    const RecordedCall* draw = LastDraw();
    ASSERT_NE(draw, nullptr);
    // A rejected mesh leaves no indices behind and does not end the batch: the first triangle is
    // still drawn, and the mesh counter stays at one.
    EXPECT_EQ(draw->ranges[0].indexCount, 3u);
    EXPECT_EQ(m_Device.GetFrameStats().counters.dynamicBatching[1], 1);
}

TEST_F(DynamicBatchingTest, WithoutAChunkTheBatchStaysInactive)
{
    // Failing buffer writes are the way to make the chunk request fail here. The mesh and end
    // calls that follow must then do nothing, so that callers need no special path.
    m_Device.SetBufferWritesFail(true);
    const uint16_t triangle[3] = {0, 1, 2};
    EXPECT_FALSE(Begin(3, 3, kPrimitiveTriangles));
    m_Device.DynamicBatchMesh(m_Identity, m_Vertices, 0, 3, triangle, 3, 0);
    m_Device.EndDynamicBatching(0);
    EXPECT_EQ(LastDraw(), nullptr);
    EXPECT_EQ(m_Device.GetFrameStats().counters.dynamicBatching[0], 0);
}

TEST(DynamicBatchPrimitiveCountTest, IndexCountsGivePrimitivesByTopology)
{
    // A strip of n indices gives n - 2 triangles, and a single index must give 0 rather than wrap
    // below zero. Quads are counted after their conversion to triangles, so 12 indices are 12 / 3
    // = 4 triangles. The unnamed type 12 gives 0.
    const struct
    {
        int32_t type;
        uint64_t indices;
        uint32_t primitives;
    } cases[] = {{kPrimitiveTriangles, 9, 3},     {kPrimitiveTriangleStrip, 6, 4},
                 {kPrimitiveTriangleStrip, 1, 0}, {kPrimitiveQuads, 12, 4},
                 {kPrimitiveLines, 6, 3},         {kPrimitiveLineStrip, 0, 0},
                 {kPrimitivePoints, 5, 5},        {12, 9, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.indices);
        EXPECT_EQ(GetDynamicBatchPrimitiveCount(c.type, c.indices), c.primitives);
    }
}

TEST(BatchVertexLayoutTest, TangentsComeWithTheNormalsTheirKernelWrites)
{
    EnsureMemoryManagerStarted();
    VertexData data;
    const uint32_t channels = ChannelMask(kShaderChannelVertex) | ChannelMask(kShaderChannelNormal) |
                              ChannelMask(kShaderChannelTexCoord0) | ChannelMask(kShaderChannelTangent);
    ASSERT_TRUE(data.Resize(4, channels, 0, kVertexStreamsDefault, kDefaultVertexChannelFormats));
    const uint32_t tangentOnly = ChannelMask(kShaderChannelVertex) | ChannelMask(kShaderChannelTangent);
    // The mask asks for no normal, yet the size includes one: 12 + 12 + 16 = 40 bytes.
    EXPECT_EQ(GetBatchVertexSize(data, tangentOnly), 40u) << "position, normal, tangent";
    const VertexChannelsLayout layout = GetBatchVertexLayout(data, tangentOnly | ChannelMask(kShaderChannelTexCoord0));
    // The channels are packed as position at 0, normal at 12, two texture coordinates at 24 and
    // tangent at 32, which ends at 48. A size that ignored the implied normal would disagree with
    // these offsets.
    EXPECT_EQ(layout.channels[kShaderChannelNormal].offset, 12);
    EXPECT_EQ(layout.channels[kShaderChannelTexCoord0].offset, 24);
    EXPECT_EQ(layout.channels[kShaderChannelTexCoord0].dimension, 2);
    EXPECT_EQ(layout.channels[kShaderChannelTangent].offset, 32);
    EXPECT_EQ(GetBatchVertexSize(data, tangentOnly | ChannelMask(kShaderChannelTexCoord0)), 48u);
}
