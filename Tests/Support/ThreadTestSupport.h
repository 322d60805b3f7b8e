#pragma once

#include <functional>

namespace kestrum::test
{
// Runs count engine threads over the function, each with its index, and joins them.
void RunThreads(int count, const std::function<void(int index)>& function);

// Runs the function on the calling thread. If it has not returned after the given seconds, the
// test is reported as hung and the program stops: a deadlock would otherwise last until the test
// runner's timeout and say nothing about where it was.
void RunWithDeadline(double seconds, const char* what, const std::function<void()>& function);

// Installs the platform with a fixed processor count and creates the job queue of the process
// with it; on destruction destroys it (and the queues made on first use) and puts the platform
// back. One at a time.
class ScopedJobQueue
{
public:
    explicit ScopedJobQueue(int processorCount);
    ~ScopedJobQueue();
    ScopedJobQueue(const ScopedJobQueue&) = delete;
    ScopedJobQueue& operator=(const ScopedJobQueue&) = delete;
};
}
