/*
 * Builds and sends the analytics events for the start of the timed mode, its end and the
 * collection of coins. Each Handle method wraps its On method in a lambda for RunAnalyticsBuilder.
 * The On method first fetches the progress objects it needs, then fills a new parameter set and
 * passes it to Send with the event's name and interval. The helpers at the top keep the level and
 * duration parameters alike in both mode events.
 */
#include "Game/Model/Analytics/AnalyticsBuilderGuard.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/TimedMode.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"

#include <algorithm>

namespace
{
using Parameters = AnalyticsEvents::Parameters;

// Fetched anew on each call and not kept. The game's progress must already exist, since it is
// dereferenced here directly.
TimedMode& RunningTimedMode()
{
    return corvane::Required(Game::get_Progress()->get_TimedMode());
}

// The mode's level, and whether it has none.
void AddModeLevel(Parameters* parameters, TimedMode& mode)
{
    // Level 0 counts as having no level: it sends "0" with the second flag set, while level 3
    // sends "3" with the flag clear.
    AnalyticsEvents::PutParameter(parameters, AnalyticsEvents::kModeLevelKey,
                                  System::Int32::ToString(mode.get_Level()));
    AnalyticsEvents::PutParameter(parameters, AnalyticsEvents::kModeNoLevelKey,
                                  AnalyticsEvents::FlagText(mode.get_Level() == 0));
}

// The player's whole play time and the time since the first start.
void AddDuration(Parameters* parameters, const char* key, System::TimeSpan duration)
{
    // A duration of 1 minute 30 seconds goes out as 90. Fractions are kept and nothing is clamped,
    // unlike the first span and the elapsed time.
    AnalyticsEvents::PutParameter(parameters, key, System::Double::ToString(duration.get_TotalSeconds()));
}
}

void AnalyticsEvents::HandleTimedModeStarted(bool flag)
{
    RunAnalyticsBuilder([flag] { OnTimedModeStarted(flag); });
}

void AnalyticsEvents::OnTimedModeStarted(bool flag)
{
    TimedMode& mode = RunningTimedMode();
    PlayerStatistics& statistics = corvane::Required(Game::get_Progress()->get_TimedState());
    auto* parameters = Parameters::New();
    PutParameter(parameters, kStartFlagKey, FlagText(flag));
    AddModeLevel(parameters, mode);
    // Clamped so that a negative span goes out as 0: -5 seconds gives 0, 12.5 stays 12.5.
    PutParameter(parameters, kSpanKey,
                 System::Single::ToString(std::max(0.0f, static_cast<float>(mode.get_FirstSpan().get_TotalSeconds()))));
    // The second span keeps double precision and its sign.
    PutParameter(parameters, kPeriodKey, System::Double::ToString(mode.get_SecondSpan().get_TotalSeconds()));
    PutParameter(parameters, kFactorKey, System::Single::ToString(mode.get_Factor()));
    AddDuration(parameters, kFirstDurationKey, statistics.GetTotalPlayTime());
    AddDuration(parameters, kSecondDurationKey, statistics.GetTimeSinceFirstStart());
    AddCount0Parameter(parameters);
    Send(corvane::String::New(kTimedModeStartedEvent), parameters, kTimedModeInterval);
}

void AnalyticsEvents::HandleTimedModeEnded(bool flag)
{
    RunAnalyticsBuilder([flag] { OnTimedModeEnded(flag); });
}

void AnalyticsEvents::OnTimedModeEnded(bool flag)
{
    // The levels bought during the mode go out first, whatever becomes of the mode's own event.
    FlushEntryPurchases();
    TimedMode& mode = RunningTimedMode();
    PlayerStatistics& statistics = corvane::Required(Game::get_Progress()->get_TimedState());
    // With 0 as the first argument, std::max also turns a NaN into 0.
    const float elapsed = std::max(0.0f, static_cast<float>(mode.GetElapsedSeconds()));
    // Adds the already clamped elapsed time, so a negative reading cannot shrink the total: 100
    // stored and -5 elapsed give 100, 100 stored and 20 elapsed give 120.
    const float total = std::max(0.0f, static_cast<float>(mode.get_StoredSeconds() + elapsed));
    auto* parameters = Parameters::New();
    PutParameter(parameters, kEndFlagKey, FlagText(flag));
    AddModeLevel(parameters, mode);
    PutParameter(parameters, kElapsedKey, System::Single::ToString(elapsed));
    AddDuration(parameters, kFirstDurationKey, statistics.GetTotalPlayTime());
    PutParameter(parameters, kModeTotalKey, System::Single::ToString(total));
    AddDuration(parameters, kSecondDurationKey, statistics.GetTimeSinceFirstStart());
    AddCount0Parameter(parameters);
    Send(corvane::String::New(kTimedModeEndedEvent), parameters, kTimedModeInterval);
}

void AnalyticsEvents::HandleCoinsCollected(CollectedEarnings* collected)
{
    // Only the pointer is captured, so the record has to stay alive and unchanged until the
    // builder has run.
    RunAnalyticsBuilder([collected] { OnCoinsCollected(collected); });
}

void AnalyticsEvents::OnCoinsCollected(CollectedEarnings* collected)
{
    CollectedEarnings& record = corvane::Required(collected);
    PlayerProgress* progress = Game::get_Progress();
    TimedMode& mode = RunningTimedMode();
    StageProgressModel& stages = corvane::Required(progress->get_StageProgress());
    Wallet& wallet = corvane::Required(progress->get_Wallet());
    auto* parameters = Parameters::New();
    // Sent on a logarithmic scale, where an amount of 1,000,000 reads as 6. The wallet's coins
    // below use the same scale, so the two can be compared.
    PutParameter(parameters, kAmountLogKey, System::Double::ToString(SafeLog10(record.amount)));
    PutParameter(parameters, kFlagKey, FlagText(record.doubled));
    // The same span that the start event sends in seconds: two hours are 120 here and 7200 there.
    PutParameter(parameters, kMinutesKey, System::Double::ToString(mode.get_SecondSpan().get_TotalMinutes()));
    AddStageParameters(parameters, StageRef::New(0, stages.GetCurrent()->get_Number()));
    // Read while the event is built, so whether the balance already includes the collected amount
    // depends on when the caller raises the event.
    PutParameter(parameters, kCoinsKey,
                 System::Double::ToString(SafeLog10(corvane::Required(wallet.get_Coins()).get_Amount())));
    AddCount0Parameter(parameters);
    Send(corvane::String::New(kCoinsCollectedEvent), parameters, kCoinsCollectedInterval);
}
