/*
 * Replays commands on buffers, vertex declarations, skinning, dynamic batching, geometry jobs and
 * draws. Clients name their own wrapper objects; a create command stores the real object in the
 * wrapper, and later commands exchange the wrapper for it as they run, so creation has to come
 * earlier in the stream than use. ExecuteResourceCommand handles the short commands itself and
 * hands the longer ones to WriteBuffer, DrawBuffers, UploadDynamicVBOChunk and
 * DrawDynamicVBOChunk. A recognised command returns true even when its data is refused. Data used
 * in place has to be consumed before the reader is released.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GPUSkinning.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedGPUSkinPoseBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedVertexDeclarationCache.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

#include <cstring>

namespace
{
// Records carry the assignments as plain bytes. Copying them into a real object avoids a cast that
// would break alignment and aliasing rules. The copy takes sizeof(assignments) bytes, so the
// struct must not outgrow the array; the static_assert below holds it to 36.
ShaderChannelAssignments ToAssignments(const uint8_t (&bytes)[36])
{
    ShaderChannelAssignments assignments{};
    memcpy(static_cast<void*>(&assignments), bytes, sizeof(assignments));
    return assignments;
}

// Works like ToAssignments, for the 24 bytes of a chunk handle. The caller gets a handle of its
// own, separate from the record.
DynamicVBOChunkHandle ToChunkHandle(const uint8_t (&bytes)[24])
{
    DynamicVBOChunkHandle handle;
    memcpy(static_cast<void*>(&handle), bytes, sizeof(handle));
    return handle;
}

// A record's count of fixed-size entries that must fit in one piece of the stream.
bool CheckEntryCount(int64_t count, uint32_t entrySize, const char* what)
{
    // The sign is tested first, since a negative count would turn into a huge unsigned one. The
    // product is formed in 64 bits: 268435456 entries of 20 bytes count as 5368709120 bytes, where
    // 32 bits would wrap to 1073741824 and could pass. A count of zero is accepted.
    KS_ERROR_RETURN_IF(count < 0 || uint64_t(count) * entrySize > CommandStreamBuffer::kMaxSize, false,
                       "A command's list of %lld %s is refused", static_cast<long long>(count), what);
    return true;
}

// The byte copies above depend on these sizes, so a changed struct stops the build instead of
// reading past a record's array.
static_assert(sizeof(DynamicVBOChunkHandle) == 24 && sizeof(ShaderChannelAssignments) == 36);
static_assert(sizeof(DynamicVBODrawParams) == 20);
}

bool GfxDeviceWorker::ExecuteResourceCommand(uint32_t id, GfxCommandReader& reader)
{
    GfxDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmd_WaitForAllGfxJobs: device.WaitForAllGfxJobs(); return true;
    // Only the low 24 bits are used as the index: 0x05000012 waits for job 0x12.
    case kGfxCmd_WaitForGfxJob: device.WaitForGfxJobAtIndex(reader.ReadU32() & 0xFFFFFF); return true;
    case kGfxCmd_ScheduleGfxJobs:
    {
        const GfxJobFunction function = reinterpret_cast<GfxJobFunction>(reader.ReadAligned64());
        const int32_t count = reader.ReadI32();
        // Checked before the size is computed, so the cast to uint32_t below never sees a negative
        // count.
        if (!CheckEntryCount(count, sizeof(GfxBufferJobRequest), "job requests"))
            return true;
        const void* place = reader.ReadAligned(static_cast<uint32_t>(count) * sizeof(GfxBufferJobRequest));
        // The pointer must not be used after a failed read. The command is dropped, but true still
        // tells the caller that the id was recognised.
        if (reader.Failed())
            return true;
        // The requests need a copy of their own because their buffer pointers are about to be
        // replaced.
        dynamic_array<GfxBufferJobRequest> requests(MemoryLabel::TempJobAlloc);
        requests.resize_uninitialized(static_cast<size_t>(count));
        memcpy(static_cast<void*>(requests.data()), place, requests.size() * sizeof(GfxBufferJobRequest));
        // The requests name the client's wrappers; the real device needs the buffers behind them.
        for (GfxBufferJobRequest& request : requests)
        {
            request.vertexBuffer = GetRealBuffer(request.vertexBuffer);
            request.indexBuffer = GetRealBuffer(request.indexBuffer);
        }
        // Can come before the call because the requests now live in their own array. The variant
        // with a dependency below passes stream memory to the device and so releases afterwards.
        reader.Release();
        device.ScheduleGfxJobs(function, requests.data(), count);
        return true;
    }
    case kGfxCmd_ScheduleGfxJobsWithDependency:
    {
        const GfxJobFunction function = reinterpret_cast<GfxJobFunction>(reader.ReadAligned64());
        const int32_t count = reader.ReadI32();
        if (!CheckEntryCount(count, sizeof(GfxChunkJobRequest), "job requests"))
            return true;
        const void* requests = reader.ReadAligned(static_cast<uint32_t>(count) * sizeof(GfxChunkJobRequest));
        const int32_t primitiveType = reader.ReadI32();
        // The device call takes a pointer to the handle, so it is copied into a local first.
        DynamicVBOChunkHandle chunk = reader.ReadAlignedCopy<DynamicVBOChunkHandle>();
        if (reader.Failed())
            return true;
        device.ScheduleGfxJobsWithDependency(function, static_cast<const GfxChunkJobRequest*>(requests), count,
                                             primitiveType, &chunk);
        // The requests were used in place, so the reader is released only after the device call
        // has returned.
        reader.Release();
        return true;
    }
    case kGfxCmd_BeginDynamicBatching:
    {
        const GfxBeginDynamicBatchingRecord record = reader.ReadAlignedCopy<GfxBeginDynamicBatchingRecord>();
        device.BeginDynamicBatching(ToAssignments(record.assignments), record.availableChannels, record.vertexStride,
                                    GetRealDeclaration(record.declaration), static_cast<uint32_t>(record.maxVertices),
                                    static_cast<uint32_t>(record.maxIndices), record.primitiveType);
        return true;
    }
    case kGfxCmd_DynamicBatchMesh:
    {
        const GfxDynamicBatchMeshRecord record = reader.ReadAlignedCopy<GfxDynamicBatchMeshRecord>();
        Matrix4x4f matrix;
        memcpy(static_cast<void*>(&matrix), record.matrix, sizeof(record.matrix));
        // A record without vertices draws nothing, but its reader is released all the same.
        if (record.vertices != nullptr)
            device.DynamicBatchMesh(matrix, *record.vertices, record.firstVertex, record.vertexCount, record.indices,
                                    record.indexCount, record.transformFlags);
        reader.Release();
        return true;
    }
    case kGfxCmd_EndDynamicBatching:
        device.EndDynamicBatching(reader.ReadU32());
        reader.Release();
        return true;
    case kGfxCmd_AddBatchingStats:
    case kGfxCmd_AddBatchingStatsB:
    {
        // Both ids carry the same three integers. They are read into locals so that their order is
        // fixed; the id then selects the device call.
        const int32_t primitives = reader.ReadI32();
        const int32_t vertices = reader.ReadI32();
        const int32_t objects = reader.ReadI32();
        if (id == kGfxCmd_AddBatchingStats)
            device.AddBatchingStats(primitives, vertices, objects);
        else
            device.AddBatchingStatsB(primitives, vertices, objects);
        return true;
    }
    case kGfxCmd_AddSetPassCall: device.AddSetPassCall(); return true;
    case kGfxCmd_ReleaseSharedMeshData:
    case kGfxCmd_ReleaseSharedTextureData:
    case kGfxCmd_ReleaseAsyncCommandArg:
    {
        // Indexed by the distance from the first id, so the three ids have to stay consecutive and
        // in this order. kGfxCmd_ReleaseSharedTextureData is 1 past the first and gets
        // MemoryLabel::Texture.
        static constexpr MemoryLabel kLabels[] = {MemoryLabel::VertexData, MemoryLabel::Texture,
                                                  MemoryLabel::TempJobAlloc};
        if (ThreadSharedObject* shared = reader.ReadPointer<ThreadSharedObject>())
            shared->Release(kLabels[id - kGfxCmd_ReleaseSharedMeshData]);
        return true;
    }
    case kGfxCmd_CreateGPUSkinPoseBuffer:
        // The wrapper already exists on the client's side; this fills in the real buffer that
        // later skinning commands look up.
        reader.ReadPointer<ThreadedGPUSkinPoseBuffer>()->m_RealBuffer = device.CreateGPUSkinPoseBuffer();
        reader.Release();
        return true;
    case kGfxCmd_DeleteGPUSkinPoseBuffer:
    {
        ThreadedGPUSkinPoseBuffer* buffer = reader.ReadPointer<ThreadedGPUSkinPoseBuffer>();
        reader.Release();
        // The real buffer goes first, because the wrapper holds the pointer to it. If no real
        // buffer was ever stored, only the wrapper is freed.
        if (buffer->m_RealBuffer != nullptr)
            device.DeleteGPUSkinPoseBuffer(buffer->m_RealBuffer);
        KS_DELETE(buffer, MemoryLabel::GfxThread);
        return true;
    }
    case kGfxCmd_UpdateSkinPoseBuffer:
    {
        ThreadedGPUSkinPoseBuffer* buffer = reader.ReadPointer<ThreadedGPUSkinPoseBuffer>();
        const int32_t boneCount = reader.ReadI32();
        if (!CheckEntryCount(boneCount, sizeof(Matrix4x4f), "bone matrices"))
            return true;
        const void* matrices = ReadBufferData(reader, uint64_t(boneCount) * sizeof(Matrix4x4f), false);
        // Null matrices are accepted only for a bone count of zero; otherwise null means the data
        // did not arrive and the update is skipped.
        if (matrices != nullptr || boneCount == 0)
            device.UpdateSkinPoseBuffer(buffer->m_RealBuffer, static_cast<const Matrix4x4f*>(matrices), boneCount);
        // Comes after the device call, since the matrices may lie in the temporary buffer.
        FreeTempBuffer();
        return true;
    }
    case kGfxCmd_SkinOnGPU:
    {
        const GfxSkinOnGPURecord record = reader.ReadAlignedCopy<GfxSkinOnGPURecord>();
        GPUSkinningSource source;
        // The vertex, skin, destination and pose objects are exchanged for their real ones;
        // strides, counts and the channel mask pass through unchanged.
        source.vertices = GetRealBuffer(record.vertices);
        source.vertexStride = record.vertexStride;
        source.skin = GetRealBuffer(record.skin);
        source.vertexCount = record.vertexCount;
        source.bonesPerVertex = record.bonesPerVertex;
        source.channelMask = record.channelMask;
        device.SkinOnGPU(source, GetRealBuffer(record.destination),
                         GetRealPoseBuffer(static_cast<GPUSkinPoseBuffer*>(record.poses)), record.lastThisFrame != 0);
        reader.Release();
        return true;
    }
    case kGfxCmd_CreateIndexBuffer:
    case kGfxCmd_CreateVertexBuffer:
    {
        ThreadedBuffer* buffer = reader.ReadPointer<ThreadedBuffer>();
        // Index and vertex buffers share one wrapper type, so the id matters only for which device
        // call makes the real buffer.
        buffer->m_RealBuffer =
            id == kGfxCmd_CreateIndexBuffer ? device.CreateIndexBuffer() : device.CreateVertexBuffer();
        reader.Release();
        return true;
    }
    case kGfxCmd_DeleteBuffer:
    {
        ThreadedBuffer* buffer = reader.ReadPointer<ThreadedBuffer>();
        reader.Release();
        // The same order as for pose buffers: first the real buffer, then the wrapper that points
        // to it.
        if (buffer->m_RealBuffer != nullptr)
            device.DeleteBuffer(buffer->m_RealBuffer);
        KS_DELETE(buffer, MemoryLabel::GfxThread);
        return true;
    }
    case kGfxCmd_UpdateBuffer:
    {
        const GfxUpdateBufferRecord record = reader.ReadAlignedCopy<GfxUpdateBufferRecord>();
        const void* data = nullptr;
        // An update without data still reaches the device, with a null pointer and the record's
        // size. In that case the reader is released here, as no payload is read.
        if (record.hasData != 0)
        {
            data = ReadBufferData(reader, record.size, (record.flags & kGfxUpdateBufferDataByPointer) != 0);
            // Null with a nonzero size means the payload could not be read, so the update is
            // dropped. Null with a size of zero is a valid empty update.
            if (data == nullptr && record.size != 0)
                return true;
        }
        else
            reader.Release();
        device.UpdateBuffer(GetRealBuffer(record.buffer), record.usage, record.mode, record.size, data, record.flags);
        FreeTempBuffer();
        return true;
    }
    case kGfxCmd_EndBufferWrite: WriteBuffer(reader); return true;
    case kGfxCmd_GetVertexDeclaration:
    {
        ThreadedVertexDeclaration* declaration = reader.ReadPointer<ThreadedVertexDeclaration>();
        declaration->m_RealDeclaration = device.GetVertexDeclaration(reader.ReadCopy<VertexChannelsLayout>());
        reader.Release();
        return true;
    }
    case kGfxCmd_DrawBuffers: DrawBuffers(reader); return true;
    case kGfxCmd_DynamicVBOChunkUpload: UploadDynamicVBOChunk(reader); return true;
    case kGfxCmd_DynamicVBOChunkDraw: DrawDynamicVBOChunk(reader); return true;
    case kGfxCmd_NewDynamicVBOFrame:
        device.EndDynamicVBOFrame(reader.ReadU32());
        reader.Release();
        return true;
    default: return false;
    }
}

void GfxDeviceWorker::WriteBuffer(GfxCommandReader& reader)
{
    const GfxBufferWriteRecord record = reader.ReadAlignedCopy<GfxBufferWriteRecord>();
    // Read before the range is tested, so a refused write still takes its payload out of the
    // stream.
    const void* data = ReadBufferData(reader, record.length, false);
    GfxBuffer* buffer = GetRealBuffer(record.buffer);
    // Each alone and the sum: a sum that wraps past 2^64 would pass the first test.
    const uint64_t size = buffer != nullptr ? buffer->GetSize() : 0;
    // In a buffer of 256 bytes, offset 200 and length 100 each pass alone, but their sum of 300 is
    // refused. The null test is needed on its own, because a missing buffer counts as size 0 and
    // an empty write at offset 0 would pass the other tests.
    if (buffer == nullptr || record.offset > size || record.length > size || record.offset + record.length > size ||
        record.offset + record.length < record.offset)
    {
        ErrorStringF("Illegal offset/size in BeginBufferWrite()");
        FreeTempBuffer();
        return;
    }
    // If the device gives no mapping, nothing is copied and EndBufferWrite is not called, so begin
    // and end stay paired.
    if (void* mapped = m_Device->BeginBufferWrite(buffer, record.offset, record.length))
    {
        // A missing payload skips the copy only; the mapping is still closed below.
        if (data != nullptr)
            memcpy(mapped, data, static_cast<size_t>(record.length));
        m_Device->EndBufferWrite(buffer, record.length);
    }
    FreeTempBuffer();
}

void GfxDeviceWorker::DrawBuffers(GfxCommandReader& reader)
{
    const GfxDrawBuffersRecord record = reader.ReadAlignedCopy<GfxDrawBuffersRecord>();
    // The stream count must be within bounds before anything is copied, because the array below
    // has a fixed kMaxDrawStreams entries on the stack.
    if (record.streamCount < 0 || record.streamCount > kMaxDrawStreams ||
        !CheckEntryCount(record.rangeCount, sizeof(DrawBuffersRange), "draw ranges"))
    {
        ErrorStringF("A draw of %d streams and %d ranges is refused", record.streamCount, record.rangeCount);
        return;
    }
    // Zeroed, so entries past streamCount hold no stray pointers.
    VertexStreamSource streams[kMaxDrawStreams] = {};
    const auto* streamBytes = static_cast<const uint8_t*>(
        reader.ReadAligned(static_cast<uint32_t>(record.streamCount) * sizeof(VertexStreamSource)));
    // The ranges are not copied, so they point into the stream until the draw has been issued;
    // that is why the reader is released last.
    const void* ranges = reader.ReadInPlace(static_cast<uint32_t>(record.rangeCount) * sizeof(DrawBuffersRange));
    if (reader.Failed())
        return;
    // Skipped for an empty list, since memcpy may not be given a null pointer even for zero bytes.
    if (record.streamCount > 0)
        memcpy(static_cast<void*>(streams), streamBytes, record.streamCount * sizeof(VertexStreamSource));
    // Done on the local copy, which leaves the stream's own bytes as they were.
    for (int32_t i = 0; i < record.streamCount; ++i)
        streams[i].buffer = GetRealBuffer(streams[i].buffer);
    m_Device->DrawBuffers(GetRealBuffer(record.indexBuffer), streams, record.streamCount,
                          static_cast<const DrawBuffersRange*>(ranges), record.rangeCount,
                          GetRealDeclaration(record.declaration), ToAssignments(record.assignments));
    reader.Release();
}

void GfxDeviceWorker::UploadDynamicVBOChunk(GfxCommandReader& reader)
{
    const GfxDynamicVBOUploadRecord record = reader.ReadAlignedCopy<GfxDynamicVBOUploadRecord>();
    DynamicVBOChunkHandle handle = ToChunkHandle(record.chunk);
    // An invalid device is not asked for its dynamic buffer. The upload then goes on without a
    // chunk, so that its payload is still taken out of the stream.
    DynamicVBO* buffer = m_Device->IsValidState() ? m_Device->GetDynamicVBO() : nullptr;
    const bool gotChunk = buffer != nullptr && buffer->GetChunk(record.vertexStride, record.vertexCount,
                                                                record.indexCount, record.renderMode, handle);
    // Bytes without a chunk to go to are read and dropped.
    reader.ReadStreamedData(gotChunk ? handle.vertexPointer : nullptr,
                            uint64_t(record.vertexCount) * record.vertexStride);
    // Indices take 2 bytes each, so 300 of them are 600 bytes. The multiplication is done in 64
    // bits, as for the vertices, so large counts do not wrap.
    if (record.indexCount != 0)
        reader.ReadStreamedData(gotChunk ? handle.indexPointer : nullptr, uint64_t(record.indexCount) * 2);
    // Given back only after both reads, because they write through the chunk's pointers.
    if (gotChunk)
        buffer->ReleaseChunk(handle, record.vertexCount, record.indexCount);
    reader.Release();
}

void GfxDeviceWorker::DrawDynamicVBOChunk(GfxCommandReader& reader)
{
    const GfxDynamicVBODrawRecord record = reader.ReadAlignedCopy<GfxDynamicVBODrawRecord>();
    // Refused before the multiplication below, which relies on the count being within the limit.
    if (!CheckEntryCount(record.rangeCount, sizeof(DynamicVBODrawParams), "chunk ranges"))
        return;
    const void* ranges = reader.ReadInPlace(record.rangeCount * sizeof(DynamicVBODrawParams));
    if (reader.Failed())
        return;
    // On an invalid device, or one without a dynamic buffer, the draw is dropped and the reader is
    // still released. An empty range list is passed as a null pointer with a count of 0.
    if (m_Device->IsValidState())
        if (DynamicVBO* buffer = m_Device->GetDynamicVBO())
            buffer->DrawChunk(ToChunkHandle(record.chunk), ToAssignments(record.assignments), record.availableChannels,
                              GetRealDeclaration(record.declaration),
                              record.rangeCount != 0 ? static_cast<const DynamicVBODrawParams*>(ranges) : nullptr,
                              static_cast<int32_t>(record.rangeCount));
    reader.Release();
}
