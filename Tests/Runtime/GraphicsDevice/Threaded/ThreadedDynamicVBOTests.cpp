/*
 * Checks which upload and draw commands a dynamic vertex buffer writes into its client's command
 * stream. Each test asks for a chunk, releases it with the counts used and may draw it, then
 * counts command words in the stream. The stream is not emptied between steps of a test, so the
 * counts are running totals.
 */
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDynamicVBO.h"
#include "Tests/Runtime/GraphicsDevice/Threaded/GfxDeviceClientTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class ThreadedDynamicVBOTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureMemoryManagerStarted();
        m_Client = MakeClientWithoutWorker(true);
        m_Assignments.Clear();
    }

    DynamicVBO& Buffer() { return *m_Client->GetDynamicVBO(); }
    int Uploads() const { return CountCommandWords(m_Client->GetCommandStream(), kGfxCmd_DynamicVBOChunkUpload); }
    int Draws() const { return CountCommandWords(m_Client->GetCommandStream(), kGfxCmd_DynamicVBOChunkDraw); }

    std::unique_ptr<GfxDeviceClient> m_Client;
    ShaderChannelAssignments m_Assignments;
};
}

TEST_F(ThreadedDynamicVBOTest, WhatIsSentDependsOnTheCountsReleased)
{
    struct Case
    {
        uint32_t maxIndices;
        uint32_t vertices;
        uint32_t indices;
        // The running total after this case, not what the case adds. The cases add 1, 0, 0 and 1:
        // a chunk that asked for 6 indices and used none is not sent, although 3 vertices were
        // released.
        int uploads;
    };
    // Vertices only; indices asked for but none used; nothing at all; vertices and indices.
    const Case cases[] = {{0, 3, 0, 1}, {6, 3, 0, 1}, {0, 0, 0, 1}, {6, 4, 6, 2}};
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.maxIndices * 100 + item.vertices);
        DynamicVBOChunkHandle handle;
        ASSERT_TRUE(Buffer().GetChunk(12, 4, item.maxIndices, 0, handle));
        ASSERT_NE(handle.vertexPointer, nullptr);
        EXPECT_EQ(handle.indexPointer != nullptr, item.maxIndices != 0);
        // Fills the whole vertex part, 4 vertices of 12 bytes, whatever count is released
        // afterwards.
        memset(handle.vertexPointer, 0x11, 48);
        Buffer().ReleaseChunk(handle, item.vertices, item.indices);
        EXPECT_EQ(Uploads(), item.uploads);
    }
}

TEST_F(ThreadedDynamicVBOTest, ADrawOfAnEmptyChunkSendsNothingAndADrawAfterBytesDoes)
{
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(Buffer().GetChunk(12, 4, 0, 0, handle));
    Buffer().ReleaseChunk(handle, 0, 0);
    Buffer().DrawChunk(handle, m_Assignments, 1, nullptr, nullptr, 0);
    EXPECT_EQ(Draws(), 0);

    ASSERT_TRUE(Buffer().GetChunk(12, 4, 0, 0, handle));
    Buffer().ReleaseChunk(handle, 4, 0);
    Buffer().DrawChunk(handle, m_Assignments, 1, nullptr, nullptr, 0);
    const DynamicVBODrawParams ranges[2] = {{12, 0, 2, 0, 0}, {12, 24, 2, 0, 0}};
    // Two ranges passed in one call add one draw command, so with the rangeless draw above the
    // total is 2, not 3.
    Buffer().DrawChunk(handle, m_Assignments, 1, nullptr, ranges, 2);
    EXPECT_EQ(Draws(), 2);
}

TEST_F(ThreadedDynamicVBOTest, ReleasingMoreThanTheChunkHeldSendsNothing)
{
    DynamicVBOChunkHandle handle;
    ASSERT_TRUE(Buffer().GetChunk(12, 4, 0, 0, handle));
    ConsoleCapture console;
    Buffer().ReleaseChunk(handle, 5, 0);
    EXPECT_EQ(console.Count("more than it was given"), 1);
    EXPECT_EQ(Uploads(), 0);
}

TEST_F(ThreadedDynamicVBOTest, ASecondChunkWhileOneIsOpenIsRefusedAndTheFirstKeepsItsMemory)
{
    DynamicVBOChunkHandle first;
    ASSERT_TRUE(Buffer().GetChunk(12, 4, 0, 0, first));
    memset(first.vertexPointer, 0x22, 48);
    DynamicVBOChunkHandle second;
    {
        ConsoleCapture console;
        // Asks for 4800 bytes against the 48 of the open chunk, so a buffer that grew before
        // refusing would move or lose the first chunk's memory.
        EXPECT_FALSE(Buffer().GetChunk(12, 400, 0, 0, second));
        EXPECT_EQ(console.Count("chunk is still open"), 1);
    }
    EXPECT_EQ(static_cast<uint8_t*>(first.vertexPointer)[47], 0x22);
    Buffer().ReleaseChunk(first, 4, 0);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_TRUE(Buffer().GetChunk(12, 4, 0, 0, second));
    // Closes the chunk with nothing used, so none is left open when the client is destroyed.
    Buffer().ReleaseChunk(second, 0, 0);
}
