/*
 * Merges meshes into one chunk of the dynamic vertex buffer and draws them with a single call, and
 * passes geometry job requests on to m_GeometryJobs. A batch runs through BeginDynamicBatching, a
 * DynamicBatchMesh call per mesh, then EndDynamicBatching, all sharing the state behind
 * m_DynamicBatch. The first reserves the chunk, the mesh calls append indices and transformed
 * vertices at moving write pointers, and the last releases the chunk, draws it and updates the
 * frame counters. When no chunk could be had, the active flag stays false and the later calls do
 * nothing.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/MonotonicClock.h"
#include "Runtime/GraphicsDevice/Batching/BatchGeometry.h"
#include "Runtime/GraphicsDevice/DynamicBatchState.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include <algorithm>

uint32_t GetDynamicBatchPrimitiveCount(int32_t primitiveType, uint64_t indexCount)
{
    uint64_t primitives = 0;
    switch (primitiveType)
    {
    // Quads count as triangles because the batch has already rewritten their indices: two quads
    // arrive as 8 indices, are stored as 12 and count as 4 primitives.
    case kPrimitiveTriangles:
    case kPrimitiveQuads: primitives = indexCount / 3; break;
    // A strip of 5 indices gives 3 triangles. The test keeps the unsigned subtraction from
    // wrapping on 0 or 1 indices.
    case kPrimitiveTriangleStrip: primitives = indexCount >= 2 ? indexCount - 2 : 0; break;
    case kPrimitiveLines: primitives = indexCount / 2; break;
    case kPrimitiveLineStrip: primitives = indexCount >= 1 ? indexCount - 1 : 0; break;
    case kPrimitivePoints: primitives = indexCount; break;
    default: break;
    }
    // Capped so that the later cast to a signed frame counter cannot turn negative.
    return static_cast<uint32_t>(std::min<uint64_t>(primitives, INT32_MAX));
}

uint32_t GfxDevice::AllocateGfxJobId()
{
    return m_GeometryJobs->AllocateJobId();
}

void GfxDevice::ScheduleGfxJobs(GfxJobFunction function, const GfxBufferJobRequest* requests, int32_t count)
{
    m_GeometryJobs->Schedule(*this, function, requests, count);
}

void GfxDevice::ScheduleGfxJobsWithDependency(GfxJobFunction function, const GfxChunkJobRequest* requests,
                                              int32_t count, int32_t primitiveType, DynamicVBOChunkHandle* chunk)
{
    m_GeometryJobs->ScheduleWithDependency(*this, function, requests, count, primitiveType, chunk);
}

void GfxDevice::WaitForGfxJob(uint32_t jobId)
{
    m_GeometryJobs->Wait(*this, jobId);
}

bool GfxDevice::FreeGfxJobId(uint32_t jobId)
{
    return m_GeometryJobs->FreeJobId(jobId);
}

void GfxDevice::FreeAllGfxJobIds()
{
    m_GeometryJobs->FreeAllJobIds();
}

void GfxDevice::WaitForGfxJobAtIndex(uint32_t jobIndex)
{
    m_GeometryJobs->WaitForIndex(*this, jobIndex);
}

void GfxDevice::WaitForAllGfxJobs()
{
    m_GeometryJobs->WaitAll(*this);
}

bool GfxDevice::IsDynamicBatchActive() const
{
    return m_DynamicBatch->active;
}

bool GfxDevice::BeginDynamicBatching(const ShaderChannelAssignments& assignments, uint32_t availableChannels,
                                     uint32_t vertexStride, VertexDeclaration* declaration, uint32_t maxVertices,
                                     uint32_t maxIndices, int32_t primitiveType)
{
    DynamicBatchState& batch = *m_DynamicBatch;
    batch.startTicks = GetMonotonicTimeTicks();
    batch.assignments = assignments;
    batch.availableChannels = availableChannels;
    batch.vertexStride = vertexStride;
    batch.declaration = declaration;
    batch.maxVertices = maxVertices;
    batch.primitiveType = primitiveType;
    // Each quad of 4 indices needs 6 as two triangles, and an incomplete quad is dropped: 10
    // indices hold 2 quads, so the capacity is 12. The sum is done in 64 bits because the result
    // can exceed 32 bits, which is checked before the chunk is requested.
    batch.indexCapacity = primitiveType == kPrimitiveQuads ? uint64_t(maxIndices) / 4 * 6 : maxIndices;
    batch.verticesWritten = 0;
    batch.indicesWritten = 0;
    batch.meshesBatched = 0;
    batch.chunk.Reset();
    // Stays false unless GetChunk succeeds, so a caller that ignores the return value can still
    // make the mesh and end calls without effect.
    batch.active = false;
    DynamicVBO* buffer = GetDynamicVBO();
    if (buffer != nullptr && batch.indexCapacity <= UINT32_MAX)
    {
        // The batch turns quads into triangles itself.
        const int32_t chunkType = primitiveType == kPrimitiveQuads ? kPrimitiveTriangles : primitiveType;
        batch.active = buffer->GetChunk(vertexStride, maxVertices, static_cast<uint32_t>(batch.indexCapacity),
                                        chunkType, batch.chunk);
    }
    batch.vertexPointer = static_cast<uint8_t*>(batch.chunk.vertexPointer);
    batch.indexPointer = batch.chunk.indexPointer;
    return batch.active;
}

void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                 uint32_t transformFlags)
{
    DynamicBatchState& batch = *m_DynamicBatch;
    if (!batch.active)
        return;
    const bool quads = batch.primitiveType == kPrimitiveQuads;
    const bool strip = batch.primitiveType == kPrimitiveTriangleStrip;
    // A strip may add two joining indices and repeat its last one.
    const uint64_t indicesNeeded = quads ? uint64_t(indexCount) / 4 * 6 : uint64_t(indexCount) + (strip ? 3 : 0);
    // Both checks come before the first write, so a refused mesh leaves the pointers and counts as
    // they were and the batch can go on with the next mesh.
    KS_ERROR_RETURN_IF(batch.verticesWritten + vertexCount > batch.maxVertices ||
                           batch.indicesWritten + indicesNeeded > batch.indexCapacity ||
                           (indexCount != 0 && batch.indexPointer == nullptr),
                       , "Dynamic batch has no room for a mesh of %u vertices and %u indices", vertexCount, indexCount);
    // The sum is widened to 64 bits so that a large firstVertex cannot wrap around and pass the
    // range test.
    KS_ERROR_RETURN_IF(vertexCount != 0 && (!CanAppendBatchVertices(vertices, batch.availableChannels) ||
                                            uint64_t(firstVertex) + vertexCount > vertices.GetVertexCount()),
                       , "Dynamic batch cannot read the vertices of a mesh");
    // Position in the chunk where this mesh's vertices will start. It has to be read before
    // verticesWritten is advanced below.
    const uint32_t baseVertex = static_cast<uint32_t>(batch.verticesWritten);
    size_t written = 0;
    if (quads)
    {
        const uint32_t quadCount = indexCount / 4;
        // Fewer than 4 indices give no quads, so the size is raised to at least one byte to avoid
        // a zero-sized request.
        auto* triangles = static_cast<uint16_t*>(
            KS_MALLOC(std::max<size_t>(1, size_t(quadCount) * 6 * sizeof(uint16_t)), MemoryLabel::TempAlloc));
        for (uint32_t quad = 0; quad < quadCount; ++quad)
        {
            const uint16_t* q = indices + 4 * quad;
            // Splits the quad along the diagonal from corner 0 to corner 2, keeping the winding:
            // 4, 5, 6, 7 becomes 4, 5, 6 and 4, 6, 7.
            const uint16_t corners[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
            std::copy(corners, corners + 6, triangles + 6 * quad);
        }
        // The expanded quads are a plain triangle list, so the strip argument is false.
        written = AppendBatchIndices(batch.indexPointer, triangles, size_t(quadCount) * 6, baseVertex, firstVertex,
                                     batch.indicesWritten, false);
        KS_FREE(triangles, MemoryLabel::TempAlloc);
    }
    else if (indexCount != 0)
        written = AppendBatchIndices(batch.indexPointer, indices, indexCount, baseVertex, firstVertex,
                                     batch.indicesWritten, strip);
    const size_t transformed = AppendBatchVertices(batch.vertexPointer, matrix, vertices, firstVertex, vertexCount,
                                                   batch.availableChannels, transformFlags);
    // The vertex pointer counts bytes and so moves by the stride, while the index pointer moves by
    // elements. Both advance by what the append calls report, since a strip may write more indices
    // than the mesh supplied.
    batch.vertexPointer += batch.vertexStride * transformed;
    batch.indexPointer += written;
    batch.verticesWritten += transformed;
    batch.indicesWritten += written;
    ++batch.meshesBatched;
}

void GfxDevice::EndDynamicBatching(uint32_t transformType)
{
    DynamicBatchState& batch = *m_DynamicBatch;
    if (!batch.active)
        return;
    DynamicVBO* buffer = GetDynamicVBO();
    // The chunk is handed back with the counts really written, which may be below the reserved
    // maximum, and this must come before it is drawn.
    buffer->ReleaseChunk(batch.chunk, static_cast<uint32_t>(batch.verticesWritten),
                         static_cast<uint32_t>(batch.indicesWritten));
    // The vertices were already transformed by their own mesh matrices while being appended; any
    // other world matrix here would transform them a second time.
    Matrix4x4f identity;
    identity.SetIdentity();
    SetWorldMatrixAndType(identity, transformType);
    buffer->DrawChunk(batch.chunk, batch.assignments, batch.availableChannels, batch.declaration, nullptr, 0);
    batch.chunk.Reset();
    const uint32_t primitives = GetDynamicBatchPrimitiveCount(batch.primitiveType, batch.indicesWritten);
    GfxFrameCounters& counters = GetFrameStats().counters;
    // Covers the whole span since BeginDynamicBatching, including the caller's work between meshes
    // and the draw itself.
    counters.dynamicBatchingTicks += GetMonotonicTimeTicks() - batch.startTicks;
    counters.dynamicBatching[0] += 1;
    counters.dynamicBatching[1] += static_cast<int32_t>(std::min<uint64_t>(batch.meshesBatched, INT32_MAX));
    counters.dynamicBatching[2] += static_cast<int32_t>(primitives);
    counters.dynamicBatching[3] += static_cast<int32_t>(std::min<uint64_t>(batch.verticesWritten, INT32_MAX));
    // A repeated end call now returns early instead of drawing and counting the batch again.
    batch.active = false;
}
