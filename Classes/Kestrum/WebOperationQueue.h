#pragma once

#include <chrono>
#include <functional>

// A named queue of operations run on threads of its own, at most a fixed number at once; further
// operations wait their turn in order. Threads are started as the load needs them and then kept
// for the queue's life, which is the process's for the transport's two queues.
class WebOperationQueue
{
public:
    WebOperationQueue(const char* name, int maxConcurrentOperations);
    ~WebOperationQueue();
    WebOperationQueue(const WebOperationQueue&) = delete;
    WebOperationQueue& operator=(const WebOperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);

    const char* GetName() const;
    int GetMaxConcurrentOperations() const;
    // Threads started so far; never more than the maximum.
    int GetThreadCount() const;
    // At process exit: queued operations are dropped, no new ones are taken, and the caller waits up
    // to the limit for those running to end (the libraries they use are torn down after the exit
    // handlers); the threads stay parked. False when one was still running at the limit.
    bool StopAndWaitForRunning(std::chrono::milliseconds limit);

private:
    struct State;
    static void* RunOperations(void* state);

    State* m_State;
};
