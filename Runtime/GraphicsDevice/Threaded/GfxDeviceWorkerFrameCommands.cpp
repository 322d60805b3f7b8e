/*
 * Replays frame-level commands from the client's stream on the real device: frame begin, end and
 * present, readbacks, stats, thread ownership, plugin events and async uploads.
 * ExecuteFrameCommand returns true when the id is one of its own, even if the work was skipped,
 * and false otherwise. Operands have to be read in the order they lie in the stream. Where a
 * client waits for an answer, the result is stored first and m_ReplySemaphore is signalled last.
 * Fences and presents use their own entries of m_EventSemaphores instead.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/CommandStreamBuffer.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandRecords.h"
#include "Runtime/GraphicsDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"

#include <atomic>
#include <cstring>

bool GfxDeviceWorker::ExecuteFrameCommand(uint32_t id, GfxCommandReader& reader)
{
    GfxDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmd_BeginFrame: device.BeginFrame(); return true;
    case kGfxCmd_EndFrame: device.EndFrame(); return true;
    case kGfxCmd_PresentFrame: PresentFrame(reader); return true;
    case kGfxCmd_HandleInvalidState:
    {
        bool* result = reader.ReadPointer<bool>();
        const bool valid = device.HandleInvalidState();
        if (result != nullptr)
            *result = valid;
        // Signalled even when no result pointer was sent, and only after the result is stored, so
        // a thread woken here finds the value in place.
        m_ReplySemaphore.Signal();
        return true;
    }
    case kGfxCmd_FinishRendering:
        device.FinishRendering();
        m_ReplySemaphore.Signal();
        return true;
    case kGfxCmd_InsertCPUFence:
        reader.Release();
        // The count goes up before the event is signalled, so a thread woken by the event already
        // finds the new count. The release order makes the work done before the fence visible to a
        // thread that loads the count with acquire.
        m_CompletedFences.fetch_add(1, std::memory_order_release);
        m_EventSemaphores[kFenceEvent].Signal();
        return true;
    case kGfxCmd_ReadPixelsRGBA8:
    {
        // Copied out of the stream, so the fields do not depend on the reader's position
        // afterwards.
        const GfxReadPixelsRecord record = reader.ReadAlignedCopy<GfxReadPixelsRecord>();
        const bool captured =
            device.CaptureScreenshot(record.x, record.y, record.width, record.height, record.destination);
        if (record.result != nullptr)
            *record.result = captured;
        reader.Release();
        m_ReplySemaphore.Signal();
        return true;
    }
    case kGfxCmd_ReadbackImage:
    {
        const GfxReadbackImageRecord record = reader.ReadAlignedCopy<GfxReadbackImageRecord>();
        // A null image gives false without a device call, and the reply is still sent so the
        // client does not stay blocked.
        const bool read =
            record.image != nullptr && device.ReadbackImage(*record.image, record.x, record.y, record.width,
                                                            record.height, record.destinationX, record.destinationY);
        if (record.result != nullptr)
            *record.result = read;
        reader.Release();
        m_ReplySemaphore.Signal();
        return true;
    }
    case kGfxCmd_SetActiveContext:
        // The context pointer travels as a 64-bit integer and is turned back into a pointer here.
        device.RestoreContextState(reinterpret_cast<void*>(reader.ReadAligned64()));
        reader.Release();
        m_ReplySemaphore.Signal();
        return true;
    case kGfxCmd_ResetFrameStats: device.ResetFrameStats(); return true;
    case kGfxCmd_BeginFrameStats:
        device.BeginStatsTiming();
        // The reader's wait time is a running total, so its value now is the base that
        // kGfxCmd_EndClientFrameStats subtracts.
        m_WaitTimeAtFrameStart = reader.GetStream().GetReaderWaitTime();
        return true;
    case kGfxCmd_EndClientFrameStats:
    {
        device.EndStatsTiming();
        // The time the render thread sat waiting for commands is not the frame's work.
        const double waited = reader.GetStream().GetReaderWaitTime() - m_WaitTimeAtFrameStart;
        // With a total of 2.0 seconds at the start and 2.5 now, 0.5 is taken off. The difference
        // is formed in double and narrowed afterwards, so a large running total does not cost
        // precision.
        device.GetFrameStats().timedSeconds -= static_cast<float>(waited);
        return true;
    }
    case kGfxCmd_SaveDrawStats: device.SaveStats(); return true;
    case kGfxCmd_RestoreDrawStats: device.RestoreStats(); return true;
    case kGfxCmd_SynchronizeStats:
    {
        // Held for the whole copy, so a thread that takes the same mutex cannot see half-updated
        // stats.
        ScopedMutexLock lock(m_StatsMutex);
        m_FrameStats = device.GetFrameStats();
        return true;
    }
    case kGfxCmd_AcquireThreadOwnership:
        device.AcquireThreadOwnership();
        SetRealGfxDeviceThreadOwnership();
        m_OwnsDevice = true;
        reader.Release();
        // The reply goes out once the device, the thread mark and m_OwnsDevice are all set, so the
        // waiting client cannot go on in the middle of the handover.
        m_ReplySemaphore.Signal();
        return true;
    case kGfxCmd_ReleaseThreadOwnership:
        device.ReleaseThreadOwnership();
        m_OwnsDevice = false;
        reader.Release();
        m_ReplySemaphore.Signal();
        return true;
    case kGfxCmd_InvokePluginDeviceEvent: device.NotifyPluginsOfDeviceEvent(reader.ReadI32()); return true;
    case kGfxCmd_IssuePluginEvent:
    {
        const GfxPluginEventCallback callback = reinterpret_cast<GfxPluginEventCallback>(reader.ReadAligned64());
        // Read before the null test, so the event id leaves the stream even when there is no
        // callback to run.
        const int32_t eventId = reader.ReadI32();
        if (callback != nullptr)
            device.IssuePluginEvent(callback, eventId);
        return true;
    }
    case kGfxCmd_SelectStereoEye: device.SetStereoTarget(reader.ReadU32() != 0); return true;
    case kGfxCmd_NotifyStereoDeviceA: device.DisplayDeviceHookA(reader.ReadI32()); return true;
    case kGfxCmd_NotifyStereoDeviceB: device.DisplayDeviceHookB(reader.ReadI32()); return true;
    case kGfxCmd_NotifyStereoDeviceC: device.DisplayDeviceHookC(reader.ReadI32()); return true;
    case kGfxCmd_SetActiveDisplay:
        device.SetActiveDisplay(reader.ReadU32());
        reader.Release();
        return true;
    case kGfxCmd_AsyncResourceUpload:
    {
        // Kept in a local because C++ does not fix the order in which arguments are evaluated; two
        // reads inside one call could swap the values.
        const int32_t timeSliceMs = reader.ReadI32();
        device.AsyncResourceUpload(timeSliceMs, reader.ReadI32());
        reader.Release();
        return true;
    }
    case kGfxCmd_SyncAsyncResourceUpload:
    {
        // This word is not used, but it has to be read to bring the reader to the request record
        // behind it.
        reader.ReadU32();
        const GfxAsyncUploadRequestRecord request = reader.ReadAlignedCopy<GfxAsyncUploadRequestRecord>();
        const int32_t bufferSizeMB = reader.ReadI32();
        // Without a handle there is nothing to sync, yet the reply below is still signalled.
        if (request.handle != nullptr)
            device.SyncAsyncResourceUpload(*request.handle, bufferSizeMB);
        reader.Release();
        m_ReplySemaphore.Signal();
        return true;
    }
    default: return false;
    }
}

void GfxDeviceWorker::PresentFrame(GfxCommandReader& reader)
{
    const GfxPresentRecord record = reader.ReadCopy<GfxPresentRecord>();
    // One more integer is read only when recordPresent is set; reading it in the other case would
    // eat into whatever follows in the stream.
    if (record.recordPresent != 0)
        m_Device->PresentFrameEx(reader.ReadI32());
    else
        m_Device->PresentFrame();
    if (record.signalRequest != 0)
        m_EventSemaphores[kPresentEvent].Signal();
    // Stored after the present call has returned, with release order, so a thread that loads this
    // number with acquire also sees what was written before it.
    m_PresentedFrame.store(record.frameNumber, std::memory_order_release);
    reader.Release();
}
