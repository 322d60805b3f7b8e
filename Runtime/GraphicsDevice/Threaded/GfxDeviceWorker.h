#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/GraphicsDevice/GfxDeviceStats.h"

#include <atomic>
#include <cstdint>

class CommandStreamBuffer;
class GfxCommandReader;
class GfxDevice;
class Thread;
class ThreadedDisplayList;

// The render-thread half of the threaded device: owns the real device and runs the commands the
// client writes, one after the other in stream order. It swaps the client's proxies for the real
// objects, answers synchronous commands through the reply semaphore, counts CPU fences, paces
// presents, publishes frame statistics, hands the device's thread ownership back and forth and
// plays display lists, nested up to its maximum depth. Without a thread it only plays display
// lists, at once, on the calling thread.
class GfxDeviceWorker
{
public:
    // Event semaphores: 0 after a present that asks for it, 2 after every CPU fence.
    static constexpr int kPresentEvent = 0;
    static constexpr int kFenceEvent = 2;
    static constexpr int kEventCount = 3;
    // Lists of compute handles in one record.
    static constexpr uint32_t kMaxComputeListEntries = 16;

    GfxDeviceWorker(int32_t maxDepth, CommandStreamBuffer* mainStream);
    virtual ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Logs the command as not handled, naming the one executed before it.
    virtual void ReportUnhandledCommand(int32_t lastCommand, uint32_t command, CommandStreamBuffer& stream);
    // No processor affinity.
    virtual int GetThreadProcessor() const { return -1; }
    // The normal priority.
    virtual int GetThreadPriority() const { return 2; }
    virtual void RunUntilQuit();

    // Takes the real device and registers it; threaded, starts the render thread
    // "KestrumGfxDeviceWorker", which takes the device's thread ownership and runs until quit.
    // Returns the device.
    GfxDevice* Start(GfxDevice* device, bool threaded);

    // Executes exactly one command of the stream.
    void RunCommand(CommandStreamBuffer& stream);
    // Plays an already patched display list at once on the calling thread.
    void CallImmediate(ThreadedDisplayList* list);
    // The bulk data of the command being read: by pointer, in place, or (larger than half the
    // ring, not in a list) assembled from its chunks in m_TempBuffer. Null when the stream failed.
    const void* ReadBufferData(GfxCommandReader& reader, uint64_t size, bool byPointer);

    // A worker without a thread first runs what its stream holds on the waiting thread, so the
    // reply or event it waits for has been given.
    void WaitForSignal();
    void WaitForEvent(int index);
    // Returns once the worker has executed the fence's command.
    void WaitOnCPUFence(uint32_t fence);
    void GetLastFrameStats(GfxDeviceStats& out);

    GfxDevice* GetDevice() const { return m_Device; }
    bool IsThreaded() const { return m_Thread != nullptr; }
    bool HasQuit() const { return m_Quit; }
    bool OwnsDevice() const { return m_OwnsDevice; }
    int32_t GetPresentedFrame() const { return m_PresentedFrame.load(std::memory_order_acquire); }
    int32_t GetCompletedFences() const { return m_CompletedFences.load(std::memory_order_acquire); }
    int32_t GetPlaybackDepth() const { return m_PlaybackDepth; }
    size_t GetTempBufferCapacity() const { return m_TempBuffer.capacity(); }

private:
    static void* RunGfxDeviceWorker(void* worker);

    // One group of commands each; false when the id is not theirs.
    bool ExecuteStateCommand(uint32_t id, GfxCommandReader& reader);
    bool ExecuteResourceCommand(uint32_t id, GfxCommandReader& reader);
    bool ExecuteSurfaceCommand(uint32_t id, GfxCommandReader& reader);
    bool ExecuteFrameCommand(uint32_t id, GfxCommandReader& reader);
    bool ExecuteComputeCommand(uint32_t id, GfxCommandReader& reader);
    bool ExecuteStreamCommand(uint32_t id, GfxCommandReader& reader);

    void UploadTexture(uint32_t id, GfxCommandReader& reader);
    void WriteBuffer(GfxCommandReader& reader);
    void DrawBuffers(GfxCommandReader& reader);
    void UploadDynamicVBOChunk(GfxCommandReader& reader);
    void DrawDynamicVBOChunk(GfxCommandReader& reader);
    void SetRenderTargets(GfxCommandReader& reader);
    void SetShaders(GfxCommandReader& reader);
    void PresentFrame(GfxCommandReader& reader);
    void CallDisplayList(GfxCommandReader& reader);
    void PushDisplayList(ThreadedDisplayList* list);
    void EndDisplayList();
    void FreeTempBuffer();
    void RunWrittenCommandsIfUnthreaded();
    // The count of a list of compute handles, checked against the fixed tables it fills.
    bool CheckComputeListCount(uint32_t count, uint32_t id);

    dynamic_array<uint8_t> m_TempBuffer;
    Semaphore m_EventSemaphores[kEventCount];
    Semaphore m_ReplySemaphore;
    Mutex m_StatsMutex;
    GfxDeviceStats m_FrameStats;
    GfxDevice* m_Device = nullptr;
    Thread* m_Thread = nullptr;
    CommandStreamBuffer* m_CurrentStream;
    CommandStreamBuffer* m_MainStream;
    CommandStreamBuffer* m_PlaybackStreams = nullptr;
    ThreadedDisplayList** m_PlayingLists = nullptr;
    int32_t m_PlaybackDepth = 0;
    int32_t m_MaxDepth;
    std::atomic<int32_t> m_CompletedFences{0};
    std::atomic<int32_t> m_PresentedFrame{0};
    bool m_OwnsDevice = true;
    bool m_Quit = false;
    // The reader's wait time when the client's frame statistics began.
    double m_WaitTimeAtFrameStart = 0;
};

// Creates the real device of the renderer and starts the worker on it; null, and no thread, when
// the device cannot be made.
GfxDevice* StartGfxWorker(GfxDeviceWorker* worker, int32_t renderer, bool threaded, bool deviceFlag);

// The id of the last command any worker executed.
int32_t GetLastGfxCommand();
