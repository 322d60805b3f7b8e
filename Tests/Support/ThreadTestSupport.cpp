#include "Tests/Support/ThreadTestSupport.h"

#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"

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
// The installed platform, with a processor count of the test's choosing.
class FixedProcessorCountPlatform final : public ICorePlatform
{
public:
    // Remembers the current platform before taking its place, because the forwarding methods and
    // Uninstall need m_Base. A second Install without an Uninstall between them would lose the
    // real platform.
    void Install(int processorCount)
    {
        m_Base = &GetCorePlatform();
        m_ProcessorCount = processorCount;
        SetCorePlatform(this);
    }
    void Uninstall() { SetCorePlatform(m_Base); }

    std::string GetBundleIdentifier(std::string& storedIdentifier) override
    {
        return m_Base->GetBundleIdentifier(storedIdentifier);
    }
    bool QueryAdvertisingIdentifier(std::string& identifier, bool& trackingEnabled) override
    {
        return m_Base->QueryAdvertisingIdentifier(identifier, trackingEnabled);
    }
    bool CreateGUID(uint8_t (&bytes)[16]) override { return m_Base->CreateGUID(bytes); }
    std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue) override
    {
        return m_Base->GetUserDefaultString(key, defaultValue);
    }
    bool SetUserDefaultString(const std::string& key, const std::string& value) override
    {
        return m_Base->SetUserDefaultString(key, value);
    }
    int32_t GetPreferenceInt(const char* key, int32_t defaultValue) override
    {
        return m_Base->GetPreferenceInt(key, defaultValue);
    }
    int GetProcessorCount() override { return m_ProcessorCount; }

private:
    ICorePlatform* m_Base = nullptr;
    int m_ProcessorCount = 1;
};

FixedProcessorCountPlatform s_Platform;
}

void RunThreads(int count, const std::function<void(int index)>& function)
{
    struct Start
    {
        // Points at the caller's function instead of copying it: the threads call the same object
        // at once, so it must tolerate concurrent calls.
        const std::function<void(int)>* function;
        int index;
    };
    std::vector<std::unique_ptr<Thread>> threads;
    // Sized once before the loop, since each thread receives a pointer to its element and growing
    // the vector would move them.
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
        thread->WaitForExit(QuitSignal::kDontSend);
}

void RunWithDeadline(double seconds, const char* what, const std::function<void()>& function)
{
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate handles spurious wake-ups and a function that finished before this thread
        // began to wait. The result is false only if the time is up and done is still unset.
        if (!finished.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return done; }))
        {
            fprintf(stderr, "%s did not finish within %.0f seconds: stopping the test program\n", what, seconds);
            // abort need not flush open streams, so the message is pushed out first.
            fflush(stderr);
            std::abort();
        }
    });
    function();
    {
        // Setting done under the mutex keeps the notification from falling between the watchdog's
        // check of it and its going to sleep.
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    finished.notify_one();
    watchdog.join();
}

ScopedJobQueue::ScopedJobQueue(int processorCount)
{
    // The platform goes in first so that the queue is created under the chosen processor count.
    s_Platform.Install(processorCount);
    CreateJobQueue("Kestrum Job System", "Worker Thread");
}

ScopedJobQueue::~ScopedJobQueue()
{
    // Reverse order of the constructor: the queue is torn down while the platform it was created
    // under is still installed.
    DestroyJobQueue();
    s_Platform.Uninstall();
}
}
