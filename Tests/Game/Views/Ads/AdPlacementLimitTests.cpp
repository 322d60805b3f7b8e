/*
 * Checks the two view limits of an ad placement: a stock that refills at intervals and an
 * allowance that renews after a day. The first tests work on AdPlacementState directly and pass
 * the time in, which makes each boundary exact. The later ones go through the static AdManager
 * methods, which take the time from the test clock and keep the states in the settings store. The
 * manager reads the stored states when it starts, so a test must write them, or remove the store,
 * before StartManager.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Ads/AdPlacement.h"
#include "Game/Views/Ads/AdManager.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Game/Model/Ads/AdTestRig.h"

#include <gtest/gtest.h>

#include <string>

namespace ad_placement_limit_tests
{
using System::DateTime;
using System::TimeSpan;

corvane::String* Name(const char* text)
{
    return corvane::String::New(text);
}

// The day comes last, so At(10, 1, 11) is 10:01 on the next day, 24 hours and one minute after
// At(10).
DateTime At(int32_t hour, int32_t minute = 0, int32_t day = 10)
{
    return DateTime::Create(2026, 3, day, hour, minute);
}

AdPlacementConfig* Config(const char* name, int32_t maxViews, int32_t refillMinutes, int32_t perRefill, int32_t daily)
{
    return AdPlacementConfig::New(Name(name), maxViews, refillMinutes, perRefill, daily);
}

class AdPlacementLimitTest : public kestrum::test::AdManagerTest
{
};

TEST_F(AdPlacementLimitTest, AFreshStateHasAFullStockAndDayAndRefillsByWholeIntervalsUpToTheStock)
{
    AdPlacementConfig* config = Config("chest", 3, 60, 1, 5);
    AdPlacementState* state = AdPlacementState::NewFor(config);
    EXPECT_EQ(state->storedViews, 3);
    EXPECT_EQ(state->dailyLeft, 5);
    // The earliest possible time stands for a reference that no view has set yet.
    EXPECT_EQ(state->refillTime, DateTime::get_MinValue());
    EXPECT_FALSE(state->rewardPending);

    // Two views at 10:00: one left. At 11:30 one whole interval has passed: 2, the reference moves
    // on by that interval. At 11:59 nothing more; at 12:00 the stock is full and the reference
    // stays where it was.
    state->RegisterView(config, At(10));
    state->RegisterView(config, At(10));
    EXPECT_EQ(state->storedViews, 1);
    // The total only counts up; refills change the stock and leave it alone.
    EXPECT_EQ(state->totalViews, 2);
    struct
    {
        DateTime now;
        int32_t stored;
        DateTime refillTime;
    } steps[] = {
        {At(11, 30), 2, At(11)},
        {At(11, 59), 2, At(11)},
        {At(12, 0), 3, At(11)},
    };
    // The steps share one state, so each starts from the reference the one before it left and
    // their order matters.
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.now.get_Hour() * 100 + step.now.get_Minute());
        state->Refresh(config, step.now);
        EXPECT_EQ(state->storedViews, step.stored);
        EXPECT_EQ(state->refillTime, step.refillTime);
    }
    state->RegisterView(config, At(12, 5));
    EXPECT_EQ(state->refillTime, At(12, 5)) << "every view restarts the refill";
}

// In the test above the stock went from 1 to 2 of 3 and the reference moved on. Here one interval
// takes it from 2 to 3, and reaching the full stock is what keeps the reference in place.
TEST_F(AdPlacementLimitTest, ARefillThatFillsTheStockLeavesTheReferenceAtTheLastView)
{
    // One view at 10:00 of a stock of 3: at 11:59 the one interval refills it, so the reference is
    // not moved (the stock is full, nothing waits for it).
    AdPlacementConfig* config = Config("chest", 3, 60, 1, 10);
    AdPlacementState* state = AdPlacementState::NewFor(config);
    state->RegisterView(config, At(10));
    state->Refresh(config, At(11, 59));
    EXPECT_EQ(state->storedViews, 3);
    EXPECT_EQ(state->refillTime, At(10));
}

TEST_F(AdPlacementLimitTest, TheDailyAllowanceStartsAtTheFirstViewAndRenewsOnlyAfterMoreThan24Hours)
{
    AdPlacementConfig* config = Config("chest", 10, 60, 1, 5);
    AdPlacementState* state = AdPlacementState::NewFor(config);
    for (int32_t minute = 0; minute < 5; ++minute)
        state->RegisterView(config, At(10, minute));
    EXPECT_EQ(state->dayStart, At(10)) << "only the first view of the window starts it";
    EXPECT_EQ(state->dailyLeft, 0);
    // The stock still holds 5 of its 10 views; HasViews needs something left under both limits.
    EXPECT_FALSE(state->HasViews());

    state->Refresh(config, At(10, 0, 11));
    EXPECT_EQ(state->dailyLeft, 0) << "exactly 24 hours is not more than 24";
    state->Refresh(config, At(10, 1, 11));
    EXPECT_EQ(state->dailyLeft, 5);
    EXPECT_EQ(state->dayStart, At(10)) << "a refresh does not move the day start";
    // The renewed allowance gets its day start from the next view, not from the refresh that
    // renewed it.
    state->RegisterView(config, At(10, 2, 11));
    EXPECT_EQ(state->dayStart, At(10, 2, 11));
}

TEST_F(AdPlacementLimitTest, TheWaitForTheNextViewFollowsWhichOfTheTwoLimitsIsSpent)
{
    // The refill counts from 10:00 plus the interval and the day from 10:00 plus 24 hours, and the
    // longer wait wins when both are spent. With a 30-hour interval asked at 11:00, the refill is
    // 29 hours away and the day 23, so the wait is 29.
    struct
    {
        const char* label;
        int32_t maxViews;
        int32_t refillMinutes;
        int32_t daily;
        int32_t views;
        DateTime asked;
        TimeSpan wait;
    } cases[] = {
        {"both left", 3, 60, 5, 1, At(10, 30), TimeSpan::get_Zero()},
        {"stock spent", 1, 60, 5, 1, At(10, 20), TimeSpan::FromMinutes(40)},
        {"day spent", 10, 60, 2, 2, At(12), TimeSpan::FromHours(22)},
        {"both spent, the day is longer", 1, 60, 1, 1, At(10, 30), TimeSpan::FromMinutes(23 * 60 + 30)},
        {"both spent, the refill is longer", 1, 30 * 60, 1, 1, At(11), TimeSpan::FromHours(29)},
        // The refill adds no views here, yet its two whole intervals move the reference on.
        {"intervals that added nothing", 1, 60, 5, 1, At(12), TimeSpan::FromMinutes(60)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.label);
        // Refilling by 0 views keeps a spent stock spent, so the wait can still be measured after
        // whole intervals have passed.
        AdPlacementConfig* config = Config("chest", c.maxViews, c.refillMinutes, 0, c.daily);
        AdPlacementState* state = AdPlacementState::NewFor(config);
        for (int32_t i = 0; i < c.views; ++i)
            state->RegisterView(config, At(10));
        // In the last case the refresh moves the reference from 10:00 to 12:00, so the wait asked
        // at 12:00 is a full 60 minutes.
        state->Refresh(config, c.asked);
        EXPECT_EQ(state->TimeUntilNext(config, c.asked), c.wait);
    }
    AdPlacementConfig* config = Config("chest", 1, 60, 1, 5);
    AdPlacementState* state = AdPlacementState::NewFor(config);
    state->RegisterView(config, At(10));
    // The refill was due at 11:00 and the question comes at 11:30. TimeUntilNext does not stop at
    // zero, so callers refresh first.
    EXPECT_EQ(state->TimeUntilNext(config, At(11, 30)), TimeSpan::FromMinutes(-30))
        << "without a refresh first, a passed interval is a negative wait";
}

TEST_F(AdPlacementLimitTest, TimesInTheFutureAreBroughtBackToNowAndARefillOfNoLengthAddsNothing)
{
    AdPlacementConfig* config = Config("chest", 3, 0, 1, 5);
    AdPlacementState* state = AdPlacementState::NewFor(config);
    state->RegisterView(config, At(18));
    // The clock now reads nine hours before the view. Left at 18:00, the day start would hold back
    // the allowance until after 18:00 on the next day.
    state->Refresh(config, At(9));
    EXPECT_EQ(state->refillTime, At(9));
    EXPECT_EQ(state->dayStart, At(9));
    // Two days later the allowance has renewed to 5, while the stock stays at 3 - 1 = 2. An
    // interval of zero has no number of whole intervals to count, so it needs a case of its own.
    state->Refresh(config, At(9, 0, 12));
    EXPECT_EQ(state->storedViews, 2) << "a zero refill interval never refills";
    EXPECT_EQ(state->dailyLeft, 5);
}

TEST_F(AdPlacementLimitTest, LoadingKeepsTheLastStoredStateOfEachConfiguredPlacementAndSavingDropsTheRest)
{
    auto* stored = AdManager::States::New();
    auto stateOf = [&](const char* name, int32_t totalViews) {
        AdPlacementState* state = AdPlacementState::New();
        state->name = Name(name);
        state->totalViews = totalViews;
        state->storedViews = 1;
        state->dailyLeft = 1;
        stored->Add(state);
    };
    stateOf("chest", 3);
    stateOf("retired", 9);
    // A null entry in the stored list must be passed over when the manager loads it.
    stored->Add(nullptr);
    // A second entry for the same name: the later one wins, so the count below is 7 and not 3.
    stateOf("chest", 7);
    Settings()->SetArray(Name(AdManager::kStatesKey), stored);

    StartManager("", {Config("chest", 3, 60, 1, 5), Config("boost", 2, 30, 1, 4)});
    EXPECT_EQ(AdManager::GetViewCount(Name("chest")), 7);
    // The stock is 2 and the day allows 4, so 2 views are left.
    EXPECT_EQ(AdManager::GetViewsLeft(Name("boost")), 2) << "a new placement: the smaller of stock and day";
    // A stored placement that is no longer configured answers like an unknown one, with no views
    // and no wait.
    EXPECT_EQ(AdManager::GetViewCount(Name("retired")), 0);
    EXPECT_EQ(AdManager::GetTimeUntilNextView(Name("retired")), TimeSpan::get_Zero());

    AdManager::SaveStates();
    auto* saved = Settings()->GetList<AdPlacementState*>(Name(AdManager::kStatesKey));
    ASSERT_NE(saved, nullptr);
    // The saved list follows the configuration: one entry for each configured placement in that
    // order, without the duplicate, the null or "retired".
    ASSERT_EQ(saved->get_Count(), 2);
    EXPECT_EQ(saved->get_Item(0)->name->ToUtf8(), "chest");
    EXPECT_EQ(saved->get_Item(0)->totalViews, 7);
    EXPECT_EQ(saved->get_Item(1)->name->ToUtf8(), "boost");

    // The reset also removes the stored key, so the list reads back as null and not as an empty
    // one.
    AdManager::ResetStates();
    EXPECT_EQ(AdManager::GetViewCount(Name("chest")), 0);
    EXPECT_EQ(Settings()->GetList<AdPlacementState*>(Name(AdManager::kStatesKey)), nullptr);
}

TEST_F(AdPlacementLimitTest, RecordingAViewUsesTheClockAndIsSavedAtOnce)
{
    StartManager("", {Config("chest", 3, 60, 1, 5)});
    corvane::SetClockForTests(At(10).get_Ticks());
    AdManager::RecordView(Name("chest"));
    EXPECT_EQ(AdManager::GetViewsLeft(Name("chest")), 2);
    // One whole interval after 10:00 the stock is 3 again. No refresh is called here, so
    // GetViewsLeft has to bring the state up to date itself.
    corvane::SetClockForTests(At(11, 59).get_Ticks());
    EXPECT_EQ(AdManager::GetViewsLeft(Name("chest")), 3);
    EXPECT_TRUE(AdManager::HasViewsLeft(Name("chest")));
    // Nothing here calls SaveStates, so the entry comes from RecordView. Its reference is still
    // 10:00.
    auto* saved = Settings()->GetList<AdPlacementState*>(Name(AdManager::kStatesKey));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->get_Item(0)->totalViews, 1);
    EXPECT_EQ(saved->get_Item(0)->refillTime, At(10));
}

TEST_F(AdPlacementLimitTest, AViewOfAnUnknownPlacementIsLoggedAndChangesNothing)
{
    StartManager("", {Config("chest", 3, 60, 1, 5)});
    AdManager::RecordView(Name("elsewhere"));
    EXPECT_EQ(ErrorsContaining(AdManager::kNoConfigError), 1);
    // Neither the start nor the refused view has written anything, so the key does not exist.
    EXPECT_EQ(Settings()->GetList<AdPlacementState*>(Name(AdManager::kStatesKey)), nullptr);
    EXPECT_EQ(AdManager::GetViewCount(Name("chest")), 0);
}

TEST_F(AdPlacementLimitTest, WithoutTheSettingsStoreTheStatesStartFreshAndTheReadErrorIsLogged)
{
    // The registry is emptied before the manager starts, so its first read of the states finds no
    // settings store. It has to carry on with fresh states: the smaller of stock 3 and day 5 gives
    // 3 views.
    StoreRegistry::Clear();
    StartManager("", {Config("chest", 3, 60, 1, 5)});
    EXPECT_EQ(ErrorsContaining(AdManager::kLoadContext), 1);
    EXPECT_EQ(AdManager::GetViewsLeft(Name("chest")), 3);
}
}
