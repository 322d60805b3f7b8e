#pragma once

#include "Runtime/CoreServices/Threads/Mutex.h"

#include <vector>

class WorkerJobQueue;

// A second pool of worker threads ("Background Workers", one "BackgroundWorker" per processor at
// the lowest priority), and callbacks its work hands back to the main thread, run once per frame.
class BackgroundJobQueue
{
public:
    typedef void (*MainThreadCallback)(void* userData);

    // Starts the workers.
    BackgroundJobQueue();
    // Shuts the workers down.
    ~BackgroundJobQueue();
    BackgroundJobQueue(const BackgroundJobQueue&) = delete;
    BackgroundJobQueue& operator=(const BackgroundJobQueue&) = delete;

    // Any thread; the callback runs on the main thread's next drain.
    void QueueMainThreadCallback(MainThreadCallback callback, void* userData);
    // Main thread: runs every callback queued so far, in order, without the mutex; callbacks
    // queued meanwhile wait for the next call.
    void ExecuteMainThreadCallbacks();
    // Signals and joins the workers.
    void Shutdown();

    bool IsStarted() const { return m_Workers != nullptr; }
    WorkerJobQueue* GetWorkers() const { return m_Workers; }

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

// The process's queue, made with its workers by the first call; freed by the runtime clean-up.
BackgroundJobQueue& GetBackgroundJobQueue();
