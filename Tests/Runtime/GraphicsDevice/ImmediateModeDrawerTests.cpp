/*
 * Checks immediate-mode drawing from the calls that reach a recording device. Between begin and
 * end, each vertex takes a copy of the current attributes, and the vertices are sent out in
 * batches as buffer draws, whose bytes, ranges and channel assignments the tests read back. Shapes
 * go through the same recording, both by the default path and by the one chosen when the dynamic
 * buffer flag is off. The caps are global and are reset after each fixture test. A last test
 * covers the lookup of channel names.
 */
#include "Runtime/GraphicsDevice/ImmediateModeDrawer.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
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
class ImmediateModeDrawerTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerStarted(); }
    void TearDown() override { GetGraphicsCaps() = GraphicsCapabilities(); }

    // The pointers lead into the device's own call list, so fetch them again after clearing the
    // calls or drawing more.
    std::vector<const RecordedCall*> Draws() const
    {
        std::vector<const RecordedCall*> draws;
        for (const RecordedCall& call : m_Device.GetCalls())
        {
            if (call.kind == CallKind::kDrawBuffers)
                draws.push_back(&call);
        }
        return draws;
    }

    // Vertex i of a draw's first stream (after the range's first vertex).
    static ImmediateVertex VertexOf(const RecordedCall& draw, uint32_t i)
    {
        const DrawBuffersRange& range = draw.ranges[0];
        ImmediateVertex vertex;
        // An indexed draw finds its vertices from baseVertex and a plain one from firstVertex, so
        // the range's kind decides where reading starts.
        const size_t first = range.indexCount != 0 ? range.baseVertex : range.firstVertex;
        memcpy(&vertex, draw.vertexBytes.data() + (first + i) * sizeof(ImmediateVertex), sizeof(vertex));
        return vertex;
    }

    // Each vertex has its own number as x, so position[0] read back from a draw tells which vertex
    // it was. Whole numbers this small are exact in a float, which allows plain equality checks.
    void DrawLine(int32_t primitive, int count)
    {
        m_Device.ImmediateBegin(primitive, nullptr);
        for (int i = 0; i < count; ++i)
            m_Device.ImmediateVertex(static_cast<float>(i), 0.0f, 0.0f);
        m_Device.ImmediateEnd();
    }

    RecordingGfxDevice m_Device;
};
}

TEST_F(ImmediateModeDrawerTest, VerticesAreDrawnInBatchesOfAtMost768)
{
    struct Case
    {
        const char* name;
        int32_t primitive;
        int count;
        std::vector<uint32_t> drawnVertices;
        int32_t topology;
        std::vector<uint32_t> indexCounts;
    };
    // 768 is a multiple of three, so no listed triangle straddles two batches, and 800 splits into
    // 768 and 32. A strip repeats two vertices: 1000 leaves 232 after the first batch, and 232 + 2
    // makes 234. Six quad vertices are all uploaded, but only one quad is whole, which gives six
    // indices.
    const Case cases[] = {
        {"800 triangle-list vertices", kPrimitiveTriangles, 800, {768, 32}, kPrimitiveTriangles, {0, 0}},
        {"a strip continues across the boundary",
         kPrimitiveTriangleStrip,
         1000,
         {768, 234},
         kPrimitiveTriangleStrip,
         {0, 0}},
        {"two triangle-list vertices draw nothing", kPrimitiveTriangles, 2, {}, kPrimitiveTriangles, {}},
        {"lines", kPrimitiveLines, 5, {5}, kPrimitiveLines, {0}},
        {"points", kPrimitivePoints, 1, {1}, kPrimitivePoints, {0}},
        {"quads become triangles, the rest is dropped", kPrimitiveQuads, 6, {6}, kPrimitiveTriangles, {6}},
        {"an unknown primitive draws nothing", 9, 30, {}, 9, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one device, so earlier draws would otherwise be counted again.
        m_Device.ClearCalls();
        DrawLine(c.primitive, c.count);
        const std::vector<const RecordedCall*> draws = Draws();
        ASSERT_EQ(draws.size(), c.drawnVertices.size());
        for (size_t i = 0; i < draws.size(); ++i)
        {
            ASSERT_EQ(draws[i]->ranges.size(), 1u);
            EXPECT_EQ(draws[i]->ranges[0].vertexCount, c.drawnVertices[i]);
            EXPECT_EQ(draws[i]->ranges[0].topology, c.topology);
            EXPECT_EQ(draws[i]->ranges[0].indexCount, c.indexCounts[i]);
            // 22 floats of 4 bytes: position 3, normal 3, colour 4 and four texture coordinates of
            // 3 each.
            EXPECT_EQ(draws[i]->streams[0].stride, 88u);
        }
    }
}

// Without the repeated pair, triangles (766, 767, 768) and (767, 768, 769) would be missing at the
// boundary. The new batch starts at an even vertex, so the alternating winding of the strip stays
// in step. Its entry 233 is 766 + 233 = 999, the last vertex.
TEST_F(ImmediateModeDrawerTest, ASecondStripBatchStartsWithTheLastTwoVerticesOfTheFirst)
{
    DrawLine(kPrimitiveTriangleStrip, 1000);
    const std::vector<const RecordedCall*> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(VertexOf(*draws[1], 0).position[0], 766.0f) << "vertex 767 of the strip";
    EXPECT_EQ(VertexOf(*draws[1], 1).position[0], 767.0f) << "vertex 768 of the strip";
    EXPECT_EQ(VertexOf(*draws[1], 2).position[0], 768.0f);
    EXPECT_EQ(VertexOf(*draws[1], 233).position[0], 999.0f);
}

TEST_F(ImmediateModeDrawerTest, AttributesTravelWithEachVertexAndUnitsAbove3AreIgnored)
{
    m_Device.ImmediateBegin(kPrimitivePoints, nullptr);
    m_Device.ImmediateNormal(0.0f, 1.0f, 0.0f);
    m_Device.ImmediateColor(0.25f, 0.5f, 0.75f, 1.0f);
    m_Device.ImmediateTexCoordAll(7.0f, 8.0f, 9.0f);
    // Overrides unit 2 alone, after all four units were set to (7, 8, 9); units 0 and 3 must keep
    // the common value.
    m_Device.ImmediateTexCoord(2, 1.0f, 2.0f, 3.0f);
    m_Device.ImmediateVertex(1.0f, 2.0f, 3.0f);
    m_Device.ImmediateTexCoord(4, 5.0f, 5.0f, 5.0f);
    m_Device.ImmediateTexCoord(-1, 5.0f, 5.0f, 5.0f);
    m_Device.ImmediateVertex(4.0f, 5.0f, 6.0f);
    m_Device.ImmediateEnd();
    const std::vector<const RecordedCall*> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const ImmediateVertex first = VertexOf(*draws[0], 0);
    const ImmediateVertex second = VertexOf(*draws[0], 1);
    EXPECT_EQ(first.position[2], 3.0f);
    EXPECT_EQ(first.normal[1], 1.0f);
    EXPECT_EQ(first.color[1], 0.5f);
    EXPECT_EQ(first.texCoords[0][0], 7.0f);
    EXPECT_EQ(first.texCoords[2][0], 1.0f);
    EXPECT_EQ(first.texCoords[3][2], 9.0f);
    // Compares everything behind the position in one go, so a write for unit 4 or -1 that landed
    // in a neighbouring attribute would show up here.
    EXPECT_EQ(memcmp(first.normal, second.normal, sizeof(ImmediateVertex) - sizeof(first.position)), 0)
        << "only the position changed between the two vertices";
}

// The colour set before begin is lost, as begin goes back to white. The second begin neither
// changes the topology nor drops the vertex already given, so both vertices end up in one line
// draw.
TEST_F(ImmediateModeDrawerTest, BeginResetsTheAttributesAndASecondBeginIsIgnored)
{
    m_Device.ImmediateColor(0.0f, 0.0f, 0.0f, 0.0f);
    m_Device.ImmediateBegin(kPrimitiveLines, nullptr);
    m_Device.ImmediateVertex(1.0f, 0.0f, 0.0f);
    m_Device.ImmediateBegin(kPrimitivePoints, nullptr);
    m_Device.ImmediateVertex(2.0f, 0.0f, 0.0f);
    m_Device.ImmediateEnd();
    const std::vector<const RecordedCall*> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->ranges[0].topology, kPrimitiveLines);
    EXPECT_EQ(VertexOf(*draws[0], 0).color[0], 1.0f) << "white after begin";
    EXPECT_EQ(VertexOf(*draws[0], 1).position[0], 2.0f);
}

TEST_F(ImmediateModeDrawerTest, TheDefaultAssignmentsFollowTheNumberedTargetsFlag)
{
    for (bool numbered : {false, true})
    {
        SCOPED_TRACE(numbered);
        // Set before this round's device is made, and each round has its own device, so no
        // assignments carry over from the other setting.
        GetGraphicsCaps().hasNumberedVertexAttributeTargets = numbered;
        RecordingGfxDevice device;
        device.ImmediateBegin(kPrimitivePoints, nullptr);
        device.ImmediateVertex(0.0f, 0.0f, 0.0f);
        device.ImmediateEnd();
        const RecordedCall& draw = device.GetCalls().back();
        ASSERT_EQ(draw.kind, CallKind::kDrawBuffers);
        const ShaderChannelAssignments& assignments = draw.assignments;
        EXPECT_EQ(assignments.sourceMask, 0x7Fu);
        // The row is picked by the flag, the column is the source channel and the value is its
        // target. Without numbered targets, channel 1 goes to target 2 and channel 2 to target 1;
        // with them, channel n goes to 12 + n.
        const int8_t expected[2][7] = {{0, 2, 1, 4, 5, 6, 7}, {12, 13, 14, 15, 16, 17, 18}};
        for (int channel = 0; channel < 7; ++channel)
            EXPECT_EQ(assignments.channels[expected[numbered][channel]], channel) << channel;
        ASSERT_NE(draw.declaration, nullptr);
        const auto& layout = static_cast<const RecordingGfxDevice::Declaration*>(draw.declaration)->layout;
        // Position 12, normal 12, colour 16 and three texture coordinates of 12 bytes come first:
        // 76 in all. The tangent is not part of the vertex, hence its dimension of 0.
        EXPECT_EQ(layout.channels[kShaderChannelTexCoord3].offset, 76);
        EXPECT_EQ(layout.channels[kShaderChannelTangent].dimension, 0);
    }
}

TEST_F(ImmediateModeDrawerTest, TheOwnBufferPathDrawsQuadsThroughTheSharedQuadIndices)
{
    // Switches to the other buffer path before the local device is created; the fixture's own
    // device is not used here.
    GetGraphicsCaps().useDynamicVBOForImmediate = false;
    RecordingGfxDevice device;
    device.ImmediateShape(0, 0.0f, 0.0f, 0.0f, 1.0f);
    std::vector<const RecordedCall*> draws;
    const RecordedCall* quadIndexUpload = nullptr;
    for (const RecordedCall& call : device.GetCalls())
    {
        if (call.kind == CallKind::kDrawBuffers)
            draws.push_back(&call);
        if (call.kind == CallKind::kUpdateBuffer && call.buffer->GetKind() == GfxBuffer::kIndexBufferKind)
            quadIndexUpload = &call;
    }
    ASSERT_EQ(draws.size(), 1u);
    const RecordedCall& draw = *draws[0];
    EXPECT_EQ(draw.ranges[0].topology, kPrimitiveTriangles);
    // Six faces of four corners make 24 vertices, and two triangles per face make 36 indices.
    EXPECT_EQ(draw.ranges[0].indexCount, 36u);
    EXPECT_EQ(draw.ranges[0].vertexCount, 24u);
    EXPECT_EQ(draw.streams[0].stride, 88u);
    ASSERT_NE(quadIndexUpload, nullptr);
    // 2304 bytes are 1152 16-bit indices, or 192 quads of six. That covers 768 vertices, a full
    // batch.
    ASSERT_EQ(quadIndexUpload->data.size(), 2304u);
    uint16_t secondQuad[6];
    // The first quad takes 6 indices of 2 bytes, so the second starts at byte 12. Its values are
    // the pattern 1, 2, 0, 2, 3, 0 moved up by 4 vertices.
    memcpy(secondQuad, quadIndexUpload->data.data() + 12, sizeof(secondQuad));
    EXPECT_EQ(std::vector<uint16_t>(secondQuad, secondQuad + 6), std::vector<uint16_t>({5, 6, 4, 6, 7, 4}));
    ImmediateVertex firstCorner;
    memcpy(&firstCorner, draw.vertexBytes.data(), sizeof(firstCorner));
    EXPECT_EQ(firstCorner.position[0], 1.0f) << "the back face starts at (+, -, -)";
    EXPECT_EQ(firstCorner.position[1], -1.0f);
}

TEST_F(ImmediateModeDrawerTest, ShapesDrawTheirTrianglesAndAnUnknownShapeIsReported)
{
    SetGfxDevice(&m_Device);
    m_Device.ImmediateShape(0, 1.0f, 2.0f, 3.0f, 0.5f);
    m_Device.ImmediateShape(1, 0.0f, 0.0f, 0.0f, 1.0f);
    // Created after the two valid shapes, so the single entry expected below belongs to the
    // unknown one, which must not add a draw either.
    LogEntryRecorder log;
    m_Device.ImmediateShape(2, 0.0f, 0.0f, 0.0f, 1.0f);
    SetGfxDevice(nullptr);
    const std::vector<const RecordedCall*> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->ranges[0].indexCount, 36u) << "six faces of two triangles";
    const ImmediateVertex corner = VertexOf(*draws[0], 0);
    // The size is the distance from the centre to a face, not the full edge: 1 + 0.5 gives x = 1.5
    // and 3 - 0.5 gives z = 2.5.
    EXPECT_EQ(corner.position[0], 1.5f);
    EXPECT_EQ(corner.position[2], 2.5f);
    // Twelve pentagons of three triangles each give 36 triangles, and so 108 vertices.
    EXPECT_EQ(draws[1]->ranges[0].vertexCount, 108u) << "36 triangles of the dodecahedron";
    const ImmediateVertex first = VertexOf(*draws[1], 0);
    EXPECT_FLOAT_EQ(first.position[0], 1.258408f * 0.607f);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Unknown ImmediateShape");
    EXPECT_EQ(log.Entries()[0].mode & kLogModeError, kLogModeError);
}

// A failed buffer write must not outlast its own begin and end: the 30 vertices vanish without a
// draw, and the next three draw normally.
TEST_F(ImmediateModeDrawerTest, WithoutChunkMemoryEveryVertexIsDroppedUntilTheEnd)
{
    m_Device.SetBufferWritesFail(true);
    DrawLine(kPrimitiveTriangles, 30);
    EXPECT_TRUE(Draws().empty());
    m_Device.SetBufferWritesFail(false);
    DrawLine(kPrimitiveTriangles, 3);
    EXPECT_EQ(Draws().size(), 1u) << "the next batch draws again";
}

TEST(ShaderChannelNameTest, NamesMapToChannelsInAnyCase)
{
    // TEXCOORD without a digit is the first unit, channel 3, and TEXCOORD3 is channel 6. TEXCOORD4
    // must give -1 and not run on into 7, which belongs to the tangent.
    const struct
    {
        const char* name;
        int32_t channel;
    } cases[] = {{"VERTEX", 0},    {"normal", 1},  {"Color", 2},      {"TEXCOORD", 3}, {"texcoord1", 4},
                 {"TEXCOORD3", 6}, {"TANGENT", 7}, {"TEXCOORD4", -1}, {"", -1},        {"POSITION", -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetShaderChannelFromName(c.name), c.channel);
    }
    EXPECT_EQ(GetShaderChannelFromName(nullptr), -1);
}
