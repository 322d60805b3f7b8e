/*
 * Runs preload operations on one loading thread and completes them on the main thread. AddToQueue
 * places an operation on the pending queue and wakes the thread, which moves it to the integration
 * queue and performs it, while UpdatePreloadingSingleStep integrates the operation at the front.
 * m_QueueMutex guards both queues. The reference taken in AddToQueue is released after
 * integration, or in Stop for an operation that was never started.
 */
#include "Runtime/Serialization/Loading/PreloadManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Serialization/Loading/LoadOperation.h"
#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"

#include <atomic>
#include <ctime>

namespace
{
PreloadManager* s_PreloadManager = nullptr;
LoadingThreadScriptAttach s_ScriptAttach = {nullptr, nullptr, nullptr};

constexpr double kSynchronousWaitSleep = 0.01;
constexpr double kSynchronousWaitShortSleep = 0.001;
}

void SetLoadingThreadScriptAttach(const LoadingThreadScriptAttach& functions)
{
    s_ScriptAttach = functions;
}

PreloadManager& GetPreloadManager()
{
    // Created on first use without a lock, so the first call must not run on two threads at once.
    if (s_PreloadManager == nullptr)
        s_PreloadManager = KS_NEW(PreloadManager, MemoryLabel::NewDelete)();
    return *s_PreloadManager;
}

void ReleasePreloadManager()
{
    KS_DELETE(s_PreloadManager, MemoryLabel::NewDelete);
    s_PreloadManager = nullptr;
}

bool IsPreloadManagerCreated()
{
    return s_PreloadManager != nullptr;
}

void StopPreloadManager()
{
    if (s_PreloadManager != nullptr)
        s_PreloadManager->Stop();
}

uint64_t PreloadManager::MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

// Milliseconds that one UpdatePreloading call may spend. A level without a case, such as 3, gets
// 4, the same as level 1.
int32_t PreloadManager::GetIntegrationBudget(int priorityLevel)
{
    switch (priorityLevel)
    {
    case 0: return 2;
    case 1: return 4;
    case 2: return 10;
    case 4: return 50;
    default: return 4;
    }
}

PreloadManager::PreloadManager(MonotonicClock clock)
    : m_Clock(clock),
      m_WakeSemaphore(KS_NEW(Semaphore, MemoryLabel::NewDelete)()),
      m_PendingQueue(MemoryLabel::NewDelete),
      m_IntegrationQueue(MemoryLabel::NewDelete),
      m_ScriptDomain(nullptr),
      m_ScriptAttach{nullptr, nullptr, nullptr}
{
    SetName("KestrumPreload");
}

PreloadManager::~PreloadManager()
{
    // Stop leaves a new semaphore behind, which is the one deleted next.
    Stop();
    KS_DELETE(m_WakeSemaphore, MemoryLabel::NewDelete);
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    {
        ScopedMutexLock lock(m_QueueMutex);
        operation->Retain();
        m_PendingQueue.push_back(operation);
    }
    // One signal per operation, matching the loading thread, which takes at most one per wake.
    // Signals are counted, so an operation queued before the thread starts is not missed.
    m_WakeSemaphore->Signal();
}

bool PreloadManager::IsLoadingOrQueued()
{
    ScopedMutexLock lock(m_QueueMutex);
    return !m_PendingQueue.empty() || !m_IntegrationQueue.empty();
}

void PreloadManager::StartThreadIfNeeded(bool noStart)
{
    if (noStart || IsRunning())
        return;
    {
        ScopedMutexLock lock(m_QueueMutex);
        if (m_PendingQueue.empty())
            return;
    }
    // Taken on the main thread: the thread attaches with what the scripting layer installed now.
    m_ScriptAttach = s_ScriptAttach;
    m_ScriptDomain = m_ScriptAttach.getDomain != nullptr ? m_ScriptAttach.getDomain() : nullptr;
    Run(&PreloadManager::LoadingThreadEntry, this, kThreadStackSize, 1);
}

void* PreloadManager::LoadingThreadEntry(void* userData)
{
    static_cast<PreloadManager*>(userData)->RunLoadingThread();
    return nullptr;
}

void PreloadManager::RunLoadingThread()
{
    GetMemoryLabelManager().SetTempAllocatorSize(kThreadTempAllocatorSize);
    ScriptingThreadPtr scriptThread = nullptr;
    if (m_ScriptAttach.attach != nullptr && m_ScriptDomain != nullptr)
        scriptThread = m_ScriptAttach.attach(m_ScriptDomain);
    m_ScriptDomain = nullptr;
    for (;;)
    {
        m_WakeSemaphore->WaitForSignal();
        GetEngineCallbackRegistry().loadingThreadWakeUp.Invoke();
        // Tested before an operation is taken, so after a quit signal the thread starts no further
        // pending work. Detaching happens here because it must be done by the thread that
        // attached.
        if (IsQuitSignaled())
        {
            if (scriptThread != nullptr && m_ScriptAttach.detach != nullptr)
                m_ScriptAttach.detach(scriptThread);
            return;
        }
        ProcessSingleOperation();
        GetMemoryLabelManager().ThreadTempAllocFrameMaintenance();
    }
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    ScopedMutexLock lock(m_QueueMutex);
    if (m_PendingQueue.empty())
        return nullptr;
    // A later operation wins only with a strictly higher priority: the earliest among equals.
    size_t chosen = 0;
    // With priorities 0, 2, 2 this picks index 1.
    for (size_t i = 1; i < m_PendingQueue.size(); ++i)
    {
        if (m_PendingQueue[i]->GetPriority() > m_PendingQueue[chosen]->GetPriority())
            chosen = i;
    }
    PreloadManagerOperation* operation = m_PendingQueue[chosen];
    m_PendingQueue.erase(m_PendingQueue.begin() + chosen);
    // Both queues change under one lock, so IsLoadingOrQueued cannot catch the operation in
    // neither. Being listed before Perform starts also lets the main thread integrate its objects
    // while it is still reading.
    m_IntegrationQueue.push_back(operation);
    return operation;
}

void PreloadManager::ProcessSingleOperation()
{
    PreloadManagerOperation* operation = TakeNextOperation();
    if (operation == nullptr)
        return;
    operation->Perform();
    const bool continueBeforeIntegration = operation->ContinueBeforeIntegration();
    operation->SetStatus(PreloadOperationStatus::kPerformed);
    // The operation may be integrated and released from here on; only the remembered answer is used.
    if (!continueBeforeIntegration)
        m_IntegratedSemaphore.WaitForSignal();
}

// Returns true only when an operation was completed in this step; false means there was nothing to
// do or the front operation is not ready.
bool PreloadManager::UpdatePreloadingSingleStep(uint32_t flags, int32_t budgetMilliseconds)
{
    const bool shutdownStep = (flags & kPreloadStepNoThreadStartForceActivation) != 0;
    StartThreadIfNeeded(shutdownStep);
    if (const auto stepUploads = GetTextureUploadFunctions().stepUploads)
        stepUploads();
    if (ISubstanceSystem* substances = GetSubstanceSystem(); substances != nullptr && substances->IsProcessing())
        substances->Update(true);

    PreloadManagerOperation* operation = nullptr;
    {
        ScopedMutexLock lock(m_QueueMutex);
        if (m_IntegrationQueue.empty())
            return false;
        // The pointer stays valid after the unlock: the loading thread only appends to this queue,
        // and entries are removed only further down in this function.
        operation = m_IntegrationQueue[0];
    }
    // Read before the slice on purpose. If it were read afterwards, the thread could queue its
    // last objects and finish just after the queues were found empty, and the operation would be
    // completed with objects left over.
    const PreloadOperationStatus status = operation->GetStatus();
    if (!operation->IntegrateTimeSliced(budgetMilliseconds))
        return false;
    if (status != PreloadOperationStatus::kPerformed)
        return false;
    // An operation that withholds activation stays at the front and holds up those behind it,
    // unless a flag forces it through.
    if (!shutdownStep && !operation->GetAllowSceneActivation() && (flags & kPreloadStepForceActivation) == 0)
        return false;

    {
        ScopedMutexLock lock(m_QueueMutex);
        m_IntegrationQueue.erase(m_IntegrationQueue.begin());
    }
    operation->IntegrateMainThread();
    // Pairs with the wait in ProcessSingleOperation. The operation has to give the same answer
    // both times, or the thread would wait without end or a spare signal would be left over.
    if (!operation->ContinueBeforeIntegration())
        m_IntegratedSemaphore.Signal();
    operation->SetStatus(PreloadOperationStatus::kIntegrated);
    operation->InvokeCoroutine();
    // Comes last, since this may drop the final reference.
    operation->Release();
    return true;
}

void PreloadManager::UpdatePreloading()
{
    bool completeNow = false;
    {
        ScopedMutexLock lock(m_QueueMutex);
        // A single operation that must complete next frame is enough to make this call finish
        // every queued load.
        completeNow = m_CompleteEveryLoadNextFrame && !(m_PendingQueue.empty() && m_IntegrationQueue.empty());
        for (PreloadManagerOperation* operation : m_PendingQueue)
            completeNow = completeNow || operation->MustCompleteNextFrame();
        for (PreloadManagerOperation* operation : m_IntegrationQueue)
            completeNow = completeNow || operation->MustCompleteNextFrame();
    }
    if (completeNow)
    {
        WaitForAllAsyncOperationsToComplete();
        return;
    }

    const int32_t budget = GetIntegrationBudget(GetPriority());
    const uint64_t start = m_Clock();
    int32_t remaining = budget;
    while (remaining >= 1 && UpdatePreloadingSingleStep(kPreloadStepDefault, remaining))
    {
        const uint64_t elapsedMilliseconds = (m_Clock() - start) / 1000000ull;
        // With a budget of 10, 3.7 ms elapsed counts as 3 and leaves 7. Comparing first keeps the
        // subtraction from going negative.
        remaining = elapsedMilliseconds >= static_cast<uint64_t>(budget)
                        ? 0
                        : budget - static_cast<int32_t>(elapsedMilliseconds);
    }
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    const int previousPriority = GetPriority();
    SetPriority(kHighPriority);
    while (IsLoadingOrQueued())
    {
        // Activation is forced because a scene that withholds it would otherwise keep this loop
        // running forever.
        UpdatePreloadingSingleStep(kPreloadStepForceActivation, kUnlimitedBudget);
        Thread::Sleep(kSynchronousWaitSleep);
        Thread::Sleep(kSynchronousWaitShortSleep);
    }
    SetPriority(previousPriority);
}

void PreloadManager::Stop()
{
    // The quit flag is set before the signal, so the thread sees it when it wakes.
    SignalQuit();
    m_WakeSemaphore->Signal();
    for (;;)
    {
        bool integrationPending = false;
        {
            ScopedMutexLock lock(m_QueueMutex);
            integrationPending = !m_IntegrationQueue.empty();
        }
        if (!IsRunning() && !integrationPending)
            break;
        // Stepping has to go on while the thread is running: it may be blocked until its operation
        // is integrated, and only this step can release it.
        UpdatePreloadingSingleStep(kPreloadStepNoThreadStartForceActivation, kUnlimitedBudget);
        Thread::Sleep(kSynchronousWaitSleep);
    }
    WaitForExit(QuitSignal::kDontSend);
    // A fresh semaphore: signals left for operations that never ran must not wake a restarted thread.
    KS_DELETE(m_WakeSemaphore, MemoryLabel::NewDelete);
    m_WakeSemaphore = KS_NEW(Semaphore, MemoryLabel::NewDelete)();

    ScopedMutexLock lock(m_QueueMutex);
    // The thread has ended, so what is still pending was never performed. Its coroutine is
    // cancelled and the reference from AddToQueue is given back.
    for (PreloadManagerOperation* operation : m_PendingQueue)
    {
        operation->CancelCoroutine();
        operation->Release();
    }
    m_PendingQueue.clear();
    m_PendingQueue.shrink_to_fit();
    m_ScriptDomain = nullptr;
}
