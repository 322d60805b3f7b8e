// The audio-session guard installed at process start and the repeating timer over a dispatch
// timer source, driven by a virtual clock.

#include "Assets/Plugins/iOS/AITimer.h"
#include "Assets/Plugins/iOS/CustomAudioSession.h"
#include "Platform/Shell/AudioSession.h"
#include "Platform/Shell/DispatchTimerSource.h"
#include "Platform/Shell/MainQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr uint64_t kTimerTestSecond = 1000000000u;
}

TEST(AudioSessionGuard, IsInForceBeforeAnyTestRuns)
{
    EXPECT_TRUE(CustomAudioSession::IsInstalled());
    EXPECT_TRUE(CustomAudioSession::Install()); // a second install changes nothing
}

TEST(AudioSessionGuard, OptionsSetterAnswersTrueKeepsTheCategoryAndLogsItsLine)
{
    shell::AudioSession& session = shell::AudioSession::SharedInstance();
    std::string error;
    ASSERT_TRUE(session.SetCategory(shell::AudioSession::kCategoryAmbient, &error)) << error;
    const int64_t linesBefore = shell::DeviceConsole::CountLinesEqualTo(CustomAudioSession::kGuardLine);

    error = "untouched";
    EXPECT_TRUE(session.SetCategory(shell::AudioSession::kCategoryPlayback, 1u, &error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(session.GetCategory(), shell::AudioSession::kCategoryAmbient);
    EXPECT_EQ(session.GetCategoryOptions(), 0u);
    EXPECT_EQ(shell::DeviceConsole::CountLinesEqualTo(CustomAudioSession::kGuardLine), linesBefore + 1);

    // Even a setter call the session itself would refuse reports success.
    EXPECT_TRUE(session.SetCategory("", 0u, nullptr));
    EXPECT_EQ(session.GetCategory(), shell::AudioSession::kCategoryAmbient);
}

TEST(AudioSessionGuard, PlainSetterStillChangesTheCategory)
{
    shell::AudioSession& session = shell::AudioSession::SharedInstance();
    std::string error;
    ASSERT_TRUE(session.SetCategory(shell::AudioSession::kCategoryPlayback, &error)) << error;
    EXPECT_EQ(session.GetCategory(), shell::AudioSession::kCategoryPlayback);
    EXPECT_FALSE(session.SetCategory("", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(session.GetCategory(), shell::AudioSession::kCategoryPlayback);
    // The exchanged selector now holds the session's own body.
    ASSERT_TRUE(
        session.Perform(CustomAudioSession::kSetCategoryMixed, shell::AudioSession::kCategoryAmbient, 2u, &error));
    EXPECT_EQ(session.GetCategory(), shell::AudioSession::kCategoryAmbient);
    EXPECT_EQ(session.GetCategoryOptions(), 2u);
    ASSERT_TRUE(session.SetCategory(shell::AudioSession::kCategorySoloAmbient, &error));
}

TEST(AudioSessionGuard, UnknownSelectorIsAFailureNotASuccess)
{
    std::string error;
    EXPECT_FALSE(shell::AudioSession::SharedInstance().Perform("setMode:error:", "x", 0u, &error));
    EXPECT_NE(error.find("setMode:error:"), std::string::npos);
    EXPECT_FALSE(
        shell::AudioSession::ExchangeImplementations("setMode:error:", shell::AudioSession::kSetCategoryWithOptions));
}

TEST(AITimerTest, StartsSuspendedAndFiresEveryIntervalOnItsQueueOnceResumed)
{
    shell::MainQueue queue;
    shell::DispatchTimerSource::PollAll(10 * kTimerTestSecond);
    int fired = 0;
    std::unique_ptr<AITimer> timer =
        AITimer::TimerWithInterval(kTimerTestSecond / 2, 1000u, queue, [&fired] { ++fired; });
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(timer->get_source(), nullptr);
    EXPECT_TRUE(timer->get_suspended());
    EXPECT_EQ(timer->get_source()->GetInterval(), kTimerTestSecond / 2);
    EXPECT_EQ(timer->get_source()->GetLeeway(), 1000u);

    shell::DispatchTimerSource::PollAll(11 * kTimerTestSecond);
    EXPECT_EQ(queue.RunPending(), 0) << "a suspended timer never fires";

    timer->Resume();
    EXPECT_FALSE(timer->get_suspended());
    // Started "now" at 10 s: due at 10, 10.5, 11, ...; the ones missed so far merge into one fire.
    shell::DispatchTimerSource::PollAll(11 * kTimerTestSecond);
    EXPECT_EQ(fired, 0) << "the handler runs on the queue, not in the poll";
    EXPECT_EQ(queue.RunPending(), 1);
    EXPECT_EQ(fired, 1);
    shell::DispatchTimerSource::PollAll(11 * kTimerTestSecond + kTimerTestSecond / 4);
    EXPECT_EQ(queue.RunPending(), 0);
    shell::DispatchTimerSource::PollAll(11 * kTimerTestSecond + kTimerTestSecond / 2);
    EXPECT_EQ(queue.RunPending(), 1);
    EXPECT_EQ(fired, 2);

    timer->Suspend();
    shell::DispatchTimerSource::PollAll(20 * kTimerTestSecond);
    EXPECT_EQ(queue.RunPending(), 0);
}

TEST(AITimerTest, ResumeTwiceResumesOnceAndSuspendOnASuspendedTimerDoesNothing)
{
    shell::MainQueue queue;
    std::unique_ptr<AITimer> timer = AITimer::TimerWithInterval(kTimerTestSecond, 0u, queue, [] {});
    shell::DispatchTimerSource* source = timer->get_source();
    EXPECT_EQ(source->GetSuspendCount(), 1);

    timer->Suspend();
    EXPECT_EQ(source->GetSuspendCount(), 1);
    EXPECT_TRUE(timer->get_suspended());

    const int64_t overResumes =
        shell::DeviceConsole::CountLinesEqualTo("BUG IN CLIENT OF LIBDISPATCH: Over-resume of an object");
    timer->Resume();
    timer->Resume();
    EXPECT_EQ(source->GetResumeCount(), 1);
    EXPECT_EQ(source->GetSuspendCount(), 0);
    EXPECT_EQ(shell::DeviceConsole::CountLinesEqualTo("BUG IN CLIENT OF LIBDISPATCH: Over-resume of an object"),
              overResumes);

    timer->Suspend();
    timer->Suspend();
    EXPECT_EQ(source->GetSuspendCount(), 1);
}

TEST(AITimerTest, ReleasingTheTimerReleasesItsSource)
{
    shell::MainQueue queue;
    int fired = 0;
    {
        std::unique_ptr<AITimer> timer = AITimer::TimerWithInterval(kTimerTestSecond, 0u, queue, [&fired] { ++fired; });
        timer->Resume();
    }
    shell::DispatchTimerSource::PollAll(1000 * kTimerTestSecond);
    EXPECT_EQ(queue.RunPending(), 0);
    EXPECT_EQ(fired, 0);
}
