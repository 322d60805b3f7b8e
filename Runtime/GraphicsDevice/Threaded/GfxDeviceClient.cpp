// The client device's construction, its command helpers, thread ownership, frames, fences and
// statistics.

#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/ClientRenderSurface.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

#include <cstring>

namespace
{
constexpr int kDisplayListNestingLevels = 4;

ClientRenderSurface* MakeBackBufferRecord(bool color)
{
    auto* record =
        static_cast<ClientRenderSurface*>(KS_MALLOC_ALIGNED(sizeof(ClientRenderSurface), 16, MemoryLabel::GfxDevice));
    // No constructor runs on this memory; the zeroes make the real surface null and the use state
    // kFresh.
    memset(static_cast<void*>(record), 0, sizeof(ClientRenderSurface));
    record->depth = 1;
    record->colorSurface = color ? 1 : 0;
    record->backBuffer = 1;
    return record;
}
}

// Fills the preset tables without native states, since no device is attached yet, then creates the
// streams before the worker, which is handed the main one. Context 0 carries the commands sent to
// the worker and context 1, which is growable, the recordings.
GfxDeviceClient::GfxDeviceClient(bool threaded, uint32_t creationFlags)
    : m_CreationFlags(creationFlags),
      m_Threaded(threaded),
      m_Serialize(threaded),
      m_ShaderValueScratch(MemoryLabel::GfxDevice)
{
    for (int mask = 0; mask < 16; ++mask)
        m_PresetBlendStates[mask] = ClientDeviceBlendState{MakePresetBlendDescription(15), nullptr};
    for (ClientDeviceDepthState& preset : m_PresetDepthStates)
        preset = ClientDeviceDepthState{GfxDepthState{1, 2}, nullptr};
    // The index is the cull value itself, so entry 2 describes cull mode 2.
    for (int cull = 0; cull < 3; ++cull)
        m_PresetRasterStates[cull] = ClientDeviceRasterState{GfxRasterState{cull, 0, 0.0f}, nullptr};
    ResetMatrixMirrors();

    if (m_Threaded)
    {
        m_DisplayListContexts[0].m_Stream->Create(CommandStreamBuffer::kModeThreaded, kMainStreamSize);
        m_DisplayListContexts[0].ClearFlags();
    }
    m_DisplayListContexts[1].m_Stream->Create(CommandStreamBuffer::kModeGrowable, 0);
    m_CurrentContext = &m_DisplayListContexts[0];
    m_CommandStream = m_CurrentContext->m_Stream;

    // Either flag leaves the client without a worker; CanWaitForWorker then returns false and the
    // waits are skipped.
    if ((creationFlags & (kGfxCreateNoWorker | kGfxCreateNoWait)) == 0)
        m_Worker = KS_NEW(GfxDeviceWorker, MemoryLabel::GfxDevice)(kDisplayListNestingLevels, m_CommandStream);

    m_BackBufferColor = MakeBackBufferRecord(true);
    m_BackBufferDepth = MakeBackBufferRecord(false);
}

GfxDeviceClient::~GfxDeviceClient()
{
    ReleaseBaseResources();
    if (m_Threaded && m_RealDevice != nullptr)
    {
        // Quit goes out and is waited for before anything below is freed, because commands still
        // queued may refer to those objects.
        GfxCommandWriter writer(*m_CommandStream);
        writer.WriteCommand<kGfxCmd_Quit>();
        SubmitAndWait();
    }
    m_VertexDeclarations.Clear();
    // Boxes of constant buffers never destroyed; the worker no longer reads them after it quit.
    for (GfxComputeConstantBufferBox* box : m_ComputeConstantBufferBoxes)
    {
        if (box != nullptr)
            KS_FREE(box, MemoryLabel::GfxThread);
    }
    KS_DELETE(m_Worker, MemoryLabel::GfxDevice);
    KS_FREE(m_BackBufferColor, MemoryLabel::GfxDevice);
    KS_FREE(m_BackBufferDepth, MemoryLabel::GfxDevice);
    KS_DELETE(m_NoDevice, MemoryLabel::GfxDevice);
    m_CommandStream = nullptr;
    m_CurrentContext = nullptr;
}

// Binds the client to the device that will execute its commands, taking over its renderer and back
// buffer surfaces. Passing null detaches it: the renderer becomes 0 and no preset states are
// created.
void GfxDeviceClient::AttachRealDevice(GfxDevice* device)
{
    m_RealDevice = device;
    if (device == nullptr)
    {
        SetRenderer(0);
        GfxDevice::SetAuxiliaryInt(1);
        m_FrameToken = 0;
        return;
    }
    SetRenderer(device->GetRenderer());
    GfxDevice::SetAuxiliaryInt(device->GetAuxiliaryInt());
    m_FrameToken = 0;
    // From here GetRealSurface can translate the client's back buffer records into the device's
    // own surfaces.
    m_BackBufferColor->m_RealSurface = device->GetBackBufferColorSurface();
    m_BackBufferDepth->m_RealSurface = device->GetBackBufferDepthSurface();
    // While ownership is held m_Serialize is false, so device work in between runs on this thread
    // instead of travelling through the stream.
    AcquireThreadOwnership();
    CreatePresetStates();
    ReleaseThreadOwnership();
}

GfxDevice& GfxDeviceClient::Real() const
{
    if (m_RealDevice != nullptr)
        return *m_RealDevice;
    // A client made without a real device still answers every forwarded call.
    auto* self = const_cast<GfxDeviceClient*>(this);
    // Created on first use and kept until the destructor, so the returned reference stays valid
    // between calls.
    if (self->m_NoDevice == nullptr)
        self->m_NoDevice = KS_NEW(NullGfxDevice, MemoryLabel::GfxDevice)();
    return *self->m_NoDevice;
}

bool GfxDeviceClient::CanWaitForWorker() const
{
    return m_Worker != nullptr && (m_CreationFlags & kGfxCreateNoWait) == 0;
}

void GfxDeviceClient::Submit()
{
    m_CommandStream->SubmitWrites();
}

// Publishes the pending commands and blocks for one worker signal. The last command written should
// therefore be one the worker answers, such as Quit or FinishRendering. Without a worker to wait
// for, it only publishes.
void GfxDeviceClient::SubmitAndWait()
{
    m_CommandStream->SubmitWrites();
    if (CanWaitForWorker())
        m_Worker->WaitForSignal();
}

void GfxDeviceClient::MarkRecordingInvalid()
{
    // The flag belongs to the recording's context and stays set until that context is cleared, so
    // one such call invalidates the whole recording. Outside a recording nothing happens.
    if (m_RecordingDepth > 0)
        m_CurrentContext->m_Invalid = true;
}

void GfxDeviceClient::WriteBufferData(const void* data, uint64_t size, bool byPointer)
{
    GfxCommandWriter(*m_CommandStream).WriteBulkData(data, size, byPointer, m_RecordingDepth > 0);
}

void GfxDeviceClient::WakeRenderThread()
{
    m_CommandStream->SubmitWrites();
}

int32_t GfxDeviceClient::GetAPILevel() const
{
    // Answers 0 without a device, and does not create the null device as Real() would.
    return m_RealDevice != nullptr ? m_RealDevice->GetAPILevel() : 0;
}

bool GfxDeviceClient::IsValidState() const
{
    // Having no device counts as valid, so HandleInvalidState has nothing to recover then.
    return m_RealDevice == nullptr || m_RealDevice->IsValidState();
}

bool GfxDeviceClient::IsFrameRenderable() const
{
    // A threaded client answers true at once and does not query the device from this thread.
    return m_Threaded || Real().IsFrameRenderable();
}

int32_t GfxDeviceClient::GetDefaultRTFormat() const
{
    return Real().GetDefaultRTFormat();
}

int32_t GfxDeviceClient::GetDefaultHDRRTFormat() const
{
    return Real().GetDefaultHDRRTFormat();
}

bool GfxDeviceClient::IsRenderTargetSizeValid(int32_t width, int32_t height, int32_t colorFormat,
                                              int32_t depthFormat) const
{
    return Real().IsRenderTargetSizeValid(width, height, colorFormat, depthFormat);
}

bool GfxDeviceClient::DeviceQueryA() const
{
    return Real().DeviceQueryA();
}

uint64_t GfxDeviceClient::DeviceQueryB(const void* object) const
{
    return Real().DeviceQueryB(object);
}

uint64_t GfxDeviceClient::DeviceQueryC() const
{
    return Real().DeviceQueryC();
}

void GfxDeviceClient::RestoreAfterDeviceLoss()
{
    // The device is called directly below, so the worker has to give it up first.
    AcquireThreadOwnership();
    Real().RestoreAfterDeviceLoss();
    ReleaseThreadOwnership();
}

void* GfxDeviceClient::GetNativeDevicePointer()
{
    AcquireThreadOwnership();
    void* result = Real().GetNativeDevicePointer();
    ReleaseThreadOwnership();
    return result;
}

void* GfxDeviceClient::GetNativeTexturePointer(TextureID texture)
{
    AcquireThreadOwnership();
    void* result = Real().GetNativeTexturePointer(texture);
    ReleaseThreadOwnership();
    return result;
}

// Moves the real device from the worker to the calling thread. Calls nest: the one that raises the
// depth from 0 to 1 does the handover, and deeper ones only count. Each call needs a matching
// ReleaseThreadOwnership.
void GfxDeviceClient::AcquireThreadOwnership()
{
    if (!m_Threaded)
        return;
    if (m_OwnershipDepth++ > 0)
        return;
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_ReleaseThreadOwnership>();
    // The worker must have let go before this thread acquires the device, hence the wait between
    // the two steps.
    SubmitAndWait();
    Real().AcquireThreadOwnership();
    SetRealGfxDeviceThreadOwnership();
    // Later calls now go straight to the device; the release command above still had to use the
    // stream.
    m_Serialize = false;
}

void GfxDeviceClient::ReleaseThreadOwnership()
{
    if (!m_Threaded)
        return;
    // Only the outermost release hands the device back: depth 2 becomes 1 and returns, depth 1
    // becomes 0 and continues.
    if (--m_OwnershipDepth > 0)
        return;
    // The reverse order of acquiring: this thread lets go first, then the worker takes over, and
    // the wait ensures it has done so before further commands are written.
    Real().ReleaseThreadOwnership();
    m_Serialize = true;
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_AcquireThreadOwnership>();
    SubmitAndWait();
}

// Tries to recover a device that reports an invalid state and returns whether it can be used. An
// open frame is closed for the attempt and reopened only on success, so after a failure the client
// is no longer inside a frame.
bool GfxDeviceClient::HandleInvalidState()
{
    if (IsValidState())
        return true;
    WaitForAllGfxJobs();
    const bool wasInsideFrame = IsInsideFrame();
    // Ended before ownership is requested, so a serialized EndFrame reaches the worker ahead of
    // the release command.
    if (wasInsideFrame)
        EndFrame();
    AcquireThreadOwnership();
    const bool recovered = Real().HandleInvalidState();
    ReleaseThreadOwnership();
    if (wasInsideFrame && recovered)
    {
        BeginFrame();
        return true;
    }
    return recovered;
}

void GfxDeviceClient::BeginFrame()
{
    SetInsideFrame(true);
    if (m_Serialize)
    {
        // Waits for the signal requested by the last present, which keeps the client from running
        // more than one presented frame ahead of the worker.
        if (m_PresentPending && CanWaitForWorker())
            m_Worker->WaitForEvent(GfxDeviceWorker::kPresentEvent);
        m_PresentPending = false;
        GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_BeginFrame>();
    }
    else
        Real().BeginFrame();
}

void GfxDeviceClient::EndFrame()
{
    // An unmatched call is ignored, so no EndFrame is sent without an open frame.
    if (!IsInsideFrame())
        return;
    SetInsideFrame(false);
    if (m_Serialize)
        GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_EndFrame>();
    else
        Real().EndFrame();
}

void GfxDeviceClient::PresentFrame()
{
    PresentWithTarget(nullptr);
}

void GfxDeviceClient::PresentFrameEx(int32_t target)
{
    PresentWithTarget(&target);
}

void GfxDeviceClient::PresentWithTarget(const int32_t* target)
{
    // Reset on both paths below, since after a present the back buffer's earlier use no longer
    // counts.
    m_BackBufferColor->m_UseState = ClientRenderSurface::kFresh;
    m_BackBufferDepth->m_UseState = ClientRenderSurface::kFresh;
    if (!m_Serialize)
    {
        if (target != nullptr)
            Real().PresentFrameEx(*target);
        else
            Real().PresentFrame();
        return;
    }
    // At most one present waits to be signalled: a second one before the next frame asks for none,
    // which keeps the semaphore's count in step with the waits.
    GfxPresentRecord record = {};
    record.signalRequest = m_PresentPending ? 0 : 1;
    // Two presents followed by BeginFrame send requests 1 and 0, and BeginFrame waits once.
    m_PresentPending = true;
    record.recordPresent = target != nullptr ? 1 : 0;
    record.frameNumber = ++m_PresentFrame;
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_PresentFrame>();
    writer.WriteInPlace(&record, sizeof(record));
    if (target != nullptr)
        writer.WriteI32(*target);
    // Published without waiting; the wait is left to the next BeginFrame.
    writer.Submit();
}

void GfxDeviceClient::FinishRendering()
{
    if (!m_Serialize)
    {
        Real().FinishRendering();
        return;
    }
    GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_FinishRendering>();
    // Unlike a present, this returns only after the worker has answered.
    SubmitAndWait();
}

uint32_t GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    GfxCommandWriter writer(*m_CommandStream);
    writer.WriteCommand<kGfxCmd_InsertCPUFence>();
    writer.Submit();
    // The command carries no number; the fence is the client's count of inserted fences. With the
    // counter at 5 this returns 6, the value GetNextCPUFence gave just before. Unthreaded clients
    // get 0.
    return static_cast<uint32_t>(++m_CPUFence);
}

uint32_t GfxDeviceClient::GetNextCPUFence()
{
    return m_Threaded ? static_cast<uint32_t>(m_CPUFence + 1) : 0;
}

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (!m_Threaded)
        return;
    // Compared as a signed distance, so the counter may wrap.
    if (static_cast<int32_t>(fence - static_cast<uint32_t>(m_CPUFence)) > 0)
    {
        // With the counter at 10, fence 11 is at distance 1 and is refused because it was never
        // inserted, while fence 10 is accepted. After a wrap to 2, fence 0xFFFFFFFF is at distance
        // -3 and still counts as past.
        ErrorString("CPU fence is invalid or very old!");
        return;
    }
    if (CanWaitForWorker())
        m_Worker->WaitOnCPUFence(fence);
}

void GfxDeviceClient::ResetFrameStats()
{
    // The client and the real device each keep statistics, so both are reset; the same pairing
    // holds for the timing, save and restore calls below.
    GfxDevice::ResetFrameStats();
    if (m_Serialize)
        GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_ResetFrameStats>();
    else
        Real().ResetFrameStats();
}

void GfxDeviceClient::BeginStatsTiming()
{
    m_BackBufferColor->m_UseState = ClientRenderSurface::kFresh;
    m_BackBufferDepth->m_UseState = ClientRenderSurface::kFresh;
    GfxDevice::BeginStatsTiming();
    // The stream's wait time keeps accumulating, so the starting value is stored for
    // EndStatsTiming to subtract.
    m_WriterWaitAtFrameStart = m_CommandStream->GetWriterWaitTime();
    if (m_Serialize)
        GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_BeginFrameStats>();
    else
        Real().BeginStatsTiming();
}

void GfxDeviceClient::EndStatsTiming()
{
    GfxDevice::EndStatsTiming();
    GfxDeviceStats& stats = GetFrameStats();
    if (m_Serialize)
    {
        // Time spent waiting for room in the ring is the render thread's, not the main thread's.
        const double waited = m_CommandStream->GetWriterWaitTime() - m_WriterWaitAtFrameStart;
        // If the wait time went from 2 ms to 5 ms during the interval, 3 ms are taken off the
        // measured time.
        stats.timedSeconds -= static_cast<float>(waited);
        GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_EndClientFrameStats>();
    }
    else
        Real().EndStatsTiming();
}

void GfxDeviceClient::SaveStats()
{
    GfxDevice::SaveStats();
    if (m_Serialize)
        GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_SaveDrawStats>();
    else
        Real().SaveStats();
}

void GfxDeviceClient::RestoreStats()
{
    GfxDevice::RestoreStats();
    // Travels in stream order, so the worker restores after the saves and draws that were written
    // before it.
    if (m_Serialize)
        GfxCommandWriter(*m_CommandStream).WriteCommand<kGfxCmd_RestoreDrawStats>();
    else
        Real().RestoreStats();
}
