/*
 * Schedules 64 chunk jobs on a queue of four and checks that they fill neighbouring parts of one
 * shared vertex and index chunk without touching each other's. A job gets its number through its
 * request's data and writes it over its whole part, so a byte read back tells which job wrote it.
 * The buffers are read only after the wait for all jobs, since before that the writes may still be
 * under way.
 */
#include "Runtime/GraphicsDevice/GeometryJobs.h"

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;

namespace
{
// Writes the job's number into every vertex byte and its vertex numbers as indices.
void NumberJob(GfxJobOutput* output, const void* data)
{
    uint8_t number;
    // The number is the first byte of the request's jobData. The 12 used below is the stride set
    // in the requests, and the two must change together or the fill would miss or overrun the
    // job's part.
    memcpy(&number, data, 1);
    if (output->vertexPointer != nullptr)
        memset(output->vertexPointer, number, size_t(output->vertexCount) * 12);
    if (output->indexPointer != nullptr)
    {
        for (uint32_t i = 0; i < output->indexCount; ++i)
            output->indexPointer[i] = static_cast<uint16_t>(number);
    }
}
}

TEST(GeometryJobsConcurrencyTest, SixtyFourJobsFillTheirPartsOfOneSharedChunk)
{
    EnsureMemoryManagerStarted();
    // Declared before the device so that it is destroyed after it, and the workers are still there
    // while the device goes.
    ScopedJobQueue queue(4);
    RecordingGfxDevice device;
    device.SetDynamicVBOConfiguration(GenericDynamicVBO::kSharedBuffers, 0, 0);
    constexpr int kJobs = 64;
    // Enough bytes together that the jobs go to the workers.
    constexpr uint32_t kVertices = 40;
    constexpr uint32_t kIndices = 3;
    // Sized once and never grown: the requests keep the addresses of these elements, which a
    // reallocation would leave dangling.
    std::vector<GfxJobOutput> outputs(kJobs);
    std::vector<GfxChunkJobRequest> requests(kJobs);
    for (int i = 0; i < kJobs; ++i)
    {
        requests[i].jobId = device.AllocateGfxJobId();
        requests[i].output = &outputs[i];
        requests[i].vertexStride = 12;
        requests[i].vertexCount = kVertices;
        requests[i].indexCount = kIndices;
        // Numbers run from 1 to 64, so a part left at zero cannot pass for a written one.
        requests[i].jobData[0] = static_cast<uint8_t>(i + 1);
    }
    DynamicVBOChunkHandle chunk;
    // The deadline covers both scheduling and waiting, as a job that never finishes would block in
    // the wait.
    RunWithDeadline(30.0, "64 geometry jobs", [&] {
        device.ScheduleGfxJobsWithDependency(&NumberJob, requests.data(), kJobs, kPrimitiveTriangles, &chunk);
        device.WaitForAllGfxJobs();
    });
    const DynamicVBOChunkDesc* desc = device.GetDynamicVBO()->GetChunkDesc(chunk, false);
    ASSERT_NE(desc, nullptr);
    ASSERT_EQ(desc->vertexCount, kJobs * kVertices);
    ASSERT_EQ(desc->indexCount, kJobs * kIndices);
    const std::vector<uint8_t>& vertexBytes = static_cast<RecordingGfxDevice::Buffer*>(desc->vertexBuffer)->bytes;
    const std::vector<uint8_t>& indexBytes = static_cast<RecordingGfxDevice::Buffer*>(desc->indexBuffer)->bytes;
    for (int i = 0; i < kJobs; ++i)
    {
        SCOPED_TRACE(i);
        // The first and last bytes of a part are where an overrun by a neighbour shows. For i = 5
        // the part is bytes 2400 to 2879 of the chunk, and both ends must be 6.
        EXPECT_EQ(vertexBytes[desc->vertexOffset + size_t(i) * kVertices * 12], i + 1);
        EXPECT_EQ(vertexBytes[desc->vertexOffset + size_t(i + 1) * kVertices * 12 - 1], i + 1);
        uint16_t index;
        // Looks at the last of the job's three indices; for i = 5 that is index 17, at byte 34.
        // The copy avoids reading a 16-bit value through a byte pointer.
        memcpy(&index, indexBytes.data() + desc->indexOffset + (size_t(i) * kIndices + 2) * 2, sizeof(index));
        EXPECT_EQ(index, i + 1);
    }
}
