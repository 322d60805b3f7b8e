/*
 * Supplies the part of a graphics device that needs no hardware: it stores CPU-side state,
 * forwards immediate drawing to a drawer it owns, and answers optional operations with empty
 * bodies or neutral values that back ends override. Built-in matrices and vectors changed here go
 * into one value set, while the batching and timing calls feed the frame statistics. Texture and
 * compute-buffer ids come from process-wide atomic counters. Tear-down has two stages:
 * ReleaseBaseResources runs while the back end's overrides still exist, then the base destructor
 * deletes the helper objects.
 */
#include "Runtime/GraphicsDevice/GfxDevice.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/CoreServices/Utilities/MonotonicClock.h"
#include "Runtime/GraphicsDevice/AsyncUploadFunctions.h"
#include "Runtime/GraphicsDevice/DynamicBatchState.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/ImmediateModeDrawer.h"
#include "Runtime/GraphicsDevice/PluginDeviceEvents.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"

#include <atomic>
#include <cmath>

namespace
{
// Texture ids start above the ids the back ends keep for themselves: the first one handed out is 11.
std::atomic<uint32_t> s_TextureIDCounter{10};
// Counts separately from the texture ids, so the same number can name a texture and a compute
// buffer. The first id handed out is 1.
std::atomic<uint32_t> s_ComputeBufferIDCounter{0};

// Indices into the built-in parameter values. Vectors and matrices are numbered separately, so
// these must stay in step with the parameter tables.
constexpr int kProjectionParamsVector = 38;
constexpr int kLODFadeVector = 60;
constexpr int kProjectionMatrix = 1;

// One batch more in a group of batches, batched objects, primitives and vertices.
void AddToBatchingGroup(int32_t* group, int32_t primitives, int32_t vertices, int32_t objects)
{
    // The slot order differs from the argument order: primitives 100, vertices 300, objects 5 add
    // 1, 5, 100, 300.
    group[0] += 1;
    group[1] += objects;
    group[2] += primitives;
    group[3] += vertices;
}
}

// The dynamic vertex buffer is not made here because CreateDynamicVBO is pure virtual and the back
// end's part does not exist yet during this constructor.
GfxDevice::GfxDevice()
    : m_ImmediateDrawer(KS_NEW(ImmediateModeDrawer, MemoryLabel::GfxDevice)(*this)),
      m_GeometryJobs(KS_NEW(GeometryJobTable, MemoryLabel::GfxDevice)()),
      m_DynamicBatch(KS_NEW(DynamicBatchState, MemoryLabel::GfxDevice)())
{
}

// The back end's part is already destroyed, so virtual calls made from here reach the base
// versions. Anything needing a back-end override must have been released through
// ReleaseBaseResources before.
GfxDevice::~GfxDevice()
{
    KS_DELETE(m_GeometryJobs, MemoryLabel::GfxDevice);
    KS_DELETE(m_ImmediateDrawer, MemoryLabel::GfxDevice);
    KS_DELETE(m_DynamicBatch, MemoryLabel::GfxDevice);
    ReleaseDynamicVBO();
    // Shared vertex formats cached this device's declarations, which go with it.
    GetMeshVertexFormatManager().ClearDeclarationCaches();
    // Checked instead of released: DeleteBuffer called from here would be the empty base version
    // and would free nothing.
    KS_ASSERT(m_DefaultStreams[0] == nullptr && m_DefaultStreams[1] == nullptr &&
              "the back end's destructor releases the default streams");
    // The back-buffer records are made on first use, so either may still be null.
    if (m_BackBufferColor != nullptr)
        DeallocRenderSurface(m_BackBufferColor);
    if (m_BackBufferDepth != nullptr)
        DeallocRenderSurface(m_BackBufferDepth);
}

// Waiting comes first because jobs in flight may still be writing into device memory, including
// the dynamic buffer's chunks that are deleted below.
void GfxDevice::ReleaseBaseResources()
{
    WaitForAllGfxJobs();
    m_ImmediateDrawer->ReleaseBuffers();
    for (GfxBuffer*& stream : m_DefaultStreams)
    {
        // The virtual call still reaches the back end, which is why this runs from its destructor
        // and not from the base one.
        if (stream != nullptr)
            DeleteBuffer(stream);
        // The loop variable is a reference, so this clears the member itself, which the
        // destructor's assertion relies on.
        stream = nullptr;
    }
    // Keeps GetDefaultVertexStreamCapacity at 0 once the streams are gone.
    m_DefaultStreamBytes[0] = m_DefaultStreamBytes[1] = 0;
    ReleaseDynamicVBO();
}

// Writes the members directly instead of calling SetUserBackfaceMode and SetForceCullMode, which
// belong to the back ends. A forced cull mode of -1 means none.
void GfxDevice::InvalidateState()
{
    m_ImmediateDrawer->ResetAttributes();
    m_UserBackfaceMode = false;
    m_ForcedCullMode = -1;
}

void GfxDevice::BeforePluginEvent()
{
    InvalidateState();
}

// Native plugin code can change device state without the engine knowing, so what was remembered
// before the event is dropped again.
void GfxDevice::AfterPluginEvent()
{
    InvalidateState();
}

int32_t GfxDevice::GetAPILevel() const
{
    return 0;
}

void GfxDevice::SetAuxiliaryInt(int32_t value)
{
    m_AuxiliaryInt = value;
}

void GfxDevice::SetInvertProjectionMatrix(bool invert)
{
    // The matrix below is negated relative to its present sign, so a repeated call with the same
    // value would undo the flip.
    if (invert == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    Vector4f projectionParams = m_BuiltinParamValues.GetVectorParam(kProjectionParamsVector);
    projectionParams.x = invert ? -1.0f : 1.0f;
    m_BuiltinParamValues.SetVectorParam(kProjectionParamsVector, projectionParams);
    Matrix4x4f projection = m_BuiltinParamValues.GetMatrixParam(kProjectionMatrix);
    // An entry of 1.5 becomes -1.5 when inversion is switched on and returns to 1.5 when it is
    // switched off.
    projection.Get(1, 1) = -projection.Get(1, 1);
    projection.Get(1, 3) = -projection.Get(1, 3);
    m_BuiltinParamValues.SetMatrixParam(kProjectionMatrix, projection);
}

void GfxDevice::BlendBarrier() {}

void GfxDevice::StoreStencilReference(int32_t reference)
{
    m_StencilReference = reference;
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType)
{
    SetWorldMatrix(matrix);
    // Type 5 (binary 101) is mirrored, type 3 (binary 011) is not.
    SetWorldMirrored((transformType & 4) != 0);
}

// The depth step replaces row 2 with half of row 2 plus half of row 3. With w = 1, depth -1
// becomes 0, 0 becomes 0.5 and 1 stays 1. Row 3 is only read, so w is unchanged.
void GfxDevice::CalculateDeviceProjectionMatrix(Matrix4x4f& matrix, bool openGLStyle, bool invertY) const
{
    if (openGLStyle)
        return;
    if (invertY)
    {
        for (int column = 0; column < 4; ++column)
            matrix.Get(1, column) = -matrix.Get(1, column);
    }
    // Clip depth from [-1, 1] to [0, 1].
    for (int column = 0; column < 4; ++column)
        matrix.Get(2, column) = 0.5f * matrix.Get(2, column) + 0.5f * matrix.Get(3, column);
}

void GfxDevice::SetLODFade(float value)
{
    // Rounds down to a sixteenth: 0.3 gives 4.8, then 4, and is stored as 0.25.
    const float steps = std::floor(16.0f * value);
    // A value of 1.0 gives 16 steps and is capped at 15/16, so the quantised fade stays below 1
    // while the first component keeps the exact value.
    const float quantised = steps > 15.0f ? 0.9375f : steps / 16.0f;
    m_BuiltinParamValues.SetVectorParam(kLODFadeVector, Vector4f(value, quantised, 0.0f, 0.0f));
}

void GfxDevice::ApplyShaderParametersCopy(const GpuPropertySource& values)
{
    ApplyShaderParameters(values);
}

// Uses the renderer the back end stored with SetRenderer, so that must be set before programs are
// created.
GpuProgram* GfxDevice::CreateGpuProgram(int32_t programType, const char* source, GpuProgramCreationOutput& output)
{
    return CreateGpuProgramForRenderer(GetRenderer(), programType, source, output);
}

void GfxDevice::DestroyGpuProgramParameters(GpuProgramParameters* parameters)
{
    KS_DELETE(parameters, MemoryLabel::GfxDevice);
}

void GfxDevice::SetConstantBufferInfo(int32_t, int32_t) {}

GfxBuffer* GfxDevice::CreateIndexBuffer()
{
    return nullptr;
}

GfxBuffer* GfxDevice::CreateVertexBuffer()
{
    return nullptr;
}

void GfxDevice::UpdateBuffer(GfxBuffer*, int32_t, int32_t, uint64_t, const void*, uint32_t) {}

// Null tells the caller that nothing was mapped and nothing may be written.
void* GfxDevice::BeginBufferWrite(GfxBuffer*, uint64_t, uint64_t)
{
    return nullptr;
}

void GfxDevice::EndBufferWrite(GfxBuffer*, uint64_t) {}

void GfxDevice::DeleteBuffer(GfxBuffer*) {}

VertexDeclaration* GfxDevice::GetVertexDeclaration(const VertexChannelsLayout&)
{
    return nullptr;
}

void GfxDevice::DrawBuffers(GfxBuffer*, const VertexStreamSource*, int32_t, const DrawBuffersRange*, int32_t,
                            VertexDeclaration*, const ShaderChannelAssignments&)
{
}

// Counts static batches; AddBatchingStats below counts the dynamic ones.
void GfxDevice::AddBatchingStatsB(int32_t primitives, int32_t vertices, int32_t objects)
{
    AddToBatchingGroup(m_Stats.counters.staticBatching, primitives, vertices, objects);
}

void GfxDevice::AddBatchingStats(int32_t primitives, int32_t vertices, int32_t objects)
{
    AddToBatchingGroup(m_Stats.counters.dynamicBatching, primitives, vertices, objects);
}

void GfxDevice::AddSetPassCall()
{
    ++m_Stats.counters.setPassCalls;
}

// This and the next two methods differ only in the memory label they release under, so shared data
// must go to the one for its kind.
void GfxDevice::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    data->Release(MemoryLabel::VertexData);
}

void GfxDevice::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    data->Release(MemoryLabel::Texture);
}

void GfxDevice::ReleaseAsyncCommandArg(ThreadSharedObject* argument)
{
    argument->Release(MemoryLabel::TempJobAlloc);
}

GPUSkinPoseBuffer* GfxDevice::CreateGPUSkinPoseBuffer()
{
    return nullptr;
}

void GfxDevice::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer*) {}

void GfxDevice::UpdateSkinPoseBuffer(GPUSkinPoseBuffer*, const Matrix4x4f*, int32_t) {}

void GfxDevice::SkinOnGPU(const GPUSkinningSource&, GfxBuffer*, GPUSkinPoseBuffer*, bool) {}

TextureID AllocateTextureID()
{
    // fetch_add returns the value before the increment, hence the + 1. The single atomic step
    // keeps two threads from receiving the same id.
    return TextureID{s_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1};
}

TextureID GfxDevice::CreateTextureID()
{
    return AllocateTextureID();
}

// Ids are not recycled here: the counter only moves forward.
void GfxDevice::FreeTextureID(TextureID) {}

void GfxDevice::RegisterNativeTexture(TextureID texture, void* nativeTexture, int32_t)
{
    // Without a texture-id map the registration is dropped silently.
    if (TextureIdMap* map = GetTextureIdMap())
        map->Set(texture.value, nativeTexture);
}

void GfxDevice::UnregisterNativeTexture(TextureID texture)
{
    if (TextureIdMap* map = GetTextureIdMap())
        map->Erase(texture.value);
}

SparseTextureTileSize GfxDevice::CreateSparseTexture(TextureID, int32_t, int32_t, int32_t, int32_t)
{
    // A tile of 1 by 1 keeps a division by the tile size defined even though no sparse texture was
    // made.
    return SparseTextureTileSize{1, 1};
}

void GfxDevice::UploadSparseTextureTile(TextureID, int32_t, int32_t, int32_t, const uint8_t*, uint64_t, int32_t) {}

void GfxDevice::PresentFrameEx(int32_t)
{
    PresentFrame();
}

void GfxDevice::EndDynamicVBOFrame(uint32_t frameNumber)
{
    // Only the low 16 bits are passed on, so frame 65537 arrives as 1. The request itself makes
    // the buffer if no draw has done so yet.
    if (DynamicVBO* buffer = GetDynamicVBO())
        buffer->EndFrame(static_cast<uint16_t>(frameNumber & 0xFFFF));
}

DynamicVBO* GfxDevice::GetDynamicVBO()
{
    // A null result is not remembered as a refusal: every later request calls CreateDynamicVBO
    // again.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = CreateDynamicVBO();
    return m_DynamicVBO;
}

void GfxDevice::ReleaseDynamicVBO()
{
    KS_DELETE(m_DynamicVBO, MemoryLabel::GfxDevice);
    // Clearing the pointer lets the next request build a new buffer and keeps the destructor's
    // release from deleting the old one twice.
    m_DynamicVBO = nullptr;
}

bool GfxDevice::HandleInvalidState()
{
    return true;
}

void GfxDevice::NoOperationA() {}

// The default fences form a set: the 0 returned here can be given to WaitOnCPUFence, which returns
// at once.
uint32_t GfxDevice::InsertCPUFence()
{
    return 0;
}

uint32_t GfxDevice::GetNextCPUFence()
{
    return 0;
}

void GfxDevice::WaitOnCPUFence(uint32_t) {}

void GfxDevice::AcquireThreadOwnership() {}

void GfxDevice::ReleaseThreadOwnership() {}

void GfxDevice::ImmediateShape(int32_t shape, float x, float y, float z, float size)
{
    DrawImmediateShape(*this, shape, x, y, z, size);
}

void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    m_ImmediateDrawer->Vertex(x, y, z);
}

// Attributes are held by the drawer, and InvalidateState resets them, so values set before a
// plugin event do not carry past it.
void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    m_ImmediateDrawer->Normal(x, y, z);
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    m_ImmediateDrawer->Color(r, g, b, a);
}

void GfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    m_ImmediateDrawer->TexCoordAll(x, y, z);
}

void GfxDevice::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    m_ImmediateDrawer->TexCoord(unit, x, y, z);
}

void GfxDevice::ImmediateBegin(int32_t primitiveType, const ShaderChannelAssignments* assignments)
{
    m_ImmediateDrawer->Begin(primitiveType, assignments);
}

void GfxDevice::ImmediateEnd()
{
    m_ImmediateDrawer->End();
}

void GfxDevice::NoOperationB() {}

void GfxDevice::RestoreContextState(void*) {}

void GfxDevice::ResetFrameStats()
{
    m_Stats.ResetFrameCounters();
}

void GfxDevice::BeginStatsTiming()
{
    // Start and end must read the same clock; a monotonic one keeps the measured time from going
    // backwards when the system time is adjusted.
    m_Stats.BeginTiming(GetMonotonicSeconds());
}

void GfxDevice::EndStatsTiming()
{
    m_Stats.EndTiming(GetMonotonicSeconds());
}

// There is one saved copy, so a second save overwrites the first and save/restore pairs cannot be
// nested.
void GfxDevice::SaveStats()
{
    m_SavedStats.CopyCountersFrom(m_Stats);
}

void GfxDevice::RestoreStats()
{
    m_Stats.CopyCountersFrom(m_SavedStats);
}

void GfxDevice::NoOperationC() {}

// Only stores the values; a raster state that is already applied is not touched here.
void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
}

void GfxDevice::SetTextureName(TextureID, const char*) {}

void GfxDevice::SetRenderSurfaceName(RenderSurfaceBase*, const char*) {}

void GfxDevice::SetBufferName(GfxBuffer*, const char*) {}

void GfxDevice::SetGpuProgramName(GpuProgram*, const char*) {}

void GfxDevice::NoOperationD() {}

int32_t GfxDevice::GetDefaultRTFormat() const
{
    return 0;
}

int32_t GfxDevice::GetDefaultHDRRTFormat() const
{
    return 2;
}

void* GfxDevice::GetNativeDevicePointer()
{
    return nullptr;
}

void* GfxDevice::GetNativeTexturePointer(TextureID)
{
    return nullptr;
}

void GfxDevice::NotifyPluginsOfDeviceEvent(int32_t eventType)
{
    SendPluginDeviceEvent(eventType);
}

void GfxDevice::IssuePluginEvent(GfxPluginEventCallback callback, int32_t eventId)
{
    // Both hooks run even when the callback is null, so the remembered state is dropped either
    // way. They are virtual, which lets a back end add its own work around the plugin's.
    BeforePluginEvent();
    if (callback != nullptr)
        callback(eventId);
    AfterPluginEvent();
}

uint32_t GfxDevice::CreateComputeBufferID()
{
    return s_ComputeBufferIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::FreeComputeBufferID(uint32_t) {}

void GfxDevice::SetComputeBufferData(uint32_t, const void*, uint64_t) {}

void GfxDevice::GetComputeBufferData(uint32_t, void*, uint64_t) {}

void GfxDevice::CopyComputeBufferCount(uint32_t, uint32_t, uint32_t) {}

void GfxDevice::SetRandomWriteTargetTexture(int32_t, TextureID) {}

void GfxDevice::SetRandomWriteTargetBuffer(int32_t, uint32_t) {}

void GfxDevice::ClearRandomWriteTargets() {}

bool GfxDevice::HasRandomWriteTargets() const
{
    return false;
}

ComputeProgramHandle GfxDevice::CreateComputeProgram(const uint8_t*, uint64_t)
{
    return ComputeProgramHandle();
}

void GfxDevice::DestroyComputeProgram(ComputeProgramHandle&) {}

void GfxDevice::ResolveComputeProgramResources(ComputeProgramHandle, ComputeShaderKernel&, ComputeConstantBufferList&,
                                               ComputeResourceList&, bool)
{
}

// The id array is left unwritten, so its previous contents remain.
void GfxDevice::CreateComputeConstantBuffers(int32_t, const uint32_t*, uint32_t*) {}

void GfxDevice::DestroyComputeConstantBuffers(int32_t, const uint32_t*) {}

void GfxDevice::CreateComputeBuffer(uint32_t, uint64_t, uint64_t, uint32_t) {}

void GfxDevice::DestroyComputeBuffer(uint32_t) {}

void GfxDevice::SetComputeUniform(ComputeProgramHandle, const ComputeUniformParam&, uint64_t, const void*) {}

void GfxDevice::UpdateComputeConstantBuffers(int32_t, const uint32_t*, uint32_t, const uint8_t*, const uint32_t*,
                                             const uint32_t*, const int32_t*)
{
}

void GfxDevice::UpdateComputeResources(const ComputeResourceBindings&) {}

void GfxDevice::NoOperationE() {}

void GfxDevice::DispatchComputeProgram(ComputeProgramHandle, uint32_t, uint32_t, uint32_t) {}

void GfxDevice::DrawNullGeometry(int32_t, int32_t, int32_t) {}

void GfxDevice::DrawNullGeometryIndirect(int32_t, uint32_t, uint32_t) {}

void GfxDevice::SetStereoTarget(bool) {}

void GfxDevice::DisplayDeviceHookA(int32_t) {}

void GfxDevice::DisplayDeviceHookB(int32_t) {}

void GfxDevice::DisplayDeviceHookC(int32_t) {}

bool GfxDevice::DeviceQueryA() const
{
    return true;
}

uint64_t GfxDevice::DeviceQueryB(const void*) const
{
    return 0;
}

uint64_t GfxDevice::DeviceQueryC() const
{
    return 0;
}

void GfxDevice::SetActiveDisplay(uint32_t) {}

void GfxDevice::AsyncResourceUpload(int32_t timeSliceMs, int32_t bufferSizeMB)
{
    // The upload system is reached through a function table; while no step function is set, the
    // call does nothing.
    if (const auto step = GetAsyncUploadFunctions().step)
        step(*this, timeSliceMs, bufferSizeMB);
}

void GfxDevice::SyncAsyncResourceUpload(const AsyncUploadHandle& handle, int32_t bufferSizeMB)
{
    // With no wait function set, this returns immediately without waiting for the handle.
    if (const auto wait = GetAsyncUploadFunctions().wait)
        wait(*this, handle, bufferSizeMB);
}

void GfxDevice::CopyBuiltinParams(const GfxDevice& other)
{
    // Replaces the whole set of built-in values; statistics and render-state flags stay this
    // device's own.
    m_BuiltinParamValues = other.m_BuiltinParamValues;
}

// Here the callback runs on the calling thread and has finished when the method returns. It must
// not be null, as it is called unchecked.
void GfxDevice::ExecuteAsync(GfxAsyncCallback callback, void* userData, JobFence* fence)
{
    // The wait precedes the callback so that it can use what the fenced jobs produce. A null or
    // clear fence means there is nothing to wait for.
    if (fence != nullptr && !fence->IsClear())
        SyncFence(*fence);
    callback(userData);
}
