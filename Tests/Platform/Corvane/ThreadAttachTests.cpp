#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/Threads.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

// Runs the collector while other threads hold script objects only on their stacks. (The
// collector's stop-the-world signals cannot run under the thread sanitizer, so this lives outside
// the concurrency tests.)
namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;
using kestrum::test::RuntimeErrorRecorder;

class ThreadAttach : public CorvaneTest
{
protected:
    // Collections with fresh allocations between them, which would reuse wrongly freed memory.
    static void CollectAndChurn()
    {
        for (int i = 0; i < 3; ++i)
        {
            Collect();
            for (int j = 0; j < 2000; ++j)
                String::New("reuses freed memory");
        }
    }

    // Runs the body on a new thread that holds a string only on its stack while the main thread
    // collects; returns the string as the thread read it afterwards.
    template<class Body>
    static std::string HoldWhileCollecting(Body body)
    {
        std::atomic<int> stage{0};
        std::string seen;
        std::thread worker([&] {
            body([&] {
                String* held = String::New("held only by the worker");
                stage.store(1);
                while (stage.load() != 2)
                    std::this_thread::yield();
                seen = held->ToUtf8();
            });
        });
        while (stage.load() != 1)
            std::this_thread::yield();
        CollectAndChurn();
        stage.store(2);
        worker.join();
        return seen;
    }
};

TEST_F(ThreadAttach, AttachesCountAndTheThreadStaysAttachedUntilEachIsMatched)
{
    enum Step
    {
        kAttach,
        kDetach,
    };
    const struct
    {
        const char* name;
        std::vector<Step> steps;
        int countAfter;
    } rows[] = {
        {"attach, detach", {kAttach, kDetach}, 0},
        {"attach twice, detach once", {kAttach, kAttach, kDetach}, 1},
        {"attach twice, detach twice", {kAttach, kAttach, kDetach, kDetach}, 0},
        {"detach while not attached", {kDetach}, 0},
        {"attach, detach, attach", {kAttach, kDetach, kAttach}, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        int countAfter = -1;
        std::thread worker([&] {
            for (Step step : row.steps)
            {
                if (step == kAttach)
                    AttachThread(GetDomain());
                else
                    DetachThread(CurrentThread());
            }
            countAfter = CurrentThread() != nullptr ? CurrentThread()->GetAttachCount() : 0;
        });
        worker.join();
        EXPECT_EQ(countAfter, row.countAfter);
    }
    CollectAndChurn(); // threads that ended attached were detached on the way out
}

TEST_F(ThreadAttach, AnAttachedThreadsStackKeepsItsObjectsAlive)
{
    const std::string seen = HoldWhileCollecting([](auto hold) {
        Thread* thread = AttachThread(GetDomain());
        hold();
        DetachThread(thread);
        EXPECT_EQ(CurrentThread(), nullptr);
    });
    EXPECT_EQ(seen, "held only by the worker");
    ASSERT_NE(CurrentThread(), nullptr);
    EXPECT_TRUE(CurrentThread()->IsMainThread());
}

TEST_F(ThreadAttach, ANestedAttachAndDetachLeaveTheThreadAttachedAndScanned)
{
    const std::string seen = HoldWhileCollecting([](auto hold) {
        Thread* outer = AttachThread(GetDomain());
        Thread* inner = AttachThread(GetDomain()); // a callback attaching the thread it runs on
        EXPECT_EQ(inner, outer);
        DetachThread(inner);
        EXPECT_EQ(CurrentThread(), outer);
        hold();
        DetachThread(outer);
    });
    EXPECT_EQ(seen, "held only by the worker");
}

TEST_F(ThreadAttach, ThreadsThatEndWhileAttachedAreDetachedAndCollectionsGoOn)
{
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i)
    {
        threads.emplace_back([] {
            AttachThread(GetDomain());
            AttachThread(GetDomain());
            String::New("made by a thread that never detaches");
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // A thread the collector still counted would never answer its stop signal.
    CollectAndChurn();
}

TEST_F(ThreadAttach, ACollectionAskedByAnUnattachedThreadAttachesItForTheCall)
{
    Thread* during = reinterpret_cast<Thread*>(1);
    std::thread worker([&] {
        Collect();
        during = CurrentThread();
    });
    worker.join();
    EXPECT_EQ(during, nullptr);
}

TEST_F(ThreadAttach, AScriptObjectMadeOnAnUnattachedThreadAttachesItOnceReported)
{
    RuntimeErrorRecorder errors;
    const std::string seen = HoldWhileCollecting([](auto hold) {
        String::New("first");
        EXPECT_NE(CurrentThread(), nullptr);
        hold();
    });
    EXPECT_EQ(seen, "held only by the worker");
    EXPECT_EQ(errors.Count("not attached"), 1);
}
}
