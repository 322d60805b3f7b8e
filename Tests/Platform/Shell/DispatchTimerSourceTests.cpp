// The dispatch timer source stand-in: suspension counting, merged fires, one-shot timers and the
// host's virtual time driving the sources.

#include "Platform/Shell/DispatchTimerSource.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Platform/Shell/MainQueue.h"

#include <gtest/gtest.h>

#include <string>

// Drives a timer source by hand through Poll, then through a host that polls it with virtual time.
// A poll that finds the timer due puts the handler on the main queue, and the handler runs when
// that queue is drained. A source starts suspended, so it needs a Resume before it can fire.
TEST(DispatchTimerSourceTest, CountsSuspensionsAndRefusesAnOverResume)
{
    shell::MainQueue queue;
    shell::DispatchTimerSource source(queue);
    source.SetTimer(0, 10, 0);
    source.SetEventHandler([] {});
    EXPECT_EQ(source.GetSuspendCount(), 1);
    source.Suspend();
    source.Resume();
    // The count went from 1 to 2 and back to 1, so a poll well past the start must still do
    // nothing.
    source.Poll(100);
    EXPECT_EQ(source.GetFireCount(), 0) << "still suspended once";
    source.Resume();
    source.Resume(); // over-resume: refused
    EXPECT_EQ(source.GetSuspendCount(), 0);
    // Three calls were made, but the refused one is not counted.
    EXPECT_EQ(source.GetResumeCount(), 2);
    source.Poll(100);
    // With start 0 and interval 10, the times 0, 10 and so on up to 100 have all passed, yet they
    // merge into one fire.
    EXPECT_EQ(source.GetFireCount(), 1);
    EXPECT_EQ(queue.RunPending(), 1);
}

TEST(DispatchTimerSourceTest, FiresOnceAtItsStartForAnIntervalOfForever)
{
    shell::MainQueue queue;
    shell::DispatchTimerSource source(queue);
    int fired = 0;
    source.SetTimer(50, shell::DispatchTimerSource::kTimeForever, 0);
    source.SetEventHandler([&fired] { ++fired; });
    source.Resume();
    struct PollCase
    {
        uint64_t now;
        int firedAfter;
    };
    // One tick before the start, the start itself, just after it, and long after, to show that no
    // second fire follows.
    const PollCase cases[] = {{49, 0}, {50, 1}, {51, 1}, {5000, 1}};
    for (const PollCase& step : cases)
    {
        SCOPED_TRACE(step.now);
        source.Poll(step.now);
        queue.RunPending();
        EXPECT_EQ(fired, step.firedAfter);
    }
}

TEST(DispatchTimerSourceTest, TheHostPollsWithItsVirtualTime)
{
    shell::HeadlessHost host;
    shell::DispatchTimerSource source(host.GetMainQueue());
    int fired = 0;
    // Every tenth of a second from 0: the 60 Hz refreshes reach 0.1 s at the sixth.
    source.SetTimer(0, 100000000u, 0);
    source.SetEventHandler([&fired] { ++fired; });
    source.Resume();
    std::string error;
    ASSERT_TRUE(host.InjectScript("refresh 5\n", error)) << error;
    host.RunInjected();
    EXPECT_EQ(fired, 1) << "the fire due at 0";
    ASSERT_TRUE(host.InjectScript("refresh 1\n", error)) << error;
    host.RunInjected();
    EXPECT_EQ(fired, 2);
    // Six refreshes make 6/60 s, which is 100000000 in the nanoseconds Now() counts.
    EXPECT_EQ(shell::DispatchTimerSource::Now(), 100000000u);
}
