#include "Platform/Corvane/Collector.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "TrackedObject.h"

namespace
{
using namespace corvane;
using CollectorFixtures::g_Finalized;
using CollectorFixtures::Tracked;
using kestrum::test::ClearStaleStack;
using kestrum::test::CorvaneTest;

class FinalizerQueue : public CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        ClearStaleStack();
        Collect();
        RunPendingFinalizers();
        g_Finalized.store(0);
    }
};

// Made in its own frame, so that no pointer to them stays on the test's stack.
[[gnu::noinline]] void MakeGarbage(int count)
{
    for (int i = 0; i < count; ++i)
        Tracked::New(i);
}

TEST_F(FinalizerQueue, ABoundedRunTakesTheOldestAndLeavesTheRestQueued)
{
    MakeGarbage(5000);
    ClearStaleStack();
    Collect();
    const size_t pending = GetPendingFinalizerCount();
    EXPECT_GE(pending, 4900u);
    EXPECT_EQ(RunPendingFinalizers(1000, -1), 1000);
    EXPECT_EQ(GetPendingFinalizerCount(), pending - 1000);
    EXPECT_EQ(g_Finalized.load(), 1000);
    // A time budget of nothing still runs some, so that a frame always makes progress.
    EXPECT_GE(RunPendingFinalizers(1000000, 0), 1);
    RunPendingFinalizers();
    EXPECT_EQ(GetPendingFinalizerCount(), 0u);
    EXPECT_EQ(static_cast<size_t>(g_Finalized.load()), pending);
}

TEST_F(FinalizerQueue, AFrameDrainKeepsTheWaitingCountBoundedUnderSteadyAllocation)
{
    // A long scene: every frame makes finalizable garbage, collections come every few frames,
    // and each frame ends with the loop's bounded finalizer step.
    constexpr int kPerFrame = 1500;
    constexpr int kFinalizersPerFrame = 4096;
    size_t mostWaiting = 0;
    for (int frame = 0; frame < 300; ++frame)
    {
        MakeGarbage(kPerFrame);
        if (frame % 8 == 7)
        {
            ClearStaleStack();
            Collect();
        }
        // Bounded by count only: a time bound would make the figure below depend on how busy
        // the machine is.
        RunPendingFinalizers(kFinalizersPerFrame, -1);
        mostWaiting = std::max(mostWaiting, GetPendingFinalizerCount());
    }
    // Never more than one collection's worth waits from one frame to the next.
    EXPECT_LE(mostWaiting, static_cast<size_t>(8 * kPerFrame));
    EXPECT_GE(g_Finalized.load(), 250 * kPerFrame);
}
}
