#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace shell
{
// Work queued for the main thread: it runs after the event being handled has returned, in the
// order queued. Any thread may queue; the host runs the queue on the main thread.
class MainQueue
{
public:
    void Post(std::function<void()> task);
    // Runs the tasks queued so far and those they queue; returns how many ran.
    int RunPending();
    bool IsEmpty() const;

private:
    mutable std::mutex m_Lock;
    std::deque<std::function<void()>> m_Tasks;
};
}
