// The client device's draws, geometry jobs, batching, skinning, immediate mode, readbacks and the
// calls that only pass a value through to the real device.

#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/GPUSkinning.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedBuffer.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedDynamicVBO.h"
#include "Runtime/GraphicsDevice/Threaded/ThreadedGPUSkinPoseBuffer.h"

#include <cstring>

namespace
{
// One vertex stream of a draw as it travels: the buffer proxy and the stride.
struct GfxDrawStreamRecord
{
    // The client's proxy, not the real buffer: the direct path of DrawBuffers translates buffers,
    // the serialized path sends them as they are.
    GfxBuffer* buffer;
    uint32_t stride;
    // Fills the record up explicitly: 8 bytes of pointer, 4 of stride and 4 here make 16.
    uint32_t padding;
};
// Pins the size that the reservation in DrawBuffers multiplies by: three streams take 48 bytes.
static_assert(sizeof(GfxDrawStreamRecord) == 16);
}

// Draws at once with each proxy swapped for its real object, or writes one command laid out as the
// fixed record, then streamCount stream records, then rangeCount ranges. The two counts in the
// record are the only thing that says where each array ends, so the writing order and the counts
// have to stay in step with the code that plays the command.
void GfxDeviceClient::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                  const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                  const ShaderChannelAssignments& assignments)
{
    // Runs ahead of the count check, so even a draw rejected for a negative count has gone through
    // it.
    BeforeDrawCall();
    if (streamCount < 0 || rangeCount < 0)
        return;
    if (!m_Threaded)
    {
        // The real device has to be given real buffers, and the caller's array is const, so the
        // streams are translated into a stack array. Its fixed size is why the count is capped at
        // kMaxDrawStreams here.
        VertexStreamSource realStreams[kMaxDrawStreams];
        const int32_t count = streamCount < kMaxDrawStreams ? streamCount : kMaxDrawStreams;
        for (int32_t i = 0; i < count; ++i)
            realStreams[i] = VertexStreamSource{GetRealBuffer(streams[i].buffer), streams[i].stride};
        return Real().DrawBuffers(GetRealBuffer(indexBuffer), realStreams, count, ranges, rangeCount,
                                  GetRealDeclaration(declaration), assignments);
    }
    // The proxies travel untranslated because their real objects may not exist yet: the commands
    // that create them can still be waiting earlier in the same stream. By the time this draw is
    // played, those commands have been played too.
    GfxDrawBuffersRecord record = {indexBuffer, streamCount, rangeCount, declaration, {}, 0};
    // The byte count is the size of the record's field, not of the source type, so the two must
    // keep matching layouts. BeginDynamicBatching copies its assignments in the same way.
    memcpy(record.assignments, &assignments, sizeof(record.assignments));
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_DrawBuffers>();
    writer.WriteAligned(&record, sizeof(record));
    // With no streams nothing is reserved, and the ranges follow the record directly.
    if (streamCount != 0)
    {
        auto* streamRecords =
            static_cast<GfxDrawStreamRecord*>(writer.ReserveAligned(streamCount * sizeof(GfxDrawStreamRecord)));
        if (streamRecords == nullptr)
            return;
        for (int32_t i = 0; i < streamCount; ++i)
            streamRecords[i] = GfxDrawStreamRecord{streams[i].buffer, streams[i].stride, 0};
    }
    writer.WriteInPlace(ranges, static_cast<uint32_t>(rangeCount) * sizeof(DrawBuffersRange));
    writer.Submit();
}

// Sends the function pointer, the count and then the requests themselves. The worker hands them to
// the real device later, so the function must still be callable when the command is played.
void GfxDeviceClient::ScheduleGfxJobs(GfxJobFunction function, const GfxBufferJobRequest* requests, int32_t count)
{
    if (!m_Threaded)
        return Real().ScheduleGfxJobs(function, requests, count);
    // A negative count would become a huge size in the cast to uint32_t below, -1 turning into
    // 4294967295. It is sent as an empty request list instead.
    count = count < 0 ? 0 : count;
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ScheduleGfxJobs>();
    writer.WritePointer(reinterpret_cast<const void*>(function));
    writer.WriteI32(count);
    writer.WriteAligned(requests, static_cast<uint32_t>(count) * sizeof(GfxBufferJobRequest));
    writer.Submit();
}

// Works like ScheduleGfxJobs, with a primitive type and a chunk handle after the requests. The
// direct path passes the caller's chunk pointer on, while the threaded path sends the handle by
// value, so nothing is written back into the caller's chunk there.
void GfxDeviceClient::ScheduleGfxJobsWithDependency(GfxJobFunction function, const GfxChunkJobRequest* requests,
                                                    int32_t count, int32_t primitiveType, DynamicVBOChunkHandle* chunk)
{
    if (!m_Threaded)
        return Real().ScheduleGfxJobsWithDependency(function, requests, count, primitiveType, chunk);
    count = count < 0 ? 0 : count;
    // A null chunk is replaced by a default handle, which keeps the command's layout the same with
    // and without a chunk.
    DynamicVBOChunkHandle handle = chunk != nullptr ? *chunk : DynamicVBOChunkHandle();
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ScheduleGfxJobsWithDependency>();
    writer.WritePointer(reinterpret_cast<const void*>(function));
    writer.WriteI32(count);
    writer.WriteAligned(requests, static_cast<uint32_t>(count) * sizeof(GfxChunkJobRequest));
    writer.WriteI32(primitiveType);
    writer.WriteAligned(&handle, sizeof(handle));
    writer.Submit();
}

// Gives up the id first and passes the wait on only if FreeGfxJobId accepted it. On the threaded
// path the wait becomes a command: the render thread waits for the job when it gets there, and the
// calling thread does not wait for the job here.
void GfxDeviceClient::WaitForGfxJob(uint32_t jobId)
{
    // The ids come from this device's table; the real device keeps the jobs at the ids' indices.
    if (!FreeGfxJobId(jobId))
        return;
    // The job id is a handle from this device's table, and only its index part is sent. The real
    // device is asked for a job by index, so it never has to know the client's ids.
    const uint32_t jobIndex = HandleAllocator::GetIndex(jobId);
    if (!m_Threaded)
        return Real().WaitForGfxJobAtIndex(jobIndex);
    WriteFields<kGfxCmd_WaitForGfxJob>(jobIndex);
}

// Frees all ids of this device before the wait is passed on, so none of them can be waited for
// individually afterwards. As in WaitForGfxJob, a threaded client queues the wait instead of
// blocking on the jobs.
void GfxDeviceClient::WaitForAllGfxJobs()
{
    FreeAllGfxJobIds();
    if (!m_Threaded)
        return Real().WaitForAllGfxJobs();
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_WaitForAllGfxJobs>();
    writer.Submit();
}

// The base class method runs on the client and the real device is given the same numbers, directly
// or by command. Both objects therefore see each call; dropping either half would leave one of
// them without the numbers.
void GfxDeviceClient::AddBatchingStatsB(int32_t primitives, int32_t vertices, int32_t objects)
{
    GfxDevice::AddBatchingStatsB(primitives, vertices, objects);
    if (!m_Threaded)
        return Real().AddBatchingStatsB(primitives, vertices, objects);
    WriteFields<kGfxCmd_AddBatchingStatsB>(primitives, vertices, objects);
}

// Follows AddBatchingStatsB: the base class method on the client first, then the same numbers for
// the real device.
void GfxDeviceClient::AddBatchingStats(int32_t primitives, int32_t vertices, int32_t objects)
{
    GfxDevice::AddBatchingStats(primitives, vertices, objects);
    if (!m_Threaded)
        return Real().AddBatchingStats(primitives, vertices, objects);
    WriteFields<kGfxCmd_AddBatchingStats>(primitives, vertices, objects);
}

void GfxDeviceClient::AddSetPassCall()
{
    GfxDevice::AddSetPassCall();
    if (!m_Threaded)
        return Real().AddSetPassCall();
    // The command has no fields, so its id is the whole message.
    GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_AddSetPassCall>();
}

// Returns the real device's own answer on the direct path, but on the threaded path true means
// only that the command was written. A caller cannot take it as proof that the batch has started.
bool GfxDeviceClient::BeginDynamicBatching(const ShaderChannelAssignments& assignments, uint32_t availableChannels,
                                           uint32_t vertexStride, VertexDeclaration* declaration, uint32_t maxVertices,
                                           uint32_t maxIndices, int32_t primitiveType)
{
    if (!m_Threaded)
        return Real().BeginDynamicBatching(assignments, availableChannels, vertexStride,
                                           GetRealDeclaration(declaration), maxVertices, maxIndices, primitiveType);
    GfxBeginDynamicBatchingRecord record = {};
    memcpy(record.assignments, &assignments, sizeof(record.assignments));
    record.availableChannels = availableChannels;
    record.vertexStride = vertexStride;
    // Still the proxy; the direct path above resolves it through GetRealDeclaration instead.
    record.declaration = declaration;
    record.maxVertices = maxVertices;
    record.maxIndices = maxIndices;
    record.primitiveType = primitiveType;
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_BeginDynamicBatching>();
    writer.WriteAligned(&record, sizeof(record));
    // The render thread decides; a batch it cannot start draws nothing there.
    return true;
}

// The threaded command carries the matrix by value but the vertices and indices only as addresses.
// Both must stay alive and unchanged until the worker has played the command, which can be well
// after this call returns.
void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                                       uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                       uint32_t transformFlags)
{
    if (!m_Threaded)
        return Real().DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, indexCount, transformFlags);
    GfxDynamicBatchMeshRecord record = {};
    memcpy(record.matrix, matrix.m_Data, sizeof(record.matrix));
    record.vertices = &vertices;
    record.firstVertex = firstVertex;
    record.vertexCount = vertexCount;
    record.indices = indices;
    record.indexCount = indexCount;
    record.transformFlags = transformFlags;
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_DynamicBatchMesh>();
    writer.WriteAligned(&record, sizeof(record));
    writer.Submit();
}

// Submits after writing, so the worker can finish the batch without waiting for a later call to
// push the stream on.
void GfxDeviceClient::EndDynamicBatching(uint32_t transformType)
{
    if (!m_Threaded)
        return Real().EndDynamicBatching(transformType);
    WriteFields<kGfxCmd_EndDynamicBatching>(transformType);
    Submit();
}

// The release travels through the stream so that it is played after the commands already written,
// such as a DynamicBatchMesh that still points at mesh data. Releasing directly from this thread
// would overtake them.
void GfxDeviceClient::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    if (!m_Threaded)
        return Real().ReleaseSharedMeshData(data);
    WriteFields<kGfxCmd_ReleaseSharedMeshData>(data);
}

// Ordered through the stream like ReleaseSharedMeshData, so commands written earlier are played
// before the data is released.
void GfxDeviceClient::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    if (!m_Threaded)
        return Real().ReleaseSharedTextureData(data);
    WriteFields<kGfxCmd_ReleaseSharedTextureData>(data);
}

// The argument is released in stream order as well, behind the commands written before it that may
// still use it.
void GfxDeviceClient::ReleaseAsyncCommandArg(ThreadSharedObject* argument)
{
    if (!m_Threaded)
        return Real().ReleaseAsyncCommandArg(argument);
    WriteFields<kGfxCmd_ReleaseAsyncCommandArg>(argument);
}

void GfxDeviceClient::SkinOnGPU(const GPUSkinningSource& source, GfxBuffer* destination, GPUSkinPoseBuffer* poses,
                                bool lastThisFrame)
{
    if (!m_Threaded)
    {
        // The source is const and belongs to the caller, so the real buffers are put into a copy.
        // Only the two buffer pointers differ; strides, counts and masks are passed on unchanged.
        GPUSkinningSource real = source;
        real.vertices = GetRealBuffer(source.vertices);
        real.skin = GetRealBuffer(source.skin);
        return Real().SkinOnGPU(real, GetRealBuffer(destination), GetRealPoseBuffer(poses), lastThisFrame);
    }
    // Initialized by position, so this list has to follow the order of the record's fields.
    // Vertices, skin, destination and poses are all proxies here.
    GfxSkinOnGPURecord record = {source.vertices,
                                 source.vertexStride,
                                 source.vertexCount,
                                 source.skin,
                                 source.bonesPerVertex,
                                 source.channelMask,
                                 destination,
                                 poses,
                                 static_cast<uint8_t>(lastThisFrame ? 1 : 0),
                                 {}};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SkinOnGPU>();
    writer.WriteAligned(&record, sizeof(record));
    writer.Submit();
}

void GfxDeviceClient::EndDynamicVBOFrame(uint32_t frameNumber)
{
    // The client's own buffer only hands out staging memory; its frame ends here too.
    GfxDevice::EndDynamicVBOFrame(frameNumber);
    if (!m_Threaded)
        return Real().EndDynamicVBOFrame(frameNumber);
    WriteFields<kGfxCmd_NewDynamicVBOFrame>(frameNumber);
    Submit();
}

// Made the same way with and without a render thread, and constructed with this client as its
// device, not with the real one.
DynamicVBO* GfxDeviceClient::CreateDynamicVBO()
{
    return KS_NEW(ThreadedDynamicVBO, MemoryLabel::GfxDevice)(*this);
}

// The immediate calls test m_Serialize where the draws above test m_Threaded. BeginRecording sets
// m_Serialize even when there is no render thread, so these calls are captured in a display list
// in both modes. With no recording open, a threaded client whose ownership depth is not zero has
// it off and calls the real device directly.
void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    if (!m_Serialize)
        return Real().ImmediateVertex(x, y, z);
    WriteFields<kGfxCmd_ImmediateVertex>(x, y, z);
    // The normal, color and texture coordinate calls do not submit on their own. The vertex that
    // follows them does, and the attributes written before it go along.
    Submit();
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    if (!m_Serialize)
        return Real().ImmediateNormal(x, y, z);
    WriteFields<kGfxCmd_ImmediateNormal>(x, y, z);
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    if (!m_Serialize)
        return Real().ImmediateColor(r, g, b, a);
    WriteFields<kGfxCmd_ImmediateColor>(r, g, b, a);
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    if (!m_Serialize)
        return Real().ImmediateTexCoordAll(x, y, z);
    WriteFields<kGfxCmd_ImmediateTexCoordAll>(x, y, z);
}

// The unit is passed through without a range check on either path.
void GfxDeviceClient::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    if (!m_Serialize)
        return Real().ImmediateTexCoord(unit, x, y, z);
    WriteFields<kGfxCmd_ImmediateTexCoord>(unit, x, y, z);
}

// The assignments are optional, so a flag goes ahead of them: with null the command ends after the
// flag, otherwise the assignments follow by value and the caller's object is not referred to
// later.
void GfxDeviceClient::ImmediateBegin(int32_t primitiveType, const ShaderChannelAssignments* assignments)
{
    if (!m_Serialize)
        return Real().ImmediateBegin(primitiveType, assignments);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ImmediateBegin>();
    writer.WriteI32(primitiveType);
    writer.WriteBool(assignments != nullptr);
    if (assignments != nullptr)
        writer.WriteInPlace(assignments, sizeof(*assignments));
    writer.Submit();
}

void GfxDeviceClient::ImmediateEnd()
{
    if (!m_Serialize)
        return Real().ImmediateEnd();
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ImmediateEnd>();
    writer.Submit();
}

// There are no buffers or declarations to translate, so both paths pass the arguments on
// unchanged.
void GfxDeviceClient::DrawNullGeometry(int32_t topology, int32_t vertexCount, int32_t instanceCount)
{
    if (!m_Serialize)
        return Real().DrawNullGeometry(topology, vertexCount, instanceCount);
    WriteFields<kGfxCmd_DrawWithoutVertexBuffers>(topology, vertexCount, instanceCount);
}

// The argument buffer is named by id instead of by proxy, so it needs no translation either.
void GfxDeviceClient::DrawNullGeometryIndirect(int32_t topology, uint32_t bufferId, uint32_t offset)
{
    if (!m_Serialize)
        return Real().DrawNullGeometryIndirect(topology, bufferId, offset);
    WriteFields<kGfxCmd_DrawWithoutVertexBuffersIndirect>(topology, bufferId, offset);
}

// Has to block when serialized, because the pixels are written into the caller's memory and the
// return value is known only once the worker has read them.
bool GfxDeviceClient::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba)
{
    if (!m_Serialize)
        return Real().CaptureScreenshot(x, y, width, height, rgba);
    bool result = false;
    // Holds the addresses of the caller's pixels and of a local variable. SubmitAndWait keeps this
    // stack frame in place while the worker writes through them.
    GfxReadPixelsRecord record = {x, y, width, height, rgba, &result};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ReadPixelsRGBA8>();
    writer.WriteAligned(&record, sizeof(record));
    SubmitAndWait();
    return result;
}

bool GfxDeviceClient::ReadbackImage(ImageReference& image, int32_t x, int32_t y, int32_t width, int32_t height,
                                    int32_t destinationX, int32_t destinationY)
{
    if (!m_Serialize)
        return Real().ReadbackImage(image, x, y, width, height, destinationX, destinationY);
    bool result = false;
    // As in CaptureScreenshot, the record points at the caller's image and at the local result, so
    // the function may not return before the worker has finished with both.
    GfxReadbackImageRecord record = {&image, x, y, width, height, destinationX, destinationY, &result};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ReadbackImage>();
    writer.WriteAligned(&record, sizeof(record));
    SubmitAndWait();
    return result;
}

// Waits for the worker after writing, so the caller does not go on while the change of context is
// still queued.
void GfxDeviceClient::RestoreContextState(void* data)
{
    if (!m_Serialize)
        return Real().RestoreContextState(data);
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SetActiveContext>();
    writer.WritePointer(data);
    SubmitAndWait();
}

// Goes through the stream so that the event keeps its place among the commands around it.
void GfxDeviceClient::NotifyPluginsOfDeviceEvent(int32_t eventType)
{
    if (!m_Serialize)
        return Real().NotifyPluginsOfDeviceEvent(eventType);
    WriteFields<kGfxCmd_InvokePluginDeviceEvent>(eventType);
}

void GfxDeviceClient::IssuePluginEvent(GfxPluginEventCallback callback, int32_t eventId)
{
    if (!m_Serialize)
        return Real().IssuePluginEvent(callback, eventId);
    // The callback is carried as a plain pointer and called when the command is played, so the
    // code behind it must still be loaded then.
    WriteFields<kGfxCmd_IssuePluginEvent>(reinterpret_cast<const void*>(callback), eventId);
}

void GfxDeviceClient::SetStereoTarget(bool rightEye)
{
    if (!m_Serialize)
        return Real().SetStereoTarget(rightEye);
    WriteFields<kGfxCmd_SelectStereoEye>(rightEye);
}

// The value is handed on uninterpreted. The B and C hooks work the same way and differ only in the
// command they write and the method they call.
void GfxDeviceClient::DisplayDeviceHookA(int32_t value)
{
    if (!m_Serialize)
        return Real().DisplayDeviceHookA(value);
    WriteFields<kGfxCmd_NotifyStereoDeviceA>(value);
}

void GfxDeviceClient::DisplayDeviceHookB(int32_t value)
{
    if (!m_Serialize)
        return Real().DisplayDeviceHookB(value);
    WriteFields<kGfxCmd_NotifyStereoDeviceB>(value);
}

void GfxDeviceClient::DisplayDeviceHookC(int32_t value)
{
    if (!m_Serialize)
        return Real().DisplayDeviceHookC(value);
    WriteFields<kGfxCmd_NotifyStereoDeviceC>(value);
}

void GfxDeviceClient::SetActiveDisplay(uint32_t displayIndex)
{
    if (!m_Serialize)
        return Real().SetActiveDisplay(displayIndex);
    WriteFields<kGfxCmd_SetActiveDisplay>(displayIndex);
    Submit();
}

// Queues the upload work and submits it without waiting. SyncAsyncResourceUpload is the
// counterpart that blocks for one particular handle.
void GfxDeviceClient::AsyncResourceUpload(int32_t timeSliceMs, int32_t bufferSizeMB)
{
    if (!m_Serialize)
        return Real().AsyncResourceUpload(timeSliceMs, bufferSizeMB);
    WriteFields<kGfxCmd_AsyncResourceUpload>(timeSliceMs, bufferSizeMB);
    Submit();
}

void GfxDeviceClient::SyncAsyncResourceUpload(const AsyncUploadHandle& handle, int32_t bufferSizeMB)
{
    if (!m_Serialize)
        return Real().SyncAsyncResourceUpload(handle, bufferSizeMB);
    // The request names the caller's handle, which stays alive while the client waits.
    GfxAsyncUploadRequestRecord request = {&handle, 0};
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_SyncAsyncResourceUpload>();
    writer.WriteU32(0);
    writer.WriteAligned(&request, sizeof(request));
    writer.WriteI32(bufferSizeMB);
    SubmitAndWait();
}
