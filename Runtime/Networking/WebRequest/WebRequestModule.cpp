#include "Runtime/Networking/WebRequest/WebRequestModule.h"

#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/WorkerJobQueue.h"
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequest.h"
#include "Runtime/Networking/WebRequest/KestrumWebRequestAsyncOperation.h"
#include "Runtime/Networking/WebRequest/WebRequestRegistry.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"

#include <atomic>
#include <vector>

namespace
{
// How often shutdown looks whether the aborted requests have ended.
constexpr double kShutdownPollSeconds = 0.001;

std::atomic<bool> s_Initialized{false};

// Operations of ended requests, waiting for the main thread.
struct CompletionQueue
{
    Mutex lock;
    std::vector<KestrumWebRequestAsyncOperation*> operations;
};

CompletionQueue& GetCompletionQueue()
{
    static CompletionQueue queue;
    return queue;
}

std::vector<KestrumWebRequestAsyncOperation*> TakeCompletions()
{
    std::vector<KestrumWebRequestAsyncOperation*> taken;
    CompletionQueue& queue = GetCompletionQueue();
    ScopedMutexLock lock(queue.lock);
    taken.swap(queue.operations);
    return taken;
}

void InitializeAtStartup(void*)
{
    InitializeWebRequestModule();
}

void ShutdownAtCleanup(void*)
{
    ShutdownWebRequestModule();
}

const int s_Registered = RegisterRuntimeInitializeAndCleanupAt<int>(0, &InitializeAtStartup, &ShutdownAtCleanup);
}

void InitializeWebRequestModule()
{
    if (s_Initialized.load(std::memory_order_acquire))
        return;
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    callbacks.engineGraphicsStarted.Register(&CreateWebRequestJobQueue);
    // Before the engine's job queues go down, whose workers still carry the transfers.
    callbacks.beforeDestroyRemainingObjects.Register(&ShutdownWebRequestModule);
    GetPlayerLoopHooks().webRequestsUpdate = &UpdateWebRequests;
    s_Initialized.store(true, std::memory_order_release);
}

void ShutdownWebRequestModule()
{
    if (!s_Initialized.load(std::memory_order_acquire))
        return;
    // Aborted outside the registry's lock: the last release of a request takes that lock.
    const std::vector<KestrumWebRequest*> sending = WebRequestRegistry::RetainSending();
    for (KestrumWebRequest* request : sending)
        request->Abort();
    // An aborted transfer ends at once; its job then finishes the request as failed, hands its
    // operation over and lets go of the request. Shutdown returns only after every job has returned,
    // so nothing touches a request or its handlers afterwards.
    while (KestrumWebRequest::GetRunningJobCount() > 0)
        Thread::Sleep(kShutdownPollSeconds);
    for (KestrumWebRequest* request : sending)
        request->Release();
    // No coroutine resumes while the engine goes down: the waiting records are only let go.
    for (KestrumWebRequestAsyncOperation* operation : TakeCompletions())
    {
        operation->CancelCoroutine();
        operation->Release();
    }
    EngineCallbackRegistry& callbacks = GetEngineCallbackRegistry();
    callbacks.engineGraphicsStarted.Unregister(&CreateWebRequestJobQueue);
    callbacks.beforeDestroyRemainingObjects.Unregister(&ShutdownWebRequestModule);
    GetPlayerLoopHooks().webRequestsUpdate = nullptr;
    s_Initialized.store(false, std::memory_order_release);
}

bool IsWebRequestModuleInitialized()
{
    return s_Initialized.load(std::memory_order_acquire);
}

void CreateWebRequestJobQueue()
{
    GetWebRequestJobQueue().SetThreadPriority(Thread::kNormalPriority);
}

void UpdateWebRequests()
{
    for (KestrumWebRequestAsyncOperation* operation : TakeCompletions())
    {
        operation->InvokeCoroutine();
        operation->Release();
    }
}

void QueueWebRequestCompletion(KestrumWebRequestAsyncOperation* operation)
{
    CompletionQueue& queue = GetCompletionQueue();
    ScopedMutexLock lock(queue.lock);
    queue.operations.push_back(operation);
}
