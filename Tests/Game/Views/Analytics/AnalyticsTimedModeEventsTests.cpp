/*
 * Checks the events built from the timed mode's start and end and from collected coins, with the
 * clock set by hand so that the spans come out exact. StartPlayedProgress fixes the play time and
 * the first start, Configure gives the mode its level, factor and spans, and Start and End raise
 * the notifications that the attached builders turn into JSON. EnableBuilders has to come before
 * the action under test, since a builder attached later would not hear it. The handlers are static
 * and are cleared around each test.
 */
#include "Game/Model/Creatures/Progress/TimedMode.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/Screens/WelcomeBackScreen.h"
#include "Tests/Game/Model/Analytics/AnalyticsEventsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analytics_timed_mode_events_tests
{
using analytics_events_tests::AnalyticsEventsTest;
using services::ProductAnalyticsStandIn;

// Ticks in one second, a tick being 100 nanoseconds; the same unit is used for spans, dates and
// the test clock.
constexpr int64_t kTimedEventsSecond = 10000000;

// Turns seconds into a span: 45.5 becomes 455,000,000 ticks. The cast cuts off what is smaller
// than a tick.
System::TimeSpan TimedEventsSpan(double seconds)
{
    return System::TimeSpan::FromTicks(static_cast<int64_t>(seconds * kTimedEventsSecond));
}

// The mode's notifications and the collected coins start and end with nothing attached.
class AnalyticsTimedModeEventsTest : public AnalyticsEventsTest
{
protected:
    void SetUp() override
    {
        AnalyticsEventsTest::SetUp();
        ForgetTimedNotifications();
    }
    void TearDown() override
    {
        AnalyticsEventsTest::TearDown();
        ForgetTimedNotifications();
    }
    static void ForgetTimedNotifications()
    {
        TimedMode::Started = nullptr;
        TimedMode::Ended = nullptr;
        ScreenEvents::EarningsCollected = nullptr;
    }
    // Ten minutes of play before this session, the first start an hour ago.
    void StartPlayedProgress()
    {
        // Has to come first: the lines below write into the progress it creates.
        StartProgress();
        PlayerStatistics* statistics = m_Progress->get_TimedState();
        statistics->PlaySeconds = 600.0;
        // At kStart the first start lies 3,600 seconds back, which is the "since_first_start" of
        // an event sent then. Moving the clock by 40 seconds makes it 3,640.
        statistics->FirstStart =
            System::DateTime::FromTicks(kStart - 3600 * kTimedEventsSecond, System::DateTime::kUtc);
    }
    // Sets the clock relative to kStart, not to the previous call: At(40.0) followed by At(100.0)
    // lets 60 seconds pass, not 100.
    void At(double seconds) { corvane::SetClockForTests(kStart + static_cast<int64_t>(seconds * kTimedEventsSecond)); }
};

TEST_F(AnalyticsTimedModeEventsTest, AStartSendsTheModesLevelSpansAndFactorWithThePlayTime)
{
    struct Row
    {
        const char* what;
        int32_t level;
        float factor;
        double firstSpan;
        double secondSpan;
        const char* expected;
    };
    // The expected texts stop after the factor, because the members that follow are the same for
    // both rows and are appended at the comparison. Level 0 is what turns "mode_no_level" to True,
    // and the span of -20 seconds goes out as 0.
    const Row rows[] = {
        {"a level, a span below zero raised to 0", 3, 1.5f, -20.0, 90.0,
         R"({"start_flag":"True","mode_level":"3","mode_no_level":"False","span":"0","period":"90","factor":"1.5",)"},
        {"no level, parts of seconds", 0, 0.25f, 45.5, 0.5,
         R"({"start_flag":"True","mode_level":"0","mode_no_level":"True","span":"45.5","period":"0.5","factor":"0.25",)"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        StartPlayedProgress();
        EnableBuilders();
        TimedMode* mode = m_Progress->get_TimedMode();
        ASSERT_NE(mode, nullptr);
        mode->Configure(row.level, row.factor, TimedEventsSpan(row.firstSpan), TimedEventsSpan(row.secondSpan));
        ASSERT_TRUE(mode->Start(true));
        EXPECT_EQ(Sent(AnalyticsEvents::kTimedModeStartedEvent),
                  std::vector<std::string>{std::string(row.expected) + R"("play_time":"600",)" +
                                           R"("since_first_start":"3600","count0":"0"})"});
        AnalyticsEvents::Unsubscribe();
        kestrum::test::ReleaseModels(m_Progress);
        ProductAnalyticsStandIn::Get().Reset();
        ProductAnalyticsStandIn::Get().Initialise("events-tests");
    }
}

// The levels bought while the mode ran go out before its end; the end tells the period's seconds
// and the mode's total with them.
TEST_F(AnalyticsTimedModeEventsTest, AnEndSendsTheLevelsBoughtFirstThenThePeriodAndTheModesTotal)
{
    StartPlayedProgress();
    EnableBuilders();
    TimedMode* mode = m_Progress->get_TimedMode();
    mode->Configure(2, 2.0f, TimedEventsSpan(30.0), TimedEventsSpan(60.0));
    ASSERT_TRUE(mode->Start(false));
    // The first run lasts 40 seconds, which becomes both its "elapsed" and the mode's total so
    // far.
    At(40.0);
    ASSERT_TRUE(mode->End(true));
    // The 60 seconds between the end and this start must not count: the total after the second run
    // is 42.5, not 102.5.
    At(100.0);
    ASSERT_TRUE(mode->Start(false));

    LevelledEntriesModel* entries = m_Progress->get_LevelledEntries();
    entries->EnsureEntries();
    LevelledEntry* entry = entries->GetEntry(0);
    // The definition is where the "entry_kind" of the purchase event comes from.
    entry->definition = FrostSigilDefinition();
    entry->definition->maximumLevel = 50;
    // Each purchase raises the level first and then notifies, so the handler sees the new level.
    // The two notifications do not send an event each; they are gathered into one with
    // "purchases":"2" when the mode ends.
    for (int32_t bought = 0; bought < 2; ++bought)
    {
        ++entry->level;
        LevelledEntriesModel::EntryLevelled->Invoke(entry);
    }
    // 2.5 seconds after the second start at 100, which gives "elapsed":"2.5".
    At(102.5);
    ASSERT_TRUE(mode->End(false));

    std::vector<std::string> order;
    // Sent looks at one event name at a time, so the order across different names has to be read
    // from the full list.
    for (const auto& [event, json] : ProductAnalyticsStandIn::Get().Events())
        order.push_back(event);
    EXPECT_EQ(order,
              (std::vector<std::string>{AnalyticsEvents::kTimedModeStartedEvent, AnalyticsEvents::kTimedModeEndedEvent,
                                        AnalyticsEvents::kTimedModeStartedEvent, AnalyticsEvents::kEntryPurchasesEvent,
                                        AnalyticsEvents::kTimedModeEndedEvent}));
    // The first start lies 3,600 seconds before kStart, so the ends at 40 and 102.5 seconds report
    // 3640 and 3702.5. The play time stays at 600, as the clock alone does not raise it.
    const std::vector<std::string> ended = Sent(AnalyticsEvents::kTimedModeEndedEvent);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0], R"({"end_flag":"True","mode_level":"2","mode_no_level":"False","elapsed":"40",)"
                        R"("play_time":"600","mode_total":"40","since_first_start":"3640","count0":"0"})");
    // The throttle of 5 seconds lets the second end through: the first went out 62.5 seconds before.
    EXPECT_EQ(ended[1], R"({"end_flag":"False","mode_level":"2","mode_no_level":"False","elapsed":"2.5",)"
                        R"("play_time":"600","mode_total":"42.5","since_first_start":"3702.5","count0":"0"})");
    EXPECT_EQ(Sent(AnalyticsEvents::kEntryPurchasesEvent),
              std::vector<std::string>{R"({"level":"2","purchases":"2","purchase_total":"224",)"
                                       R"("entry_kind":"FrostSigil","active_entries":"1","count0":"0"})"});
    // The mode keeps the sum of both runs, 40 and 2.5 seconds, apart from what was sent.
    EXPECT_DOUBLE_EQ(mode->get_StoredSeconds(), 42.5);
}

// The coins the welcome-back screen credited: their size, the doubling, the mode's period in
// minutes, the stage and the coins the player holds now.
TEST_F(AnalyticsTimedModeEventsTest, CollectedCoinsAreSentWithTheirSizeTheDoublingAndTheModesPeriod)
{
    StartPlayedProgress();
    ReachStage(7, true);
    // Sent as a base ten logarithm: 100,000 coins give "coins_log":"5".
    m_Progress->get_Wallet()->get_Coins()->Add(100000.0);
    // The second span of 90 seconds is what "minutes":"1.5" comes from. The spans handed to the
    // collected earnings below, 7,200 and 60 seconds, do not appear in the event.
    m_Progress->get_TimedMode()->Configure(1, 1.0f, TimedEventsSpan(0.0), TimedEventsSpan(90.0));
    EnableBuilders();
    ASSERT_NE(ScreenEvents::EarningsCollected, nullptr);
    ScreenEvents::EarningsCollected->Invoke(CollectedEarnings::New(1000.0, TimedEventsSpan(7200.0), true));
    // Six seconds later, beyond the throttle of 5 seconds, so the second event of the same name is
    // let through.
    At(6.0);
    // The logarithm of 0.5 would be about -0.3; an amount below one is sent as "0". The 1,000
    // coins before it gave "3".
    ScreenEvents::EarningsCollected->Invoke(CollectedEarnings::New(0.5, TimedEventsSpan(60.0), false));
    EXPECT_EQ(Sent(AnalyticsEvents::kCoinsCollectedEvent),
              (std::vector<std::string>{R"({"amount_log":"3","flag":"True","minutes":"1.5","stage_group":"Main",)"
                                        R"("stage":"7","coins_log":"5","count0":"0"})",
                                        R"({"amount_log":"0","flag":"False","minutes":"1.5","stage_group":"Main",)"
                                        R"("stage":"7","coins_log":"5","count0":"0"})"}));
}

TEST_F(AnalyticsTimedModeEventsTest, WithoutARunningGameTheTimedBuildersLoseTheirEventsAndTheModeGoesOn)
{
    StartPlayedProgress();
    TimedMode* mode = m_Progress->get_TimedMode();
    // Hides the running game from the builders, while m_Progress keeps the mode itself usable. The
    // mode therefore has to be fetched through m_Progress.
    Game::set_Progress(nullptr);
    EnableBuilders();
    EXPECT_NO_THROW({
        EXPECT_TRUE(mode->Start(true));
        At(3.0);
        EXPECT_TRUE(mode->End(true));
        ScreenEvents::EarningsCollected->Invoke(CollectedEarnings::New(10.0, TimedEventsSpan(1.0), false));
    });
    // The start, the end and the collected coins each fail once.
    EXPECT_EQ(ErrorsContaining(AnalyticsEvents::kBuilderFailed), 3);
    // The run from 0 to 3 seconds is stored even though both of its events were lost, so a failing
    // handler does not interrupt Start or End.
    EXPECT_DOUBLE_EQ(mode->get_StoredSeconds(), 3.0) << "the mode's own state is whole";
    EXPECT_TRUE(ProductAnalyticsStandIn::Get().Events().empty());
    // Puts the progress back, so that the tear-down meets the game as StartProgress left it.
    Game::set_Progress(m_Progress);
}
}
