#include "Tests/Support/ThreadTestSupport.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Threads/ProcessorCount.h"
#include "Runtime/CoreServices/Threads/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace kestrum::test
{
namespace
{
int s_ProcessorCount = 1;

int FixedProcessorCount()
{
    return s_ProcessorCount;
}
}

void RunThreads(int count, const std::function<void(int index)>& function)
{
    struct Start
    {
        const std::function<void(int)>* function;
        int index;
    };
    std::vector<std::unique_ptr<Thread>> threads;
    std::vector<Start> starts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        starts[static_cast<size_t>(i)] = Start{&function, i};
        threads.push_back(std::make_unique<Thread>());
        ASSERT_TRUE(threads.back()->Run(
            [](void* data) -> void* {
                Start* start = static_cast<Start*>(data);
                (*start->function)(start->index);
                return nullptr;
            },
            &starts[static_cast<size_t>(i)]));
    }
    for (auto& thread : threads)
        thread->WaitForExit(false);
}

void RunWithDeadline(double seconds, const char* what, const std::function<void()>& function)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!finished.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return done; }))
        {
            fprintf(stderr, "%s did not finish within %.0f seconds: stopping the test program\n", what, seconds);
            fflush(stderr);
            std::abort();
        }
    });
    function();
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}

ScopedJobQueue::ScopedJobQueue(int processorCount)
{
    s_ProcessorCount = processorCount;
    SetProcessorCountQuery(&FixedProcessorCount);
    CreateJobQueue("Kestrum Job System", "Worker Thread");
}

ScopedJobQueue::~ScopedJobQueue()
{
    DestroyJobQueue();
    SetProcessorCountQuery(nullptr);
}
}
