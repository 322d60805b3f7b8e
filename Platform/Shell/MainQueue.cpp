/*
 * A mutex-guarded first-in, first-out list of closures, drained one at a time until it is found
 * empty.
 */
#include "Platform/Shell/MainQueue.h"

namespace shell
{
void MainQueue::Post(std::function<void()> task)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Tasks.push_back(std::move(task));
}

int MainQueue::RunPending()
{
    int ran = 0;
    for (;;)
    {
        std::function<void()> task;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            if (m_Tasks.empty())
                return ran;
            task = std::move(m_Tasks.front());
            m_Tasks.pop_front();
        }
        // Called with the lock released: std::mutex is not recursive, so a task that posts another
        // would otherwise deadlock.
        task();
        ++ran;
    }
}

bool MainQueue::IsEmpty() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Tasks.empty();
}
}
