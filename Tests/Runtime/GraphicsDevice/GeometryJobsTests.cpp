/*
 * Exercises the two kinds of geometry job: buffer jobs, which write into mapped ranges of buffers
 * they name, and chunk jobs, which share one chunk of the dynamic vertex buffer. A test takes a
 * job id, fills in requests, schedules them and then waits; scheduling hands out the memory and
 * fills the outputs, and waiting unmaps the ranges or releases the chunk. The recording device
 * logs its calls and can be told to fail buffer writes, so the tests can count the unmaps and see
 * what jobs get without memory.
 */
#include "Runtime/GraphicsDevice/GeometryJobs.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using namespace kestrum::test;
typedef RecordingGfxDevice::Call RecordedCall;
typedef RecordingGfxDevice::CallKind CallKind;

namespace
{
// Fills its vertices with the value of its first data byte and writes index i as i; writes
// nothing without memory. The second data byte is the vertex stride of a chunk job, whose output
// counts vertices and indices; a buffer job's output counts bytes.
void FillJob(GfxJobOutput* output, const void* data)
{
    uint8_t value[2];
    memcpy(value, data, 2);
    // With stride 12, a vertex count of 3 fills 36 bytes. With stride 0 the counts are already
    // bytes, so 32 fills 32 bytes and an index count of 8 means four 16-bit indices.
    const size_t vertexBytes = value[1] != 0 ? size_t(output->vertexCount) * value[1] : output->vertexCount;
    const size_t indices = value[1] != 0 ? output->indexCount : output->indexCount / 2;
    if (output->vertexPointer != nullptr)
        memset(output->vertexPointer, value[0], vertexBytes);
    if (output->indexPointer != nullptr)
    {
        for (size_t i = 0; i < indices; ++i)
            output->indexPointer[i] = static_cast<uint16_t>(i);
    }
}

class GeometryJobsTest : public ::testing::Test
{
protected:
    size_t Count(CallKind kind) const { return m_Device.CountCalls(kind); }

    // Members are initialised in the order they are declared, so this makes the memory manager
    // start before the queue and the device are built.
    bool m_MemoryStarted = (EnsureMemoryManagerStarted(), true);
    // Outlives the device, which waits for its jobs when it goes.
    ScopedJobQueue m_Queue{4};
    RecordingGfxDevice m_Device;
};
}

TEST(ChunkJobLayoutTest, BlocksStartAtMultiplesOfTheirOwnStride)
{
    GfxChunkJobRequest requests[2];
    // The first block takes 3 * 12 = 36 bytes and the second 3 * 8 = 24. The strides differ so
    // that the second block cannot simply follow the first.
    requests[0].vertexStride = 12;
    requests[0].vertexCount = 3;
    requests[0].indexCount = 6;
    requests[1].vertexStride = 8;
    requests[1].vertexCount = 3;
    requests[1].indexCount = 3;
    uint64_t offsets[2];
    GfxChunkJobLayout layout;
    ASSERT_TRUE(LayoutChunkJobs(requests, 2, offsets, layout));
    // 24 is the smallest stride that is a multiple of both 12 and 8.
    EXPECT_EQ(layout.chunkStride, 24u);
    EXPECT_EQ(offsets[0], 0u);
    EXPECT_EQ(offsets[1], 40u) << "36 bytes rounded up to a multiple of 8";
    // The second block ends at 40 + 24 = 64; the total is not rounded up to the chunk's stride.
    EXPECT_EQ(layout.totalBytes, 64u);
    // Two strides of 24 cover just 48 of the 64 bytes, so a third is needed. Indices have no such
    // rounding and simply add up, 6 + 3.
    EXPECT_EQ(layout.chunkVertices, 3u);
    EXPECT_EQ(layout.chunkIndices, 9u);
}

TEST_F(GeometryJobsTest, BufferJobsWriteIntoMappedRangesThatAreUnmappedWhenWaitedFor)
{
    GfxBuffer* vertices = m_Device.CreateVertexBuffer();
    GfxBuffer* indices = m_Device.CreateIndexBuffer();
    // The buffers need their sizes before ranges of them can be mapped: 64 bytes for two vertex
    // ranges of 32, and 16 for the indices.
    m_Device.UpdateBuffer(vertices, 0, 1, 64, nullptr, 0);
    m_Device.UpdateBuffer(indices, 0, 1, 16, nullptr, 0);
    GfxJobOutput outputs[2];
    GfxBufferJobRequest requests[2];
    for (int i = 0; i < 2; ++i)
    {
        requests[i].jobId = m_Device.AllocateGfxJobId();
        requests[i].output = &outputs[i];
        // Only the first data byte is set. FillJob relies on the second being zero to take the
        // output's counts as bytes.
        requests[i].jobData[0] = static_cast<uint8_t>(0x10 + i);
        requests[i].vertexBuffer = vertices;
        requests[i].vertexOffset = 32u * i;
        requests[i].vertexBytes = 32;
    }
    // Just the second job has an index range, so three ranges are mapped in all: two for this job
    // and one for the first.
    requests[1].indexBuffer = indices;
    requests[1].indexBytes = 8;
    m_Device.ScheduleGfxJobs(&FillJob, requests, 2);
    // Cleared after scheduling, so the counts below are of calls made by the waits.
    m_Device.ClearCalls();
    m_Device.WaitForGfxJob(requests[1].jobId);
    EXPECT_EQ(Count(CallKind::kEndBufferWrite), 2u) << "the job's vertex and index ranges";
    m_Device.WaitForGfxJob(requests[1].jobId);
    EXPECT_EQ(Count(CallKind::kEndBufferWrite), 2u) << "an id already waited for does nothing";
    // The first job is still waiting with its one vertex range, which brings the count from 2 to
    // 3.
    m_Device.WaitForAllGfxJobs();
    EXPECT_EQ(Count(CallKind::kEndBufferWrite), 3u);
    const std::vector<uint8_t>& bytes = static_cast<RecordingGfxDevice::Buffer*>(vertices)->bytes;
    // Job 0 fills bytes 0 to 31 and job 1 bytes 32 to 63, so the two ends of the buffer belong to
    // different jobs.
    EXPECT_EQ(bytes[0], 0x10);
    EXPECT_EQ(bytes[63], 0x11);
    const std::vector<uint8_t>& indexBytes = static_cast<RecordingGfxDevice::Buffer*>(indices)->bytes;
    // The 8 index bytes hold the indices 0 to 3; byte 2 is the low byte of index 1 on a
    // little-endian host.
    EXPECT_EQ(indexBytes[2], 1);
    m_Device.DeleteBuffer(vertices);
    m_Device.DeleteBuffer(indices);
}

TEST_F(GeometryJobsTest, AJobWhoseBufferCannotBeMappedGetsNullPointersAndWritesNothing)
{
    GfxBuffer* vertices = m_Device.CreateVertexBuffer();
    m_Device.UpdateBuffer(vertices, 0, 1, 16, nullptr, 0);
    GfxJobOutput output;
    GfxBufferJobRequest request;
    request.jobId = m_Device.AllocateGfxJobId();
    request.output = &output;
    request.jobData[0] = 0x55;
    request.vertexBuffer = vertices;
    request.vertexBytes = 16;
    // Mapping happens while scheduling, so the failure needs to be on for that call alone.
    m_Device.SetBufferWritesFail(true);
    m_Device.ScheduleGfxJobs(&FillJob, &request, 1);
    m_Device.SetBufferWritesFail(false);
    m_Device.ClearCalls();
    m_Device.WaitForAllGfxJobs();
    EXPECT_EQ(output.vertexPointer, nullptr);
    // The count is filled in even though nothing was mapped, so a job must test the pointer and
    // not the count before it writes.
    EXPECT_EQ(output.vertexCount, 16u);
    EXPECT_EQ(Count(CallKind::kEndBufferWrite), 0u) << "nothing was mapped, nothing is unmapped";
    // The buffer keeps its zeros; a stray write by the job would show as 0x55.
    EXPECT_EQ(static_cast<RecordingGfxDevice::Buffer*>(vertices)->bytes, std::vector<uint8_t>(16, 0));
    m_Device.DeleteBuffer(vertices);
}

TEST_F(GeometryJobsTest, ChunkJobsShareOneChunkReleasedWithTheFirstJob)
{
    m_Device.SetDynamicVBOConfiguration(GenericDynamicVBO::kSharedBuffers, 0, 0);
    GfxJobOutput outputs[2];
    GfxChunkJobRequest requests[2];
    const uint32_t strides[2] = {12, 8};
    for (int i = 0; i < 2; ++i)
    {
        requests[i].jobId = m_Device.AllocateGfxJobId();
        requests[i].output = &outputs[i];
        requests[i].vertexStride = strides[i];
        requests[i].vertexCount = 3;
        requests[i].indexCount = 3;
        requests[i].jobData[0] = static_cast<uint8_t>(0x20 + i);
        // The stride goes in the second data byte as well, because FillJob sees just its output
        // and its data and needs the stride to turn vertices into bytes.
        requests[i].jobData[1] = static_cast<uint8_t>(strides[i]);
    }
    DynamicVBOChunkHandle chunk;
    m_Device.ScheduleGfxJobsWithDependency(&FillJob, requests, 2, kPrimitiveTriangles, &chunk);
    ASSERT_NE(outputs[0].vertexPointer, nullptr);
    // The first block is 36 bytes, rounded up to 40 for a stride of 8. The index pointers differ
    // by 3 elements, not bytes, as index blocks follow each other without a gap.
    EXPECT_EQ(static_cast<uint8_t*>(outputs[1].vertexPointer) - static_cast<uint8_t*>(outputs[0].vertexPointer), 40);
    EXPECT_EQ(outputs[1].indexPointer - outputs[0].indexPointer, 3);
    EXPECT_EQ(m_Device.GetGeometryJobs().GetSharedChunk().id, chunk.id);
    // Waiting for the second job first shows that the release hangs on the first request's id, not
    // on whichever wait comes first.
    m_Device.WaitForGfxJob(requests[1].jobId);
    EXPECT_TRUE(IsDynamicVBOChunkValid(*m_Device.GetDynamicVBO(), m_Device.GetGeometryJobs().GetSharedChunk()))
        << "the second request holds no counts";
    m_Device.WaitForGfxJob(requests[0].jobId);
    EXPECT_FALSE(IsDynamicVBOChunkValid(*m_Device.GetDynamicVBO(), m_Device.GetGeometryJobs().GetSharedChunk()))
        << "the chunk was released";
    const DynamicVBOChunkDesc* desc = m_Device.GetDynamicVBO()->GetChunkDesc(chunk, false);
    ASSERT_NE(desc, nullptr);
    // The description covers the whole chunk at the common stride of 24: 64 bytes round up to 3
    // vertices, while the 3 + 3 indices simply add up.
    EXPECT_EQ(desc->vertexCount, 3u);
    EXPECT_EQ(desc->indexCount, 6u);
    EXPECT_EQ(desc->vertexStride, 24u);
    const std::vector<uint8_t>& bytes = static_cast<RecordingGfxDevice::Buffer*>(desc->vertexBuffer)->bytes;
    // Job 0 ends at byte 35 and job 1 covers 40 to 63. Bytes 36 to 39 are the gap left by the
    // rounding and belong to neither.
    EXPECT_EQ(bytes[35], 0x20);
    EXPECT_EQ(bytes[40], 0x21);
    EXPECT_EQ(bytes[63], 0x21);
}

TEST_F(GeometryJobsTest, ChunkJobsWithoutChunkMemoryGetNullPointers)
{
    m_Device.SetBufferWritesFail(true);
    GfxJobOutput output;
    GfxChunkJobRequest request;
    request.jobId = m_Device.AllocateGfxJobId();
    request.output = &output;
    request.vertexStride = 16;
    request.vertexCount = 4;
    request.indexCount = 6;
    // The caller may pass null instead of a chunk handle when it has no use for the chunk.
    m_Device.ScheduleGfxJobsWithDependency(&FillJob, &request, 1, kPrimitiveTriangles, nullptr);
    m_Device.WaitForAllGfxJobs();
    m_Device.SetBufferWritesFail(false);
    EXPECT_EQ(output.vertexPointer, nullptr);
    EXPECT_EQ(output.indexPointer, nullptr);
    // As with buffer jobs, the requested count is reported although there is no memory for it.
    EXPECT_EQ(output.vertexCount, 4u);
}

namespace
{
// Atomic because the jobs may run on several workers at once.
std::atomic<int> gChunkJobRuns{0};
void CountingJob(GfxJobOutput*, const void*)
{
    ++gChunkJobRuns;
}
}

TEST_F(GeometryJobsTest, ChunkJobsWithoutAChunkDoNotRun)
{
    m_Device.SetBufferWritesFail(true);
    GfxJobOutput outputs[2];
    GfxChunkJobRequest requests[2];
    // Both requests share one id, so a single wait covers the pair.
    const uint32_t jobId = m_Device.AllocateGfxJobId();
    for (int i = 0; i < 2; ++i)
    {
        requests[i].jobId = jobId;
        requests[i].output = &outputs[i];
        requests[i].vertexStride = 24;
        requests[i].vertexCount = 4;
    }
    gChunkJobRuns = 0;
    m_Device.ScheduleGfxJobsWithDependency(&CountingJob, requests, 2, kPrimitiveQuads, nullptr);
    m_Device.WaitForGfxJob(jobId);
    m_Device.SetBufferWritesFail(false);
    // Unlike a buffer job whose mapping fails, a chunk job without a chunk is not called at all,
    // yet its output is still filled in, with null pointers and the requested count.
    EXPECT_EQ(gChunkJobRuns, 0);
    EXPECT_EQ(outputs[1].vertexPointer, nullptr);
    EXPECT_EQ(outputs[1].vertexCount, 4u);
    // With a chunk both run.
    const uint32_t second = m_Device.AllocateGfxJobId();
    // The first id has been waited for and a further wait on it would do nothing, so the second
    // round takes a new one.
    requests[0].jobId = requests[1].jobId = second;
    m_Device.ScheduleGfxJobsWithDependency(&CountingJob, requests, 2, kPrimitiveQuads, nullptr);
    m_Device.WaitForGfxJob(second);
    EXPECT_EQ(gChunkJobRuns, 2);
}

namespace
{
// Set before the jobs are scheduled and left alone while they run, so it needs no atomic, unlike
// the counter.
std::thread::id gTestThread;
std::atomic<int> gJobsOnTheTestThread{0};
void CountingThreadJob(GfxJobOutput* output, const void* data)
{
    if (std::this_thread::get_id() == gTestThread)
        ++gJobsOnTheTestThread;
    FillJob(output, data);
}
}

// Their callers wait at once, so a lone job, or jobs of few bytes together, run on the scheduling
// thread before the wait; the wait still releases the chunk they were given.
TEST_F(GeometryJobsTest, ALoneJobOrAFewBytesOfJobsAreWrittenBeforeTheWaitThatReleasesTheirChunk)
{
    m_Device.SetDynamicVBOConfiguration(GenericDynamicVBO::kSharedBuffers, 0, 0);
    // A lone job runs at once whatever its size, even with 4000 * 12 = 48000 vertex bytes. The
    // groups are small: 3 * 5 * 12 = 180 bytes and 2 * 680 * 12 = 16320 bytes of vertices.
    const struct
    {
        int jobs;
        uint32_t verticesEach;
    } cases[] = {{1, 3}, {1, 4000}, {3, 5}, {2, 680}};
    gTestThread = std::this_thread::get_id();
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.jobs << " jobs of " << test.verticesEach << " vertices");
        std::vector<GfxJobOutput> outputs(size_t(test.jobs));
        std::vector<GfxChunkJobRequest> requests(size_t(test.jobs));
        const uint32_t jobId = m_Device.AllocateGfxJobId();
        for (int i = 0; i < test.jobs; ++i)
        {
            requests[i].jobId = jobId;
            requests[i].output = &outputs[i];
            requests[i].vertexStride = 12;
            requests[i].vertexCount = test.verticesEach;
            requests[i].indexCount = 3;
            requests[i].jobData[0] = static_cast<uint8_t>(0x40 + i);
            requests[i].jobData[1] = 12;
        }
        gJobsOnTheTestThread = 0;
        DynamicVBOChunkHandle chunk;
        m_Device.ScheduleGfxJobsWithDependency(&CountingThreadJob, requests.data(), test.jobs, kPrimitiveTriangles,
                                               &chunk);
        // Compared before any wait, so a full count proves that the scheduling call itself ran the
        // jobs on this thread.
        EXPECT_EQ(gJobsOnTheTestThread.load(), test.jobs);
        for (int i = 0; i < test.jobs; ++i)
        {
            ASSERT_NE(outputs[i].vertexPointer, nullptr);
            // The last byte of the job's own block, already written although nobody has waited
            // yet.
            EXPECT_EQ(static_cast<uint8_t*>(outputs[i].vertexPointer)[test.verticesEach * 12 - 1], 0x40 + i);
        }
        EXPECT_TRUE(IsDynamicVBOChunkValid(*m_Device.GetDynamicVBO(), m_Device.GetGeometryJobs().GetSharedChunk()))
            << "held until the wait";
        m_Device.WaitForGfxJob(jobId);
        EXPECT_FALSE(IsDynamicVBOChunkValid(*m_Device.GetDynamicVBO(), m_Device.GetGeometryJobs().GetSharedChunk()));
        const DynamicVBOChunkDesc* desc = m_Device.GetDynamicVBO()->GetChunkDesc(chunk, false);
        ASSERT_NE(desc, nullptr);
        // The strides are equal, so no rounding is added: 3 jobs of 5 vertices give exactly 15
        // vertices and 9 indices.
        EXPECT_EQ(desc->vertexCount, uint32_t(test.jobs) * test.verticesEach);
        EXPECT_EQ(desc->indexCount, uint32_t(test.jobs) * 3u);
    }
}
