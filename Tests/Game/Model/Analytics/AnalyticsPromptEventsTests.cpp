/*
 * Checks the event sent when the rate prompt is answered, and the showing and rating counts behind
 * it. Answers go through RatePrompt while the fixture's clock decides how far apart they fall, so
 * that one can be held back and reported by a later event. A second test covers the case where no
 * game is running.
 */
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/RatePrompt.h"
#include "Platform/Corvane/Exceptions.h"
#include "Tests/Game/Model/Analytics/AnalyticsEventsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analytics_prompt_events_tests
{
using analytics_events_tests::AnalyticsEventsTest;
using services::ProductAnalyticsStandIn;

// One second in units of the test clock, so At(5.0) sets it to kStart + 50000000.
constexpr int64_t kPromptEventsSecond = 10000000;

class AnalyticsPromptEventsTest : public AnalyticsEventsTest
{
protected:
    void SetUp() override
    {
        AnalyticsEventsTest::SetUp();
        ForgetPromptNotifications();
    }
    void TearDown() override
    {
        AnalyticsEventsTest::TearDown();
        ForgetPromptNotifications();
    }
    // Answered is static, so a handler added in one test would still be there in the next.
    static void ForgetPromptNotifications() { RatePrompt::Answered = nullptr; }
    void At(double seconds) { corvane::SetClockForTests(kStart + static_cast<int64_t>(seconds * kPromptEventsSecond)); }
};

// Each showing counts, a rating counts once more; the event tells the answer and the showings.
TEST_F(AnalyticsPromptEventsTest, TheRatePromptsAnswersAreSentWithHowOftenItWasShown)
{
    StartProgress();
    ReachStage(5, true);
    EnableBuilders();
    KeyedCountsModel* counts = m_Progress->get_KeyedCounts();
    RatePrompt::RecordShown();
    RatePrompt::Answer(false);
    At(5.0);
    RatePrompt::RecordShown();
    RatePrompt::Answer(true);
    At(6.0);
    // Comes one second after the last answer and is held back: it raises the rated count to 2 but
    // adds no event.
    RatePrompt::Answer(true);
    EXPECT_EQ(counts->GetOrDefault(RatePrompt::kShownCountKey), 2);
    EXPECT_EQ(counts->GetOrDefault(RatePrompt::kRatedCountKey), 2) << "every rating counts, also a held-back one";
    const std::string standard = R"("stage_group":"Main","stage":"5","heroes":"0","hero_damage_log":"0",)"
                                 R"("tap_log":"0","currency1":"0","currency0":"0","count0":"0"})";
    EXPECT_EQ(Sent(AnalyticsEvents::kRatePromptEvent),
              (std::vector<std::string>{R"({"answer":"False","prompt_count":"1",)" + standard,
                                        R"({"answer":"True","prompt_count":"2",)" + standard}));
    // Seven seconds after the last event the next answer is sent again. The prompt count stays 2,
    // as nothing was shown in between.
    At(12.0);
    RatePrompt::Answer(false);
    // Cutting the last character removes the closing brace, so the suppressed member can follow.
    EXPECT_EQ(Sent(AnalyticsEvents::kRatePromptEvent).back(), R"({"answer":"False","prompt_count":"2",)" +
                                                                  standard.substr(0, standard.size() - 1) +
                                                                  R"(,"suppressed":"1"})");
}

TEST_F(AnalyticsPromptEventsTest, WithoutARunningGameTheRatePromptCountsNothingAndRaisesNoAnswer)
{
    EnableBuilders();
    EXPECT_THROW(RatePrompt::RecordShown(), corvane::ScriptThrow);
    EXPECT_THROW(RatePrompt::Answer(true), corvane::ScriptThrow);
    EXPECT_TRUE(Sent(AnalyticsEvents::kRatePromptEvent).empty());
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 0) << "the answer never reached the builders";
}
}
