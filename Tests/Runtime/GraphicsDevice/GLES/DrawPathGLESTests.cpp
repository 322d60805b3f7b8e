/*
 * Runs hand-made draw records through a GLES device with a scripted driver and checks the GL calls
 * that come out, along with the frame counters. The fixture makes one vertex and one index buffer;
 * its Draw sends a list of records through a single DrawBuffers call and returns the recorded
 * calls, which the tests then narrow down by name. Capabilities such as base-vertex draws and
 * instancing are global switches, so tests set them before they draw. The device must go before
 * the buffer pool, which fixes the order of the teardown.
 */
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/DrawBufferGLES.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"
#include "Tests/Runtime/GraphicsDevice/GLES/ScriptedDeviceGLES.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The names by which tests pick draws out of a recording. A draw issued through an entry that is
// not listed would go unnoticed, and the checks for "no draw" would pass wrongly.
const std::vector<std::string> kDrawCalls = {"glDrawArrays",
                                             "glDrawArraysInstanced",
                                             "glDrawElements",
                                             "glDrawElementsInstanced",
                                             "glDrawElementsBaseVertex",
                                             "glDrawElementsInstancedBaseVertex"};
const std::vector<std::string> kAttributeCalls = {"glVertexAttribPointer", "glVertexAttribIPointer",
                                                  "glDisableVertexAttribArray"};
// With 256 vertices the stream is 256 * 16 = 4096 bytes long. Attribute offsets in the tests stay
// inside one 16-byte vertex.
constexpr uint32_t kStride = 16;
constexpr uint32_t kVertexCount = 256;

ChannelInfo Channel(uint8_t stream, uint8_t offset, uint8_t format, uint8_t dimension)
{
    return ChannelInfo{stream, offset, format, dimension};
}

// A position-only layout: three floats at the start of a 16-byte vertex in stream 0.
VertexChannelsLayout PositionLayout()
{
    VertexChannelsLayout layout{};
    layout.channels[kShaderChannelVertex] = Channel(0, 0, kChannelFormatFloat, 3);
    return layout;
}

// Takes (channel, input location) pairs. It is a list and not a map, so that a test can bind one
// channel twice and choose the order of the binds.
ShaderChannelAssignments Inputs(const std::vector<std::pair<int32_t, int32_t>>& channelToInput)
{
    ShaderChannelAssignments assignments;
    assignments.Clear();
    for (const auto& [channel, input] : channelToInput)
        assignments.Bind(channel, input);
    return assignments;
}

// An ES 3 device with a 256-vertex stream and a 64-index buffer, for draws of hand-made records.
class DrawPathGLESTest : public testing::Test
{
protected:
    // Both uploads pass null data, because the tests look at sizes and calls and not at contents.
    // The index buffer is 64 * 2 = 128 bytes of 16-bit indices, a limit that the out-of-range
    // records are built around.
    void SetUp() override
    {
        GfxDeviceGLES& device = m_Scripted.Device();
        m_Vertices = device.CreateVertexBuffer();
        device.UpdateBuffer(m_Vertices, 0, 0, uint64_t(kVertexCount) * kStride, nullptr, 0);
        m_Indices = device.CreateIndexBuffer();
        device.UpdateBuffer(m_Indices, 0, 0, 64 * 2, nullptr, 0);
    }
    void TearDown() override
    {
        // The buffers were made by the device, so they are deleted while it still exists.
        // m_Scripted refers into the optional and must not be used after the reset below.
        m_Scripted.Device().DeleteBuffer(m_Vertices);
        m_Scripted.Device().DeleteBuffer(m_Indices);
        // The device's own buffers (default streams) go back to the pool before the pool goes;
        // with the device its GL layer is gone, so the pool forgets its names without GL calls.
        m_ScriptedDevice.reset();
        GetBufferManagerGLES().ForgetAll();
        DestroyBufferManagerGLES();
    }

    // Sends all ranges in one DrawBuffers call, so state carried from one record to the next shows
    // up in the returned calls. Without indices the index buffer is passed as null. The defaults
    // bind the position channel to input 0.
    std::vector<GLCall> Draw(const std::vector<DrawBuffersRange>& ranges, bool indexed,
                             const VertexChannelsLayout& layout = PositionLayout(),
                             const ShaderChannelAssignments& inputs = Inputs({{kShaderChannelVertex, 0}}))
    {
        const VertexStreamSource stream{m_Vertices, kStride};
        return m_Scripted.CallsOf([&](GfxDeviceGLES& d) {
            d.DrawBuffers(indexed ? m_Indices : nullptr, &stream, 1, ranges.data(), static_cast<int32_t>(ranges.size()),
                          d.GetVertexDeclaration(layout), inputs);
        });
    }

    double VertexBufferName() const { return static_cast<DrawBufferGLES*>(m_Vertices)->GetGLBuffer(); }

    // Held in an optional so that TearDown can destroy the device before the buffer pool. The
    // reference after it is initialised from it, so the two must stay in this order.
    std::optional<ScriptedDevice> m_ScriptedDevice{std::in_place, MaliES3Profile(), kGfxLevelES3};
    ScriptedDevice& m_Scripted = *m_ScriptedDevice;
    GfxBuffer* m_Vertices = nullptr;
    GfxBuffer* m_Indices = nullptr;
};

// Leaves firstIndexByte and firstVertex as DrawBuffersRange starts them; a test that needs an
// offset sets it on the returned record.
DrawBuffersRange Range(int32_t topology, uint32_t indexCount, uint32_t vertexCount, uint32_t baseVertex = 0,
                       uint32_t instances = 1)
{
    DrawBuffersRange range;
    range.topology = topology;
    range.indexCount = indexCount;
    range.vertexCount = vertexCount;
    range.baseVertex = baseVertex;
    range.instanceCount = instances;
    return range;
}

// Walks a table of records, each drawn alone with its own capability switches, and compares the GL
// entry used and the counters.
TEST_F(DrawPathGLESTest, EachRecordTakesTheGLEntryOfItsShapeAndCountsItsPrimitives)
{
    struct Case
    {
        const char* name;
        DrawBuffersRange range;
        bool indexed;
        bool baseVertexDraws;
        bool instancing;
        // Empty: no GL draw.
        std::string entry;
        // Counted per record and not per instance: 6 indices drawn 200 times still give 2.
        // Topology 0 gives 12 / 3 = 4 triangles, 1 gives 10 - 2 = 8, 2 gives two triangles per
        // four indices, so 8 give 4, 3 gives 9 / 2 = 4 lines with the odd vertex dropped, 4 gives
        // 6 - 1 = 5, and 5 gives one per point.
        int32_t primitives;
    };
    const Case cases[] = {
        {"indexed triangles", Range(0, 12, 8), true, true, true, "glDrawElements", 4},
        {"strip of 10 indices", Range(1, 10, 10), true, true, true, "glDrawElements", 8},
        {"point list of 10", Range(5, 0, 10), false, true, true, "glDrawArrays", 10},
        {"quad record of 8 indices", Range(2, 8, 8), true, true, true, "", 4},
        {"lines", Range(3, 0, 9), false, true, true, "glDrawArrays", 4},
        {"line strip", Range(4, 6, 6), true, true, true, "glDrawElements", 5},
        {"base vertex", Range(0, 6, 4, 100), true, true, true, "glDrawElementsBaseVertex", 2},
        {"base vertex, instanced", Range(0, 6, 4, 100, 3), true, true, true, "glDrawElementsInstancedBaseVertex", 2},
        {"instanced indices", Range(0, 6, 4, 0, 200), true, true, true, "glDrawElementsInstanced", 2},
        {"instanced vertices", Range(0, 0, 6, 0, 200), false, true, true, "glDrawArraysInstanced", 2},
        {"instances without instancing", Range(0, 6, 4, 0, 200), true, true, false, "glDrawElements", 2},
        {"base vertex without support", Range(0, 6, 4, 100), true, false, true, "glDrawElements", 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The capabilities are global and keep their value from the previous case, so both are
        // written every time round.
        GetGraphicsCaps().gles.hasDrawBaseVertex = c.baseVertexDraws;
        GetGraphicsCaps().hasInstancing = c.instancing;
        // The counters add up over draws; starting from zero lets the checks below expect the
        // numbers of a single record.
        m_Scripted.Device().GetFrameStats().counters = GfxFrameCounters{};
        const std::vector<GLCall> draws = OnlyCalls(Draw({c.range}, c.indexed), kDrawCalls);
        if (c.entry.empty())
        {
            EXPECT_TRUE(draws.empty()) << CallNames(draws);
        }
        else
        {
            // CallNames puts a space after every name, so this equality also proves that there was
            // exactly one draw.
            EXPECT_EQ(CallNames(draws), c.entry + " ");
        }
        const GfxFrameCounters& counters = m_Scripted.Device().GetFrameStats().counters;
        EXPECT_EQ(counters.primitives, c.primitives);
        // The triangle counter takes primitives of whatever topology, so 10 points count as 10
        // here too.
        EXPECT_EQ(counters.triangles, c.primitives);
        // The quad record reaches no GL draw entry but is still counted as one draw call and one
        // batch.
        EXPECT_EQ(counters.drawCalls, 1);
        EXPECT_EQ(counters.batches, 1);
        // Vertices are not multiplied by the instance count: 200 instances of 4 vertices count as
        // 4.
        EXPECT_EQ(counters.vertices, static_cast<int32_t>(c.range.vertexCount));
    }
}

TEST_F(DrawPathGLESTest, WithoutBaseVertexDrawsTheAttributesMoveOncePerDistinctBaseVertex)
{
    GetGraphicsCaps().gles.hasDrawBaseVertex = false;
    // Base vertices 0, 100 and 100 need two attribute set-ups, as the third record finds the
    // pointers where the second left them.
    const std::vector<GLCall> calls = Draw({Range(0, 6, 4, 0), Range(0, 6, 4, 100), Range(0, 6, 4, 100)}, true);
    const std::vector<GLCall> pointers = OnlyCalls(calls, {"glVertexAttribPointer"});
    ASSERT_EQ(pointers.size(), 2u) << CallNames(calls);
    // Location 0, three floats, offset = stride x base vertex.
    EXPECT_EQ(pointers[0].arguments[5], 0);
    // Argument 5 of glVertexAttribPointer is the byte offset, here 100 * 16 = 1600.
    EXPECT_EQ(pointers[1].arguments[5], 100.0 * kStride);
    const std::vector<GLCall> draws = OnlyCalls(calls, kDrawCalls);
    ASSERT_EQ(draws.size(), 3u);
    for (const GLCall& draw : draws)
        EXPECT_EQ(draw.name, "glDrawElements");

    // With base-vertex draws the attributes are set once, at base vertex 0.
    GetGraphicsCaps().gles.hasDrawBaseVertex = true;
    // Drops what the device remembers of the earlier draw, so that the attributes have to be set
    // afresh and the count of 1 below is this draw's own.
    m_Scripted.Device().InvalidateState();
    // Three different base vertices, which would take three set-ups if the offset still had to
    // move.
    const std::vector<GLCall> again = Draw({Range(0, 6, 4, 0), Range(0, 6, 4, 100), Range(0, 6, 4, 7)}, true);
    EXPECT_EQ(OnlyCalls(again, {"glVertexAttribPointer"}).size(), 1u) << CallNames(again);
}

TEST_F(DrawPathGLESTest, AttributesFollowTheProgramInputsTheLayoutAndTheLimits)
{
    VertexChannelsLayout layout = PositionLayout();
    // The three position floats fill bytes 0 to 11 and the colour the last four. One element of
    // this format is expected to reach GL as four normalised unsigned bytes.
    layout.channels[kShaderChannelColor] = Channel(0, 12, kChannelFormatColor, 1);
    // These two integers overlap the position bytes, which does no harm because no vertex data is
    // read. An integer format must go through glVertexAttribIPointer, or the shader would get
    // converted floats.
    layout.channels[kShaderChannelTexCoord0] = Channel(0, 4, kChannelFormatUInt32, 2);
    // The mesh lacks normals: the channel names the stream past the last.
    layout.channels[kShaderChannelNormal] = Channel(1, 0, kChannelFormatByte, 4);
    ConsoleCapture console;
    // The first texture coordinate is bound to inputs 4 and then 3. The expected pointers contain
    // location 3 but not 4, and the console holds one warning.
    const std::vector<GLCall> calls = Draw({Range(0, 6, 4)}, true, layout,
                                           Inputs({{kShaderChannelVertex, 0},
                                                   {kShaderChannelColor, 1},
                                                   {kShaderChannelNormal, 2},
                                                   {kShaderChannelTexCoord0, 4},
                                                   {kShaderChannelTexCoord0, 3}}));
    // Fetches the stream that stands in for the missing normals. Its stride is not fixed by the
    // test, so it is taken from the device and used in the expected call for location 2.
    uint32_t defaultStride = 0;
    auto* defaults = static_cast<DrawBufferGLES*>(m_Scripted.Device().GetDefaultVertexStream(1, 4, &defaultStride));
    ASSERT_NE(defaults, nullptr);

    const std::vector<GLCall> pointers = OnlyCalls(calls, {"glVertexAttribPointer", "glVertexAttribIPointer"});
    // (location, components, normalised), the stride and offset, and the buffer bound before each.
    ExpectCalls(pointers, {
                              GLCall{"glVertexAttribPointer", {0, 3, GL_FLOAT, GL_FALSE, kStride, 0}},
                              GLCall{"glVertexAttribPointer", {1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, 12}},
                              GLCall{"glVertexAttribPointer", {2, 4, GL_BYTE, GL_FALSE, double(defaultStride), 0}},
                              GLCall{"glVertexAttribIPointer", {3, 2, GL_UNSIGNED_INT, kStride, 4}},
                          });
    // A pointer call does not name its buffer, so the binds are searched for the GL name of the
    // default stream.
    const std::vector<GLCall> binds = OnlyCalls(calls, {"glBindBuffer"});
    bool boundDefaults = false;
    for (const GLCall& bind : binds)
        boundDefaults =
            boundDefaults || (bind.arguments[0] == GL_ARRAY_BUFFER && bind.arguments[1] == defaults->GetGLBuffer());
    EXPECT_TRUE(boundDefaults) << "the default normals feed input 2";
    EXPECT_EQ(console.Count("Warning: unspecified texcoord bound"), 1);

    // Locations from 1 up to the limit that this draw did not set are disabled; a location past
    // the limit is dropped with a warning.
    GetGraphicsCaps().gles.maxVertexAttribs = 8;
    console.Clear();
    const std::vector<GLCall> limited =
        Draw({Range(0, 6, 4)}, true, layout, Inputs({{kShaderChannelVertex, 0}, {kShaderChannelColor, 20}}));
    EXPECT_EQ(console.Count("Warning: Exceeds maximum vertex attributes."), 1);
    const std::vector<GLCall> disabled = OnlyCalls(limited, {"glDisableVertexAttribArray"});
    std::vector<double> locations;
    for (const GLCall& call : disabled)
        locations.push_back(call.arguments[0]);
    EXPECT_EQ(locations, (std::vector<double>{1, 2, 3})) << CallNames(limited);
}

// Pairs each bad record with a good one behind it in the same call, which shows that a bad record
// is skipped without ending the batch.
TEST_F(DrawPathGLESTest, RecordsOutsideTheirBuffersAreSkippedAndLogged)
{
    GetGraphicsCaps().gles.hasDrawBaseVertex = true;
    struct Case
    {
        const char* name;
        DrawBuffersRange range;
        bool indexed;
    };
    DrawBuffersRange pastIndices = Range(0, 6, 4);
    // Six 16-bit indices from byte 120 end at 120 + 12 = 132, past the 128 bytes of the buffer.
    pastIndices.firstIndexByte = 120;
    // Twice 0x80000001 is 0x100000002, which cut to 32 bits is 2 and would seem to fit. The size
    // must therefore be computed in 64 bits.
    DrawBuffersRange wrappingIndices = Range(0, 0x80000001u, 4);
    DrawBuffersRange pastVertices = Range(0, 0, 6);
    // Starts at vertex 253, so six vertices end at 259 of 256.
    pastVertices.firstVertex = kVertexCount - 3;
    // A base vertex of 254 plus 4 vertices ends at 258, just past the stream. 0xFFFFFFF0 is -16
    // when read as a signed 32-bit number, so a signed comparison would let it through.
    const Case cases[] = {
        {"indices past the index buffer", pastIndices, true},
        {"an index count whose bytes pass 32 bits", wrappingIndices, true},
        {"base vertex past the vertices", Range(0, 6, 4, kVertexCount - 2), true},
        {"vertices past the stream", pastVertices, false},
        {"base vertex near the 32-bit end", Range(0, 6, 4, 0xFFFFFFF0u), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Scripted.Device().GetFrameStats().counters = GfxFrameCounters{};
        LogEntryRecorder log;
        const std::vector<GLCall> calls = Draw({c.range, Range(0, 6, 4)}, c.indexed);
        // Only the good second record is drawn and counted.
        EXPECT_EQ(OnlyCalls(calls, kDrawCalls).size(), 1u) << CallNames(calls);
        EXPECT_EQ(m_Scripted.Device().GetFrameStats().counters.drawCalls, 1);
        // Stops the test here if nothing was logged, because the next line reads the first entry.
        ASSERT_EQ(log.Count(), 1);
        EXPECT_NE(log.Entries()[0].message.find("outside its buffers"), std::string::npos);
    }
}

// Declarations are looked up by content: every PositionLayout() call builds a separate object, yet
// the same pointer comes back until a channel differs.
TEST_F(DrawPathGLESTest, EqualLayoutsShareOneDeclaration)
{
    GfxDeviceGLES& device = m_Scripted.Device();
    VertexDeclaration* first = device.GetVertexDeclaration(PositionLayout());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(device.GetVertexDeclaration(PositionLayout()), first);
    VertexChannelsLayout other = PositionLayout();
    other.channels[kShaderChannelColor] = Channel(0, 12, kChannelFormatColor, 4);
    EXPECT_NE(device.GetVertexDeclaration(other), first);
}

// The draw must mark the data buffers behind both the vertices and the indices as in flight. No
// frame is ended here, so they are still marked when the pool is asked.
TEST_F(DrawPathGLESTest, DrawsKeepTheirBuffersFromThePoolUntilTheFrameIsDone)
{
    Draw({Range(0, 6, 4)}, true);
    BufferManagerGLES& pool = GetBufferManagerGLES();
    EXPECT_TRUE(pool.IsInFlight(*static_cast<DrawBufferGLES*>(m_Vertices)->GetDataBuffer()));
    EXPECT_TRUE(pool.IsInFlight(*static_cast<DrawBufferGLES*>(m_Indices)->GetDataBuffer()));
}

TEST_F(DrawPathGLESTest, DrawsWithoutVertexBuffersStartAtVertexZero)
{
    GetGraphicsCaps().hasInstancing = true;
    // Topology 2 and a vertex count of zero are the two cases expected to issue no draw.
    const struct
    {
        int32_t topology;
        int32_t vertices;
        int32_t instances;
        std::string entry;
    } cases[] = {
        {0, 3, 1, "glDrawArrays"},
        {0, 6, 4, "glDrawArraysInstanced"},
        {2, 8, 1, ""},
        {0, 0, 1, ""},
    };
    for (const auto& c : cases)
    {
        // Packs the case into one number for the failure message: topology 2 with 8 vertices reads
        // 208.
        SCOPED_TRACE(c.topology * 100 + c.vertices);
        const std::vector<GLCall> draws = OnlyCalls(
            m_Scripted.CallsOf([&](GfxDeviceGLES& d) { d.DrawNullGeometry(c.topology, c.vertices, c.instances); }),
            kDrawCalls);
        if (c.entry.empty())
        {
            EXPECT_TRUE(draws.empty());
            continue;
        }
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].name, c.entry);
        // The first vertex and the count are arguments 1 and 2 in both glDrawArrays and
        // glDrawArraysInstanced, so one check serves both.
        EXPECT_EQ(draws[0].arguments[1], 0.0);
        EXPECT_EQ(draws[0].arguments[2], c.vertices);
    }
}
}
