#include "Classes/Kestrum/WebOperationQueue.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct WebOperationQueue::State
{
    std::string name;
    int maxConcurrent = 1;
    std::mutex lock;
    std::condition_variable pending;
    std::condition_variable finished;
    int running = 0;
    // Closed at process exit: nothing new starts, the threads stay parked.
    bool closed = false;
    std::deque<std::function<void()>> operations;
    std::vector<std::unique_ptr<Thread>> threads;
    int idleThreads = 0;
    bool stopping = false;
};

void* WebOperationQueue::RunOperations(void* userData)
{
    auto* state = static_cast<State*>(userData);
    std::unique_lock<std::mutex> lock(state->lock);
    for (;;)
    {
        ++state->idleThreads;
        state->pending.wait(lock, [state] { return state->stopping || !state->operations.empty(); });
        --state->idleThreads;
        if (state->operations.empty())
            return nullptr;
        std::function<void()> operation = std::move(state->operations.front());
        state->operations.pop_front();
        ++state->running;
        lock.unlock();
        operation();
        operation = nullptr;
        lock.lock();
        --state->running;
        state->finished.notify_all();
    }
}

WebOperationQueue::WebOperationQueue(const char* name, int maxConcurrentOperations) : m_State(new State)
{
    m_State->name = name;
    m_State->maxConcurrent = std::max(maxConcurrentOperations, 1);
}

WebOperationQueue::~WebOperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_State->lock);
        m_State->stopping = true;
    }
    m_State->pending.notify_all();
    // Operations still queued run before the threads end.
    for (std::unique_ptr<Thread>& thread : m_State->threads)
        thread->WaitForExit(QuitSignal::kDontSend);
    delete m_State;
}

bool WebOperationQueue::StopAndWaitForRunning(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_State->lock);
    m_State->closed = true;
    m_State->operations.clear();
    return m_State->finished.wait_for(lock, limit, [this] { return m_State->running == 0; });
}

void WebOperationQueue::AddOperation(std::function<void()> operation)
{
    std::lock_guard<std::mutex> lock(m_State->lock);
    if (m_State->closed)
        return;
    m_State->operations.push_back(std::move(operation));
    const int waiting = static_cast<int>(m_State->operations.size());
    if (waiting > m_State->idleThreads && static_cast<int>(m_State->threads.size()) < m_State->maxConcurrent)
    {
        auto thread = std::make_unique<Thread>();
        thread->SetName(m_State->name.c_str());
        // When no thread can be made the operation waits for one of the running threads.
        if (thread->Run(RunOperations, m_State))
            m_State->threads.push_back(std::move(thread));
        else if (m_State->threads.empty())
            ErrorStringF("The operation queue '%s' could not start a thread", m_State->name.c_str());
    }
    m_State->pending.notify_one();
}

const char* WebOperationQueue::GetName() const
{
    return m_State->name.c_str();
}

int WebOperationQueue::GetMaxConcurrentOperations() const
{
    return m_State->maxConcurrent;
}

int WebOperationQueue::GetThreadCount() const
{
    std::lock_guard<std::mutex> lock(m_State->lock);
    return static_cast<int>(m_State->threads.size());
}
