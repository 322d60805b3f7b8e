#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/Threads.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <atomic>
#include <thread>

// Runs the collector while another thread holds script objects only on its stack: attached,
// the thread's stack is scanned. (The collector's stop-the-world signals cannot run under the
// thread sanitizer, so this lives outside the concurrency tests.)
namespace
{
using namespace corvane;
using kestrum::test::CorvaneTest;

class ThreadAttach : public CorvaneTest
{
};

TEST_F(ThreadAttach, AnAttachedThreadsStackKeepsItsObjectsAlive)
{
    std::atomic<int> stage{0};
    std::string seen;
    std::thread worker([&] {
        Thread* thread = AttachThread(GetDomain());
        EXPECT_EQ(CurrentThread(), thread);
        EXPECT_EQ(AttachThread(GetDomain()), thread); // attaching twice gives the same record
        String* held = String::New("held only by the worker");
        stage.store(1);
        while (stage.load() != 2)
            std::this_thread::yield();
        seen = held->ToUtf8();
        DetachThread(thread);
        EXPECT_EQ(CurrentThread(), nullptr);
    });
    while (stage.load() != 1)
        std::this_thread::yield();
    for (int i = 0; i < 3; ++i)
    {
        Collect();
        for (int j = 0; j < 2000; ++j)
            String::New("reuses freed memory");
    }
    stage.store(2);
    worker.join();
    EXPECT_EQ(seen, "held only by the worker");
    EXPECT_NE(CurrentThread(), nullptr);
    EXPECT_TRUE(CurrentThread()->IsMainThread());
}
}
