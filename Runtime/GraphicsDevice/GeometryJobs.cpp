/*
 * Runs geometry-writing jobs on memory mapped from the device and finishes that memory once they
 * are done. Schedule gives each request its own buffers, record and fence; ScheduleWithDependency
 * lays all requests out in one dynamic chunk, owned by the first request's record. A wait then
 * syncs the fence, ends the buffer writes or releases the chunk, and frees the job arguments, in
 * that order, because running jobs use both. Records are found by the index part of a job id, and
 * the table remembers a single shared chunk, so one chunk batch must be waited for before the next
 * is scheduled.
 */
#include "Runtime/GraphicsDevice/GeometryJobs.h"

#include "Runtime/CoreServices/Jobs/JobBatchDispatcher.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <cstring>
#include <numeric>

// What one job runs with: the function, its output record and a copy of its data.
struct GeometryJobTable::JobArguments
{
    GfxJobFunction function;
    // Points at the caller's record, which is not copied and so has to outlive the job.
    GfxJobOutput* output;
    uint8_t data[kGfxJobDataBytes];
};

namespace
{
constexpr size_t kReservedRecords = 128;
// At 8 bytes an offset this takes 992 bytes of stack; larger batches use a temporary heap array.
constexpr int32_t kStackLayoutRequests = 124;
// About the vertex bytes a job writes in the time a worker takes to wake and sleep again.
constexpr uint64_t kChunkBytesWrittenHere = 16 * 1024;

void RunGeometryJob(void* userData)
{
    const auto* arguments = static_cast<const GeometryJobTable::JobArguments*>(userData);
    arguments->function(arguments->output, arguments->data);
}

// Returns raw storage for count consecutive entries, which the caller must fill. A batch is one
// block, freed through its first entry.
GeometryJobTable::JobArguments* AllocateArguments(int32_t count)
{
    return static_cast<GeometryJobTable::JobArguments*>(
        KS_MALLOC(sizeof(GeometryJobTable::JobArguments) * static_cast<size_t>(count), MemoryLabel::TempJobAlloc));
}
}

// Places the blocks one after another, each at a multiple of its own stride, and describes the
// whole as one chunk whose stride is the least common multiple. Five vertices of 12 bytes and
// three of 16 give a stride of 48: the first block ends at 60, the second starts at 64 and ends at
// 112, and 112 bytes round up to 3 chunk vertices. A chunk that starts on a multiple of 48 keeps
// both blocks aligned to their strides.
bool LayoutChunkJobs(const GfxChunkJobRequest* requests, int32_t count, uint64_t* blockOffsets,
                     GfxChunkJobLayout& layout)
{
    layout = GfxChunkJobLayout();
    uint64_t stride = 1;
    uint64_t indices = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // A block without vertices may have stride 0, which would turn the common multiple into 0
        // and the division below into a division by zero.
        if (requests[i].vertexStride != 0)
            stride = std::lcm(stride, uint64_t(requests[i].vertexStride));
        // Tested at every step: while the running value fits 32 bits, its multiple with another
        // 32-bit stride cannot overflow 64.
        if (stride > UINT32_MAX)
            return false;
        indices += requests[i].indexCount;
    }
    uint64_t bytes = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const uint32_t blockStride = requests[i].vertexStride;
        if (blockStride != 0)
            bytes = (bytes + blockStride - 1) / blockStride * blockStride;
        blockOffsets[i] = bytes;
        bytes += uint64_t(blockStride) * requests[i].vertexCount;
    }
    // Rounded up so that the last, partly used chunk vertex is still allocated. The layout is
    // filled in only after the range check, so a failure leaves it at its defaults.
    const uint64_t vertices = (bytes + stride - 1) / stride;
    if (vertices > UINT32_MAX || indices > UINT32_MAX)
        return false;
    layout.chunkStride = static_cast<uint32_t>(stride);
    layout.chunkVertices = static_cast<uint32_t>(vertices);
    layout.chunkIndices = static_cast<uint32_t>(indices);
    layout.totalBytes = bytes;
    return true;
}

GeometryJobTable::GeometryJobTable() : m_Records(MemoryLabel::GfxDevice), m_Ids(MemoryLabel::GfxDevice) {}

GeometryJobTable::~GeometryJobTable()
{
    // Jobs still running would write into freed memory: wait for their fences at least.
    for (Record& record : m_Records)
    {
        if (!record.fence.IsClear())
            SyncFence(record.fence);
        KS_FREE(record.arguments, MemoryLabel::TempJobAlloc);
    }
}

// Grows the table on demand, which may move every record: a reference from here is good only until
// the next call with a higher index. Only the index of the id counts, so an id that reuses a slot
// gets the same record.
GeometryJobTable::Record& GeometryJobTable::RecordFor(uint32_t jobId)
{
    const size_t index = HandleAllocator::GetIndex(jobId);
    if (index >= m_Records.size())
    {
        const size_t oldSize = m_Records.size();
        m_Records.resize_uninitialized(index + 1);
        // The resize leaves the new slots uninitialized, and waits walk all of them, so each one
        // is set to an idle state.
        for (size_t i = oldSize; i < m_Records.size(); ++i)
            m_Records[i] = Record{nullptr, nullptr, 0, 0, JobFence(), 0, 0, nullptr};
    }
    return m_Records[index];
}

void GeometryJobTable::Schedule(GfxDevice& device, GfxJobFunction function, const GfxBufferJobRequest* requests,
                                int32_t count)
{
    if (count <= 0)
        return;
    JobBatchDispatcher batch(kJobDeferred, JobBatchDispatcher::kThresholdNever);
    m_Records.reserve(kReservedRecords);
    for (int32_t i = 0; i < count; ++i)
    {
        const GfxBufferJobRequest& request = requests[i];
        Record& record = RecordFor(request.jobId);
        GfxJobOutput& output = *request.output;
        output = GfxJobOutput();
        if (request.vertexBuffer != nullptr)
        {
            output.vertexPointer =
                device.BeginBufferWrite(request.vertexBuffer, request.vertexOffset, request.vertexBytes);
            // The record notes only buffers that were really mapped, so the wait ends exactly the
            // writes that were begun.
            if (output.vertexPointer != nullptr)
            {
                record.vertexBuffer = request.vertexBuffer;
                record.vertexBytes = request.vertexBytes;
            }
        }
        // On this path both counts carry bytes, while the chunk path stores vertices and indices;
        // the job function has to suit the path that starts it.
        output.vertexCount = request.vertexBytes;
        if (request.indexBuffer != nullptr)
        {
            output.indexPointer = static_cast<uint16_t*>(
                device.BeginBufferWrite(request.indexBuffer, request.indexOffset, request.indexBytes));
            if (output.indexPointer != nullptr)
            {
                record.indexBuffer = request.indexBuffer;
                record.indexBytes = request.indexBytes;
            }
        }
        output.indexCount = request.indexBytes;
        JobArguments* arguments = AllocateArguments(1);
        *arguments = JobArguments{function, request.output, {}};
        // The data is copied, so the caller's jobData need not outlive this call.
        memcpy(arguments->data, request.jobData, kGfxJobDataBytes);
        KS_FREE(record.arguments, MemoryLabel::TempJobAlloc);
        record.arguments = arguments;
        batch.ScheduleJobDepends(record.fence, &RunGeometryJob, arguments, JobFence());
    }
    batch.Kick();
}

// The first request's record alone holds the fence, the chunk's size and the arguments of the
// entire batch. Waiting must therefore go through requests[0].jobId; the other ids lead to nothing
// scheduled here.
void GeometryJobTable::ScheduleWithDependency(GfxDevice& device, GfxJobFunction function,
                                              const GfxChunkJobRequest* requests, int32_t count, int32_t primitiveType,
                                              DynamicVBOChunkHandle* chunk)
{
    if (count <= 0)
        return;
    uint64_t stackOffsets[kStackLayoutRequests];
    dynamic_array<uint64_t> heapOffsets(MemoryLabel::TempAlloc);
    uint64_t* offsets = stackOffsets;
    if (count > kStackLayoutRequests)
    {
        heapOffsets.resize_uninitialized(static_cast<size_t>(count));
        offsets = heapOffsets.data();
    }
    m_Records.reserve(kReservedRecords);
    GfxChunkJobLayout layout;
    const bool fits = LayoutChunkJobs(requests, count, offsets, layout);
    DynamicVBOChunkHandle local;
    DynamicVBOChunkHandle& handle = chunk != nullptr ? *chunk : local;
    bool hasMemory = false;
    DynamicVBO* buffer = device.GetDynamicVBO();
    // A batch with neither vertices nor indices asks for no chunk and takes the path without
    // memory below.
    if (fits && buffer != nullptr && (layout.chunkVertices != 0 || layout.chunkIndices != 0))
        hasMemory =
            buffer->GetChunk(layout.chunkStride, layout.chunkVertices, layout.chunkIndices, primitiveType, handle);
    m_SharedChunk = handle;
    Record& first = RecordFor(requests[0].jobId);
    if (hasMemory)
    {
        // Counts other than zero are what later tells the wait that this record has a chunk to
        // release.
        first.chunkVertices = layout.chunkVertices;
        first.chunkIndices = layout.chunkIndices;
    }
    // Without chunk memory no job runs: each output keeps null pointers and its counts.
    if (!hasMemory)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            *requests[i].output = GfxJobOutput();
            requests[i].output->vertexCount = requests[i].vertexCount;
            requests[i].output->indexCount = requests[i].indexCount;
        }
        return;
    }
    JobArguments* arguments = AllocateArguments(count);
    dynamic_array<JobDescription> jobs(MemoryLabel::TempAlloc);
    jobs.resize_uninitialized(static_cast<size_t>(count));
    uint64_t indicesBefore = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const GfxChunkJobRequest& request = requests[i];
        GfxJobOutput& output = *request.output;
        output = GfxJobOutput();
        // A request without vertices gets a null pointer rather than the address of its
        // neighbour's block.
        if (request.vertexCount != 0 && handle.vertexPointer != nullptr)
            output.vertexPointer = static_cast<uint8_t*>(handle.vertexPointer) + offsets[i];
        // Indices are packed without padding: after requests of 6 and 9 indices, the third starts
        // at index 15.
        if (request.indexCount != 0 && handle.indexPointer != nullptr)
            output.indexPointer = handle.indexPointer + indicesBefore;
        output.vertexCount = request.vertexCount;
        output.indexCount = request.indexCount;
        indicesBefore += request.indexCount;
        arguments[i] = JobArguments{function, request.output, {}};
        memcpy(arguments[i].data, request.jobData, kGfxJobDataBytes);
        jobs[static_cast<size_t>(i)] = JobDescription{&RunGeometryJob, &arguments[i]};
    }
    // RecordFor may have moved the table while the outputs were filled; look the record up again.
    Record& owner = RecordFor(requests[0].jobId);
    KS_FREE(owner.arguments, MemoryLabel::TempJobAlloc);
    owner.arguments = arguments;
    // Every caller waits for its chunk at once: a lone job, or jobs that write less than a worker's
    // wake-up and this thread's sleep would cost, run here and the fence stays clear.
    if (count == 1 || layout.totalBytes <= kChunkBytesWrittenHere)
    {
        for (int32_t i = 0; i < count; ++i)
            RunGeometryJob(&arguments[i]);
        // The chunk stays mapped and the arguments allocated even though the jobs are done; the
        // wait on the first id still has to release them.
        return;
    }
    ScheduleDifferentJobsConcurrent(owner.fence, jobs.data(), count);
}

// Finishes a record in whichever way it was scheduled and leaves it idle, so a second call finds
// nothing to do. Directly mapped buffers take precedence over the chunk.
void GeometryJobTable::WaitForRecord(GfxDevice& device, Record& record)
{
    if (record.vertexBuffer != nullptr || record.indexBuffer != nullptr)
    {
        if (!record.fence.IsClear())
            SyncFence(record.fence);
        // Comes after the fence, since ending the write while a job still runs would take the
        // memory away from under it.
        if (record.vertexBuffer != nullptr)
            device.EndBufferWrite(record.vertexBuffer, record.vertexBytes);
        if (record.indexBuffer != nullptr)
            device.EndBufferWrite(record.indexBuffer, record.indexBytes);
        record.vertexBuffer = nullptr;
        record.indexBuffer = nullptr;
    }
    else if (record.chunkVertices != 0 || record.chunkIndices != 0)
    {
        if (!record.fence.IsClear())
            SyncFence(record.fence);
        DynamicVBO* buffer = device.GetDynamicVBO();
        if (buffer != nullptr && IsDynamicVBOChunkValid(*buffer, m_SharedChunk))
        {
            buffer->ReleaseChunk(m_SharedChunk, record.chunkVertices, record.chunkIndices);
            // Resetting the handle keeps the chunk from being released a second time by a later
            // wait.
            m_SharedChunk.Reset();
        }
    }
    // A job whose memory could not be mapped still ran: its arguments live until it has.
    if (!record.fence.IsClear())
        SyncFence(record.fence);
    record.chunkVertices = 0;
    record.chunkIndices = 0;
    // The arguments go last, when no job can read them any more.
    KS_FREE(record.arguments, MemoryLabel::TempJobAlloc);
    record.arguments = nullptr;
}

// A stale id, or one already waited for, fails the validity test and returns at once, so each id
// is waited for at most once.
void GeometryJobTable::Wait(GfxDevice& device, uint32_t jobId)
{
    if (FreeJobId(jobId))
        WaitForIndex(device, HandleAllocator::GetIndex(jobId));
}

void GeometryJobTable::WaitAll(GfxDevice& device)
{
    // Walks idle records too, which fall through without effect, and frees the ids only when all
    // the work is finished.
    for (Record& record : m_Records)
        WaitForRecord(device, record);
    FreeAllJobIds();
}

bool GeometryJobTable::FreeJobId(uint32_t jobId)
{
    if (!m_Ids.IsValid(jobId))
        return false;
    m_Ids.Free(jobId);
    return true;
}

void GeometryJobTable::WaitForIndex(GfxDevice& device, uint32_t jobIndex)
{
    // An index past the table belongs to an id that was given out but never scheduled, so there is
    // nothing to wait for.
    if (jobIndex < m_Records.size())
        WaitForRecord(device, m_Records[jobIndex]);
}
