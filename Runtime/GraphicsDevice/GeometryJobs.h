#pragma once

#include "Runtime/CoreServices/Containers/HandleAllocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxBuffer;
class GfxDevice;

// Where a geometry job writes: null pointers when the device had no memory for it (the job must
// then write nothing), with the byte or element counts it was given.
struct GfxJobOutput
{
    void* vertexPointer = nullptr;
    uint16_t* indexPointer = nullptr;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
};

constexpr int kGfxJobDataBytes = 32;

// A job writing into ranges of two device buffers the device maps for it.
struct GfxBufferJobRequest
{
    uint32_t jobId = 0;
    GfxJobOutput* output = nullptr;
    uint8_t jobData[kGfxJobDataBytes] = {};
    GfxBuffer* vertexBuffer = nullptr;
    uint32_t vertexOffset = 0;
    uint32_t vertexBytes = 0;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t indexOffset = 0;
    uint32_t indexBytes = 0;
};

// A job writing its vertices and indices into its part of one shared dynamic-buffer chunk.
struct GfxChunkJobRequest
{
    uint32_t jobId = 0;
    GfxJobOutput* output = nullptr;
    uint32_t vertexStride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint8_t jobData[kGfxJobDataBytes] = {};
};

// Where each request of a chunk job group goes in the shared chunk.
struct GfxChunkJobLayout
{
    uint32_t chunkStride = 0;
    uint32_t chunkVertices = 0;
    uint32_t chunkIndices = 0;
    uint64_t totalBytes = 0;
};
// Lays the requests out one after another, each block starting at a multiple of its own stride,
// in a chunk whose stride is the least common multiple of theirs; the offsets go to blockOffsets.
// False when the totals do not fit a chunk.
bool LayoutChunkJobs(const GfxChunkJobRequest* requests, int32_t count, uint64_t* blockOffsets,
                     GfxChunkJobLayout& layout);

// The geometry jobs of a device in flight: the mapped buffers or chunk counts to release when
// each is waited for, by job id (the id's index is the record's). Used on the device's thread.
class GeometryJobTable
{
public:
    GeometryJobTable();
    ~GeometryJobTable();
    GeometryJobTable(const GeometryJobTable&) = delete;
    GeometryJobTable& operator=(const GeometryJobTable&) = delete;

    // A new job id for a request.
    uint32_t AllocateJobId() { return m_Ids.Allocate(); }

    void Schedule(GfxDevice& device, GfxJobFunction function, const GfxBufferJobRequest* requests, int32_t count);
    void ScheduleWithDependency(GfxDevice& device, GfxJobFunction function, const GfxChunkJobRequest* requests,
                                int32_t count, int32_t primitiveType, DynamicVBOChunkHandle* chunk);
    // Nothing for an id the table does not know (already waited for, or never given).
    void Wait(GfxDevice& device, uint32_t jobId);
    void WaitAll(GfxDevice& device);
    // Gives a job id back; false when the table does not know it.
    bool FreeJobId(uint32_t jobId);
    void FreeAllJobIds() { m_Ids.FreeAll(); }
    // The wait for the job recorded at the id's index, whichever table gave the id: a device
    // client hands out the ids of the jobs its real device runs.
    void WaitForIndex(GfxDevice& device, uint32_t jobIndex);

    const DynamicVBOChunkHandle& GetSharedChunk() const { return m_SharedChunk; }

    struct JobArguments;

private:
    struct Record
    {
        GfxBuffer* vertexBuffer;
        GfxBuffer* indexBuffer;
        uint32_t vertexBytes;
        uint32_t indexBytes;
        JobFence fence;
        uint32_t chunkVertices;
        uint32_t chunkIndices;
        // The arguments of the jobs this record's fence waits for; freed with the wait.
        JobArguments* arguments;
    };

    Record& RecordFor(uint32_t jobId);
    void WaitForRecord(GfxDevice& device, Record& record);

    dynamic_array<Record> m_Records;
    HandleAllocator m_Ids;
    DynamicVBOChunkHandle m_SharedChunk;
};
