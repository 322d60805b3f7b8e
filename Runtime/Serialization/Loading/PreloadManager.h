#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <cstdint>

class PreloadManagerOperation;

// Options of one integration step.
enum PreloadStepFlags : uint32_t
{
    kPreloadStepDefault = 0,
    // Neither starts the loading thread nor waits for scene activation (shutdown).
    kPreloadStepNoThreadStartForceActivation = 1,
    // Integrates even an operation that does not allow scene activation (synchronous waits).
    kPreloadStepForceActivation = 2,
};

// The loading thread attaches to the script runtime while it runs. The scripting layer, which sits
// above, installs these when it starts and removes them (all null) when it stops.
struct LoadingThreadScriptAttach
{
    ScriptingDomainPtr (*getDomain)();
    ScriptingThreadPtr (*attach)(ScriptingDomainPtr domain);
    void (*detach)(ScriptingThreadPtr thread);
};
void SetLoadingThreadScriptAttach(const LoadingThreadScriptAttach& functions);

// Asynchronous loading: operations are queued, the loading thread "KestrumPreload" performs them one
// at a time (the highest priority first, the earliest among equals), and the main thread integrates
// the performed ones in order within a per-frame time budget set by the thread's priority. The
// thread starts on the first update after something was queued.
//
// Integration is in order: an operation that does not allow scene activation stays at the head and
// holds back every operation behind it until activation is allowed (or a synchronous wait forces
// it). The unused-asset collection that a replacing scene load queues behind itself also keeps the
// loading thread waiting until it is integrated, so while such a load waits for activation, later
// loads are not even read.
class PreloadManager : public Thread
{
public:
    // Monotonic time in nanoseconds.
    typedef uint64_t (*MonotonicClock)();

    static constexpr size_t kThreadStackSize = 0x20000;
    static constexpr size_t kThreadTempAllocatorSize = 0x40000;
    // A budget that lets every time-sliced step run to its end.
    static constexpr int32_t kUnlimitedBudget = 2147483647;

    explicit PreloadManager(MonotonicClock clock = &MonotonicNanoseconds);
    // Stops the thread; pending operations are dropped with their completion callbacks cancelled.
    ~PreloadManager();

    // Takes a reference on the operation (the caller keeps its own) and wakes the thread.
    void AddToQueue(PreloadManagerOperation* operation);
    // Once per frame: integrates within the budget, or everything at once when an operation must
    // complete next frame.
    void UpdatePreloading();
    // Every load then completes in the frame after it was queued, however long it takes: a run
    // driven by a script of frames shows the same frames on a fast machine and a slow one.
    void SetCompleteEveryLoadNextFrame(bool complete) { m_CompleteEveryLoadNextFrame = complete; }
    // Starts the thread when needed and integrates at most the head of the integration queue; true
    // when it did.
    bool UpdatePreloadingSingleStep(uint32_t flags, int32_t budgetMilliseconds);
    // Finishes every queued operation on the calling (main) thread, activation forced.
    void WaitForAllAsyncOperationsToComplete();
    bool IsLoadingOrQueued();
    // Lets the operations the thread already took finish, joins the thread and drops the pending
    // ones (their clean-ups run, their callbacks do not).
    void Stop();

    // The main thread's integration budget per frame for a priority level of the loading thread.
    static int32_t GetIntegrationBudget(int priorityLevel);
    static uint64_t MonotonicNanoseconds();

private:
    static void* LoadingThreadEntry(void* userData);
    void RunLoadingThread();
    void StartThreadIfNeeded(bool noStart);
    // Takes the operation to perform next from the pending queue into the integration queue.
    PreloadManagerOperation* TakeNextOperation();
    void ProcessSingleOperation();

    MonotonicClock m_Clock;
    Semaphore* m_WakeSemaphore;
    Semaphore m_IntegratedSemaphore;
    Mutex m_QueueMutex;
    dynamic_array<PreloadManagerOperation*> m_PendingQueue;
    dynamic_array<PreloadManagerOperation*> m_IntegrationQueue;
    ScriptingDomainPtr m_ScriptDomain;
    LoadingThreadScriptAttach m_ScriptAttach;
    bool m_CompleteEveryLoadNextFrame = false;
};

// The process-wide manager, made on first use.
PreloadManager& GetPreloadManager();
// Stops and destroys it (player shutdown).
void ReleasePreloadManager();
// Whether GetPreloadManager has made it (and ReleasePreloadManager not yet freed it).
bool IsPreloadManagerCreated();
// Stops it when it exists (player quit).
void StopPreloadManager();
