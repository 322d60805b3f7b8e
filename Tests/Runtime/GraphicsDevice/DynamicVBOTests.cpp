/*
 * Tests how the dynamic vertex buffer hands out chunks of memory, places them in buffers and draws
 * them. A chunk is requested, filled through the pointers in its handle, released with the counts
 * really used and only then drawn. Handles carry an id and a frame tag, and ending a frame makes
 * the buffers available again while older handles become invalid. The recording device keeps the
 * buffers and draw calls, so the tests can compare offsets, sizes and index data.
 */
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;
typedef RecordingGfxDevice::Call RecordedCall;
typedef RecordingGfxDevice::CallKind CallKind;

namespace
{
class DynamicVBOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        m_Assignments.Clear();
        m_Assignments.Bind(kShaderChannelVertex, 0);
    }
    // The capabilities are reached through a reference to shared state, so they are put back to
    // their defaults for the tests that follow.
    void TearDown() override { GetGraphicsCaps() = GraphicsCapabilities(); }

    // Configures the device's buffer and returns it. The cast relies on the recording device using
    // GenericDynamicVBO, whose buffer getters are not reached through the DynamicVBO interface
    // elsewhere in these tests.
    GenericDynamicVBO& Buffer(int32_t mode, uint32_t minVertexBytes = 0, uint32_t minIndexBytes = 0)
    {
        m_Device.SetDynamicVBOConfiguration(mode, minVertexBytes, minIndexBytes);
        return static_cast<GenericDynamicVBO&>(*m_Device.GetDynamicVBO());
    }

    // Takes a chunk, fills its vertices with the byte value and releases it whole.
    DynamicVBOChunkHandle Chunk(DynamicVBO& buffer, uint32_t stride, uint32_t vertices, uint32_t indices = 0,
                                int32_t type = kPrimitiveTriangles)
    {
        DynamicVBOChunkHandle handle;
        // The helper returns a value, so it uses EXPECT, as ASSERT needs a void function. The null
        // check below keeps a failed request from writing through a null pointer.
        EXPECT_TRUE(buffer.GetChunk(stride, vertices, indices, type, handle));
        if (handle.vertexPointer != nullptr)
            memset(handle.vertexPointer, 0xAB, size_t(stride) * vertices);
        buffer.ReleaseChunk(handle, vertices, indices);
        return handle;
    }

    // The caller must have made a draw since the last ClearCalls. The search runs to the end of
    // the list, so the newest draw is returned.
    const RecordedCall& LastDraw() const
    {
        const RecordedCall* draw = nullptr;
        for (const RecordedCall& call : m_Device.GetCalls())
            draw = call.kind == CallKind::kDrawBuffers ? &call : draw;
        EXPECT_NE(draw, nullptr);
        return *draw;
    }

    RecordingGfxDevice m_Device;
    ShaderChannelAssignments m_Assignments;
};
}

TEST_F(DynamicVBOTest, SharedBuffersPlaceChunksAtStrideMultiplesAndGrowToPowersOfTwo)
{
    GenericDynamicVBO& buffer = Buffer(GenericDynamicVBO::kSharedBuffers);
    const DynamicVBOChunkHandle first = Chunk(buffer, 88, 10);
    ASSERT_EQ(buffer.GetVertexBufferCount(), 1u);
    EXPECT_EQ(buffer.GetVertexBuffer(0)->GetSize(), 1024u) << "880 bytes round up to 1024";
    // Offsets are multiples of the chunk's own stride, so that they can be expressed as a base
    // vertex: 888 / 12 = 74. The 60 bytes end at 948, still inside the 1024.
    const DynamicVBOChunkHandle second = Chunk(buffer, 12, 5);
    EXPECT_EQ(buffer.GetChunkDesc(first, false)->vertexOffset, 0u);
    EXPECT_EQ(buffer.GetChunkDesc(second, false)->vertexOffset, 888u) << "880 rounded up to a multiple of 12";
    EXPECT_EQ(buffer.GetVertexBufferCount(), 1u);

    const DynamicVBOChunkHandle third = Chunk(buffer, 4, 100);
    EXPECT_EQ(buffer.GetVertexBufferCount(), 2u) << "948 + 400 bytes do not fit the first buffer";
    EXPECT_EQ(buffer.GetChunkDesc(third, false)->vertexOffset, 0u);
    EXPECT_EQ(buffer.GetChunkDesc(third, false)->vertexBuffer, buffer.GetVertexBuffer(1));
    EXPECT_EQ(buffer.GetVertexBuffer(1)->GetSize(), 512u);

    // Ending the frame keeps both buffers but lets their space be filled from the start again.
    m_Device.EndDynamicVBOFrame(AdvanceDynamicVBOFrame());
    const DynamicVBOChunkHandle small = Chunk(buffer, 4, 10);
    EXPECT_EQ(buffer.GetChunkDesc(small, false)->vertexBuffer, buffer.GetVertexBuffer(0))
        << "a frame starts at buffer 0";
    // Buffer 0 has 1024 bytes and cannot take 1600, so the request moves on to buffer 1. That one
    // holds only 512 and is enlarged instead of a third being added.
    const DynamicVBOChunkHandle big = Chunk(buffer, 16, 100);
    EXPECT_EQ(buffer.GetChunkDesc(big, false)->vertexBuffer, buffer.GetVertexBuffer(1));
    EXPECT_EQ(buffer.GetVertexBuffer(1)->GetSize(), 2048u) << "1600 bytes grow the buffer to the next power of two";
    EXPECT_EQ(buffer.GetVertexBufferCount(), 2u);
}

TEST_F(DynamicVBOTest, ModeOneGivesEveryChunkAnExactlySizedBufferOfItsOwn)
{
    GenericDynamicVBO& buffer = Buffer(GenericDynamicVBO::kBufferPerChunk);
    // This chunk asks for no indices and so takes no index buffer, which is why the count below is
    // one for two chunks.
    Chunk(buffer, 12, 3);
    Chunk(buffer, 8, 5, 6);
    ASSERT_EQ(buffer.GetVertexBufferCount(), 2u);
    EXPECT_EQ(buffer.GetVertexBuffer(0)->GetSize(), 36u);
    EXPECT_EQ(buffer.GetVertexBuffer(1)->GetSize(), 40u);
    ASSERT_EQ(buffer.GetIndexBufferCount(), 1u);
    // Six 16-bit indices take 12 bytes.
    EXPECT_EQ(buffer.GetIndexBuffer(0)->GetSize(), 12u);
    m_Device.EndDynamicVBOFrame(AdvanceDynamicVBOFrame());
    const DynamicVBOChunkHandle next = Chunk(buffer, 4, 4);
    EXPECT_EQ(buffer.GetVertexBufferCount(), 2u) << "a new frame reuses the buffers";
    // The first buffer had 36 bytes from the previous frame; four vertices of stride 4 need
    // exactly 16, so even a smaller request changes its size.
    EXPECT_EQ(buffer.GetChunkDesc(next, false)->vertexBuffer->GetSize(), 16u) << "resized to the new request";
}

TEST_F(DynamicVBOTest, MinimumSizesApplyToNewBuffers)
{
    GenericDynamicVBO& buffer = Buffer(GenericDynamicVBO::kSharedBuffers, 0x400000, 0x10000);
    // The request needs only 36 vertex bytes and 6 index bytes, so both sizes seen below come from
    // the configured minimums.
    Chunk(buffer, 12, 3, 3);
    EXPECT_EQ(buffer.GetVertexBuffer(0)->GetSize(), 0x400000u);
    EXPECT_EQ(buffer.GetIndexBuffer(0)->GetSize(), 0x10000u);
}

TEST_F(DynamicVBOTest, AHandleFromAnEarlierFrameIsInvalidAndGetsANewId)
{
    DynamicVBO& buffer = Buffer(GenericDynamicVBO::kSharedBuffers);
    DynamicVBOChunkHandle handle = Chunk(buffer, 12, 3);
    EXPECT_TRUE(IsDynamicVBOChunkValid(buffer, handle));
    const DynamicVBOChunkHandle sameFrame = Chunk(buffer, 12, 3);
    // Ids are distinct within a frame.
    EXPECT_NE(sameFrame.id, handle.id);
    m_Device.EndDynamicVBOFrame(AdvanceDynamicVBOFrame());
    EXPECT_FALSE(IsDynamicVBOChunkValid(buffer, handle));
    const int32_t oldId = handle.id;
    const uint32_t oldTag = handle.frameTag;
    // The outdated handle is passed in again on purpose: the request must overwrite both its id
    // and its frame tag.
    ASSERT_TRUE(buffer.GetChunk(12, 3, 0, kPrimitiveTriangles, handle));
    EXPECT_EQ(handle.frameTag, GetDynamicVBOFrame());
    EXPECT_NE(handle.frameTag, oldTag);
    // Since ids start again at 0, an id alone cannot tell chunks of different frames apart; the
    // frame tag does that.
    EXPECT_EQ(handle.id, 0) << "chunk ids count afresh each frame (was " << oldId << ")";
    EXPECT_TRUE(IsDynamicVBOChunkValid(buffer, handle));
    buffer.ReleaseChunk(handle, 3, 0);
    EXPECT_FALSE(IsDynamicVBOChunkValid(buffer, DynamicVBOChunkHandle()));
}

TEST_F(DynamicVBOTest, QuadListsBecomeTrianglesAndLeftoverVerticesDrawNothing)
{
    DynamicVBO& buffer = Buffer(GenericDynamicVBO::kBufferPerChunk);
    struct Case
    {
        const char* name;
        std::vector<uint16_t> quadIndices;
        uint32_t vertices;
        std::vector<uint16_t> triangles;
    };
    // Only whole groups of four count: six vertices give 6 / 4 = 1 quad and the last two are
    // dropped, while three give none. With indices, the order of each quad is kept, so 3, 2, 1, 0
    // becomes 3, 2, 1 and 3, 1, 0.
    const Case cases[] = {
        {"six vertices without indices", {}, 6, {0, 1, 2, 0, 2, 3}},
        {"eight vertices", {}, 8, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}},
        {"indexed quads", {3, 2, 1, 0, 0, 1, 2, 3}, 4, {3, 2, 1, 3, 1, 0, 0, 1, 2, 0, 2, 3}},
        {"three vertices", {}, 3, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Draws of the previous case must not be counted or returned by LastDraw.
        m_Device.ClearCalls();
        DynamicVBOChunkHandle handle;
        const uint32_t indexCount = static_cast<uint32_t>(c.quadIndices.size());
        ASSERT_TRUE(buffer.GetChunk(12, c.vertices, indexCount, kPrimitiveQuads, handle));
        if (indexCount != 0)
            memcpy(handle.indexPointer, c.quadIndices.data(), indexCount * sizeof(uint16_t));
        buffer.ReleaseChunk(handle, c.vertices, indexCount);
        buffer.DrawChunk(handle, m_Assignments, 1, nullptr, nullptr, 0);
        // Without a complete quad there must be no draw call at all, not a draw with zero indices.
        if (c.triangles.empty())
        {
            EXPECT_EQ(m_Device.CountCalls(CallKind::kDrawBuffers), 0u);
            continue;
        }
        const RecordedCall& draw = LastDraw();
        EXPECT_EQ(draw.ranges[0].topology, kPrimitiveTriangles);
        ASSERT_EQ(draw.ranges[0].indexCount, c.triangles.size());
        std::vector<uint16_t> indices(c.triangles.size());
        memcpy(indices.data(), draw.indexBytes.data() + draw.ranges[0].firstIndexByte, indices.size() * 2);
        EXPECT_EQ(indices, c.triangles);
    }
}

TEST_F(DynamicVBOTest, DrawParamsBecomeRangesInVerticesOfTheChunk)
{
    // The minimum of 4096 keeps both chunks in one buffer. Sized by the first request alone, the
    // buffer would have 64 bytes, and the second chunk would start at 0 of another buffer.
    DynamicVBO& buffer = Buffer(GenericDynamicVBO::kSharedBuffers, 4096);
    Chunk(buffer, 20, 3);
    const DynamicVBOChunkHandle handle = Chunk(buffer, 12, 10, 12);
    // The second range starts 48 bytes into the chunk, which is 48 / 12 = 4 vertices, so its base
    // vertex is 5 + 4 = 9. Its indices start at byte 12, after the six 16-bit indices of the first
    // range.
    const DynamicVBODrawParams params[2] = {{12, 0, 4, 0, 6}, {12, 48, 6, 12, 6}};
    buffer.DrawChunk(handle, m_Assignments, 1, nullptr, params, 2);
    const RecordedCall& draw = LastDraw();
    ASSERT_EQ(draw.ranges.size(), 2u);
    EXPECT_EQ(draw.ranges[0].baseVertex, 5u) << "the chunk starts at byte 60, vertex 5 of stride 12";
    EXPECT_EQ(draw.ranges[1].baseVertex, 9u);
    EXPECT_EQ(draw.ranges[1].firstIndexByte, 12u);
    EXPECT_EQ(draw.ranges[1].indexCount, 6u);
    EXPECT_EQ(draw.ranges[1].vertexCount, 6u);
    EXPECT_EQ(draw.streams.size(), 1u) << "the assignments need no channel the chunk lacks";

    // A copy is bound, so the shared assignments keep their single channel.
    ShaderChannelAssignments withColor = m_Assignments;
    withColor.Bind(kShaderChannelColor, 1);
    buffer.DrawChunk(handle, withColor, 1, nullptr, nullptr, 0);
    const RecordedCall& colored = LastDraw();
    ASSERT_EQ(colored.streams.size(), 2u) << "a default stream feeds the missing colour";
    EXPECT_EQ(colored.streams[1].stride, 8u);
}

TEST_F(DynamicVBOTest, RequestsTheBuffersCannotHoldFailCleanly)
{
    GenericDynamicVBO& buffer = Buffer(GenericDynamicVBO::kSharedBuffers);
    // The first product is 0x100010000, which cut to 32 bits would look like a modest 0x10000. The
    // second, 0x80001000, fits 32 bits and must be refused for its size; the third needs
    // 0x80000002 bytes of indices.
    const struct
    {
        const char* name;
        uint32_t stride;
        uint32_t vertices;
        uint32_t indices;
    } cases[] = {
        {"vertex bytes beyond 4 GB", 0x10000, 0x10001, 0},
        {"beyond the largest buffer", 0x1000, 0x80001, 0},
        {"indices beyond the largest buffer", 4, 1, 0x40000001},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DynamicVBOChunkHandle handle;
        EXPECT_FALSE(buffer.GetChunk(c.stride, c.vertices, c.indices, kPrimitiveTriangles, handle));
        EXPECT_EQ(handle.vertexPointer, nullptr);
        EXPECT_EQ(handle.indexPointer, nullptr);
        EXPECT_FALSE(buffer.GetLastChunkResult());
    }
    // From here the sizes are fine and the failure comes from the device instead.
    m_Device.SetBufferWritesFail(true);
    DynamicVBOChunkHandle handle;
    EXPECT_FALSE(buffer.GetChunk(12, 3, 3, kPrimitiveTriangles, handle)) << "a buffer that cannot be mapped";
    m_Device.SetBufferWritesFail(false);
    m_Device.ClearCalls();
    // Drawing with the handle of a failed request must be harmless, so that callers may skip the
    // check.
    buffer.DrawChunk(handle, m_Assignments, 1, nullptr, nullptr, 0);
    EXPECT_EQ(m_Device.CountCalls(CallKind::kDrawBuffers), 0u) << "the failed chunk was released empty";
    // A failed request must not leave a chunk open, or this one could not be served.
    EXPECT_TRUE(buffer.GetChunk(12, 3, 3, kPrimitiveTriangles, handle)) << "the next request succeeds";
    buffer.ReleaseChunk(handle, 3, 3);
}
