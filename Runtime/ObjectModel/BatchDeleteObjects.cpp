/*
 * Moves object deletion to a worker thread fed through a locked queue and a semaphore. Callers
 * append pointers and signal; the worker copies the queue into its own batch and deletes from
 * that. Stopping sets a flag, signals and joins, after which deletions run on the calling thread
 * again. Starting and stopping must not overlap with a hand-over, since s_State is a plain
 * pointer.
 */
#include "Runtime/ObjectModel/BatchDeleteObjects.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Mutex.h"
#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Object.h"

namespace
{
// Below normal, so deletion yields to loading and rendering.
constexpr int kBatchDeletePriority = -1;

struct BatchDeleteState
{
    BatchDeleteState() : queue(MemoryLabel::DynamicArray) {}

    Thread thread;
    Mutex mutex;
    Semaphore wakeUp;
    dynamic_array<Object*> queue;
    bool stopRequested = false;
};

BatchDeleteState* s_State = nullptr;

void* BatchDeleteThreadMain(void* userData)
{
    BatchDeleteState& state = *static_cast<BatchDeleteState*>(userData);
    dynamic_array<Object*> batch(MemoryLabel::DynamicArray);
    for (;;)
    {
        // One pass may take several hand-overs; a later wake-up then finds the queue empty and
        // deletes nothing.
        state.wakeUp.WaitForSignal();
        bool stop;
        {
            ScopedMutexLock lock(state.mutex);
            batch.assign(state.queue.data(), state.queue.data() + state.queue.size());
            state.queue.clear();
            // Read under the same lock as the queue, so objects queued before the stop request are
            // deleted before the thread returns.
            stop = state.stopRequested;
        }
        // Runs outside the lock, so slow destructors do not hold up callers that queue more.
        for (Object* object : batch)
            DeleteObjectAfterCleanup(object);
        batch.clear();
        if (stop)
            return nullptr;
    }
}
}

bool StartBatchDeleteThread()
{
    if (s_State != nullptr)
        return true;
    BatchDeleteState* state = KS_NEW(BatchDeleteState, MemoryLabel::Manager)();
    state->thread.SetName("BatchDeleteObjects");
    state->thread.SetPriority(kBatchDeletePriority);
    if (!state->thread.Run(&BatchDeleteThreadMain, state))
    {
        KS_DELETE(state, MemoryLabel::Manager);
        return false;
    }
    // Set after the thread has started: a failed start leaves it null and deletion stays
    // synchronous.
    s_State = state;
    return true;
}

void StopBatchDeleteThread()
{
    if (s_State == nullptr)
        return;
    {
        ScopedMutexLock lock(s_State->mutex);
        s_State->stopRequested = true;
    }
    // Without this signal the worker would sleep on and the join below would not return.
    s_State->wakeUp.Signal();
    s_State->thread.WaitForExit(QuitSignal::kDontSend);
    // The worker uses this state until it exits, so the join has to come first.
    KS_DELETE(s_State, MemoryLabel::Manager);
    s_State = nullptr;
}

bool IsBatchDeleteThreadRunning()
{
    return s_State != nullptr;
}

void BatchDeleteObjectsAfterCleanup(Object* const* objects, size_t count)
{
    if (s_State == nullptr)
    {
        for (size_t i = 0; i < count; ++i)
            DeleteObjectAfterCleanup(objects[i]);
        return;
    }
    {
        ScopedMutexLock lock(s_State->mutex);
        for (size_t i = 0; i < count; ++i)
            s_State->queue.push_back(objects[i]);
    }
    s_State->wakeUp.Signal();
}
