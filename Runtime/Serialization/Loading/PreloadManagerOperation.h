#pragma once

#include "Runtime/CoreServices/Threads/AsyncOperation.h"

#include <atomic>
#include <cstdint>

// Where an operation is in the preload manager's hands.
enum class PreloadOperationStatus : int32_t
{
    // In the pending queue.
    kQueued = 0,
    // Performed on the loading thread; in the integration queue.
    kPerformed = 1,
    // Integrated on the main thread and out of both queues.
    kIntegrated = 2,
};

// An operation of the preload manager: a heavy part performed on the loading thread, then
// main-thread steps run within the per-frame budget. The status is stored sequentially consistent
// and loaded with acquire, so the other thread sees the operation's results before it sees the new
// status.
class PreloadManagerOperation : public AsyncOperation
{
public:
    PreloadManagerOperation();

    bool IsDone() override { return GetStatus() == PreloadOperationStatus::kIntegrated; }
    float GetProgress() override { return m_Progress.load(std::memory_order_relaxed); }
    int32_t GetPriority() override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int32_t priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // The loading-thread step.
    virtual void Perform() = 0;
    // Main-thread work that may be spread over several frames; true when the operation is ready for
    // IntegrateMainThread.
    virtual bool IntegrateTimeSliced(int32_t budgetMilliseconds);
    // The last main-thread step.
    virtual void IntegrateMainThread();
    // True makes the next UpdatePreloading finish every queued operation at once.
    virtual bool MustCompleteNextFrame();
    // False makes the loading thread wait until this operation is integrated before it goes on.
    virtual bool ContinueBeforeIntegration();

    PreloadOperationStatus GetStatus() const
    {
        return static_cast<PreloadOperationStatus>(m_Status.load(std::memory_order_acquire));
    }
    // A sequentially consistent store: everything done before it is seen with the new status.
    void SetStatus(PreloadOperationStatus status);

    // Progress is read by script code on the main thread while the loading thread advances it.
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_relaxed); }

private:
    std::atomic<float> m_Progress;
    std::atomic<int32_t> m_Status;
    std::atomic<int32_t> m_Priority;
};
