#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"

#include <vector>

class WorkerJobQueue;

// The second pool of worker threads ("Background Workers", one "BackgroundWorker" per processor at
// the lowest priority, owned by the job system) with the callbacks its work hands back to the main
// thread, run once per frame.
class BackgroundJobQueue
{
public:
    typedef void (*MainThreadCallback)(void* userData);

    // Starts the workers.
    BackgroundJobQueue();
    ~BackgroundJobQueue();
    BackgroundJobQueue(const BackgroundJobQueue&) = delete;
    BackgroundJobQueue& operator=(const BackgroundJobQueue&) = delete;

    // Any thread; the callback runs on the main thread's next drain.
    void QueueMainThreadCallback(MainThreadCallback callback, void* userData);
    // Main thread: runs every callback queued so far, in order, without the mutex; callbacks
    // queued meanwhile wait for the next call.
    void ExecuteMainThreadCallbacks();
    // No callback runs any more; the job system joins the workers when it goes down.
    void Shutdown();

    bool IsStarted() const { return m_Workers != nullptr; }
    WorkerJobQueue* GetWorkers() const { return m_Workers; }

    // The process's queue, made by the first call; freed by the runtime clean-up.
    static BackgroundJobQueue& Get();

private:
    struct QueuedCallback
    {
        MainThreadCallback callback;
        void* userData;
    };

    void Start();

    WorkerJobQueue* m_Workers;
    std::vector<QueuedCallback> m_Callbacks;
    Mutex m_Mutex;
};
