/*
 * Lends out vertex and index memory on the main thread and forwards the filled chunk to the real
 * dynamic buffer. While the client is serializing, GetChunk hands out staging blocks, ReleaseChunk
 * writes their contents to the stream and frees them, and DrawChunk queues a draw that names the
 * chunk by its handle; otherwise each of the three goes directly to the real buffer. The calls
 * must come in that order, with one chunk open at a time, because the stride and counts of the
 * last chunk are kept in members that DrawChunk falls back on.
 */
#include "Runtime/GraphicsDevice/Threaded/ThreadedDynamicVBO.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedVertexDeclarationCache.h"

#include <cstring>

namespace
{
// Both types are copied into the stream as raw bytes, and the handle has to fill the 24-byte array
// of the records exactly. A new field must stop the build here before it shifts what the reader
// sees.
static_assert(sizeof(DynamicVBODrawParams) == 20);
static_assert(sizeof(DynamicVBOChunkHandle) == 24);

// The handle as it travels: its id and frame tag, without the main thread's staging pointers.
void CopyHandleWithoutPointers(const DynamicVBOChunkHandle& handle, uint8_t (&destination)[24])
{
    DynamicVBOChunkHandle copy = handle;
    copy.vertexPointer = nullptr;
    copy.indexPointer = nullptr;
    memcpy(destination, &copy, sizeof(copy));
}
}

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client) : m_Client(client) {}

ThreadedDynamicVBO::~ThreadedDynamicVBO()
{
    FreeStaging();
}

DynamicVBO* ThreadedDynamicVBO::GetRealBuffer() const
{
    GfxDevice* real = m_Client.GetRealDevice();
    return real != nullptr ? real->GetDynamicVBO() : nullptr;
}

// Makes the block hold at least the given bytes. A block that is large enough is kept; otherwise
// it is freed before the new one is made, so its contents are lost. On failure the block is null
// and the capacity 0, and the two always change together, since ReleaseChunk trusts the capacity
// as its limit.
bool ThreadedDynamicVBO::ResizeStaging(uint8_t*& block, uint64_t& capacity, uint64_t bytes)
{
    if (bytes <= capacity && block != nullptr)
        return true;
    if (block != nullptr)
        KS_FREE(block, MemoryLabel::TempAlloc);
    block = nullptr;
    capacity = 0;
    KS_ERROR_RETURN_IF(bytes > CommandStreamBuffer::kMaxSize, false,
                       "A dynamic vertex buffer chunk of %llu bytes is larger than a command stream can carry",
                       static_cast<unsigned long long>(bytes));
    block = static_cast<uint8_t*>(KS_MALLOC_ALIGNED(bytes, 32, MemoryLabel::TempAlloc));
    capacity = block != nullptr ? bytes : 0;
    return block != nullptr;
}

void ThreadedDynamicVBO::FreeStaging()
{
    if (m_VertexStaging != nullptr)
        KS_FREE(m_VertexStaging, MemoryLabel::TempAlloc);
    if (m_IndexStaging != nullptr)
        KS_FREE(m_IndexStaging, MemoryLabel::TempAlloc);
    m_VertexStaging = m_IndexStaging = nullptr;
    m_VertexCapacity = m_IndexCapacity = 0;
}

bool ThreadedDynamicVBO::GetChunk(uint32_t vertexStride, uint32_t maxVertices, uint32_t maxIndices,
                                  int32_t primitiveType, DynamicVBOChunkHandle& handle)
{
    if (!m_Client.IsSerializing())
    {
        DynamicVBO* real = GetRealBuffer();
        return real != nullptr && real->GetChunk(vertexStride, maxVertices, maxIndices, primitiveType, handle);
    }
    // One staging block per kind: a second open chunk would take the memory the first one's writer
    // still holds.
    KS_ERROR_RETURN_IF(m_ChunkValid, false, "A dynamic vertex buffer chunk is still open; release it first");
    // Kept for later: ReleaseChunk turns vertex counts into bytes with the stride, and the upload
    // record carries both values.
    m_Stride = vertexStride;
    m_RenderMode = primitiveType;
    // The base gives the handle its chunk id and frame tag (it has no chunk records, so it answers
    // false): the real buffer files the chunk under the same id.
    DynamicVBO::GetChunk(vertexStride, 0, 0, primitiveType, handle);
    handle.vertexPointer = nullptr;
    handle.indexPointer = nullptr;
    bool ok = true;
    if (maxVertices != 0)
    {
        // Widened before multiplying: 100,000,000 vertices of 64 bytes are 6,400,000,000 bytes,
        // which would wrap in 32 bits and pass the size limit as a much smaller block.
        ok = ResizeStaging(m_VertexStaging, m_VertexCapacity, uint64_t(vertexStride) * maxVertices);
        handle.vertexPointer = ok ? m_VertexStaging : nullptr;
    }
    // Remembered so that ReleaseChunk can tell a chunk without indices from an indexed one that
    // ended up with none.
    m_IndicesRequested = maxIndices != 0;
    if (ok && maxIndices != 0)
    {
        ok = ResizeStaging(m_IndexStaging, m_IndexCapacity, uint64_t(maxIndices) * sizeof(uint16_t));
        handle.indexPointer = ok ? reinterpret_cast<uint16_t*>(m_IndexStaging) : nullptr;
    }
    // Stays false when either block could not be made, so the caller may try again without a
    // release. A vertex block left over from such an attempt is reused or replaced by the next
    // GetChunk.
    m_ChunkValid = ok;
    return ok;
}

void ThreadedDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_Client.IsSerializing())
    {
        if (DynamicVBO* real = GetRealBuffer())
            real->ReleaseChunk(handle, vertexCount, indexCount);
        return;
    }
    // Saved before the member is cleared, as the upload below depends on it. From here on the
    // chunk counts as closed, whether or not anything is sent.
    const bool chunkValid = m_ChunkValid;
    // DrawChunk uses these counts when it is given no ranges of its own.
    m_LastVertexCount = vertexCount;
    m_LastIndexCount = indexCount;
    m_ChunkValid = false;
    // No more than the staging blocks hold travels.
    const bool fits = uint64_t(vertexCount) * m_Stride <= m_VertexCapacity &&
                      uint64_t(indexCount) * sizeof(uint16_t) <= m_IndexCapacity;
    // With a stride of 32 and a block of 3200 bytes, 100 vertices fit; 101 would need 3232 bytes
    // and read past the block, so the whole chunk is left out.
    if (!fits)
        ErrorStringF("Dynamic vertex buffer chunk released with %u vertices and %u indices, more than it was given",
                     vertexCount, indexCount);
    // An indexed chunk released with no indices has nothing to draw and is not sent, while one
    // that never asked for indices needs only vertices.
    if (chunkValid && fits && vertexCount != 0 && (indexCount != 0 || !m_IndicesRequested))
    {
        GfxDynamicVBOUploadRecord record = {m_Stride, vertexCount, indexCount, m_RenderMode, {}};
        CopyHandleWithoutPointers(handle, record.chunk);
        GfxCommandWriter writer(m_Client.GetCommandStream());
        writer.WriteCommand<kGfxCmd_DynamicVBOChunkUpload>();
        writer.WriteAligned(&record, sizeof(record));
        // Vertices first, then indices. The second block is written only for a nonzero indexCount,
        // which the reader knows from the record already sent. Staging is freed right after
        // Submit, so the stream must be done with these pointers by then.
        writer.WriteStreamedData(m_VertexStaging, uint64_t(vertexCount) * m_Stride);
        if (indexCount != 0)
            writer.WriteStreamedData(m_IndexStaging, uint64_t(indexCount) * sizeof(uint16_t));
        writer.Submit();
    }
    // Staging memory is held only while a chunk is open.
    FreeStaging();
    m_IndicesRequested = false;
}

void ThreadedDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const ShaderChannelAssignments& assignments,
                                   uint32_t availableChannels, VertexDeclaration* declaration,
                                   const DynamicVBODrawParams* params, int32_t paramCount)
{
    if (!m_Client.IsSerializing())
    {
        if (DynamicVBO* real = GetRealBuffer())
            real->DrawChunk(handle, assignments, availableChannels, GetRealDeclaration(declaration), params,
                            paramCount);
        return;
    }
    // Comes before the draw command is written, so that anything it adds to the stream lies ahead
    // of the draw.
    m_Client.BeforeDrawCall();
    const bool given = params != nullptr && paramCount > 0;
    // Stands for the entire last chunk when the caller gives no ranges. It serves only the test
    // for an empty draw and is not sent: a rangeCount of 0 in the record tells the reader that no
    // ranges follow.
    const DynamicVBODrawParams whole = {m_Stride, 0, m_LastVertexCount, 0, m_LastIndexCount};
    const DynamicVBODrawParams& first = given ? params[0] : whole;
    if (first.vertexCount == 0)
        return;
    GfxDynamicVBODrawRecord record = {};
    memcpy(record.assignments, &assignments, sizeof(record.assignments));
    record.availableChannels = availableChannels;
    // The client's declaration travels as it is, unlike on the direct path above, where it is
    // exchanged for the real one first.
    record.declaration = declaration;
    CopyHandleWithoutPointers(handle, record.chunk);
    record.rangeCount = given ? static_cast<uint32_t>(paramCount) : 0;
    GfxCommandWriter writer(m_Client.GetCommandStream());
    writer.WriteCommand<kGfxCmd_DynamicVBOChunkDraw>();
    writer.WriteAligned(&record, sizeof(record));
    // The ranges follow the record back to back, 20 bytes each, so three of them take 60 bytes;
    // the reader gets their number from rangeCount.
    if (given)
        writer.WriteInPlace(params, static_cast<uint32_t>(paramCount) * sizeof(DynamicVBODrawParams));
    writer.Submit();
}

// An open chunk is not closed here either: m_ChunkValid and the staging blocks outlast the frame
// end until ReleaseChunk.
void ThreadedDynamicVBO::EndFrame(uint16_t)
{
    // The base's frame end restarts the ids of the real buffer on the render thread; the ids of
    // this buffer restart with the main thread's frame.
}
