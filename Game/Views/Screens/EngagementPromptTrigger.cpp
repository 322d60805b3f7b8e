/*
 * Watches taps for a long unbroken streak and stage changes for a moment to open the engagement
 * prompt. OnTap tracks the streak and sets the static engaged flag; OnStageSet reads that flag
 * together with the saved showing count and hands the stage to TryShow, which opens the screen and
 * counts the showing. Start connects the handlers unless the prompt is already done, and
 * Unsubscribe takes them off on destruction or when TryShow finds the prompt done.
 */
#include "Game/Views/Screens/EngagementPromptTrigger.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/EngagementPromptScreen.h"
#include "Platform/Corvane/Exceptions.h"

namespace
{
KeyedCountsModel& PromptCounts()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_KeyedCounts());
}

int64_t TicksBetween(System::DateTime from, System::DateTime to)
{
    return to.get_Ticks() - from.get_Ticks();
}
}

void EngagementPromptTrigger::Start()
{
    // Both times begin at now, so a first tap within five seconds of Start counts the streak from
    // Start rather than from the tap.
    lastTap = streakStart = System::DateTime::get_UtcNow();
    if (IsDone())
        set_enabled(false);
    else
        Subscribe();
}

bool EngagementPromptTrigger::IsDone()
{
    KeyedCountsModel& counts = PromptCounts();
    return counts.GetOrDefault(kAcceptedKey) > 0 || counts.GetOrDefault(kShowingsKey) >= kShowingLimit;
}

void EngagementPromptTrigger::Subscribe()
{
    if (subscribed)
        return;
    subscribed = true;
    // Kept in fields because Unsubscribe has to disconnect these same handlers.
    stageHandler = EventSubscription::HandlerOf(corvane::ClassOf<StagePlayEvent>(), this, "OnStageSet", 1);
    tapHandler = EventSubscription::HandlerOf(corvane::ClassOf<TapHitEvent>(), this, "OnTap", 1);
    EventSubscription::Connect(StagePlay::LocationAttached, stageHandler);
    EventSubscription::Connect(TapModel::HitDelivered, tapHandler);
}

void EngagementPromptTrigger::Unsubscribe()
{
    if (!subscribed)
        return;
    subscribed = false;
    EventSubscription::Disconnect(StagePlay::LocationAttached, stageHandler);
    EventSubscription::Disconnect(TapModel::HitDelivered, tapHandler);
}

void EngagementPromptTrigger::OnTap(TapHit*)
{
    const System::DateTime now = System::DateTime::get_UtcNow();
    const int64_t gap = TicksBetween(lastTap, now);
    lastTap = now;
    // With taps every 4 seconds from a streak start at 0, the tap at 120 is not yet over the limit
    // and the one at 124 sets engaged. A gap of exactly 5 seconds already starts a new streak.
    if (gap >= kStreakGapSeconds * System::DateTime::kTicksPerSecond)
        streakStart = now;
    else if (TicksBetween(streakStart, now) > kEngagedAfterSeconds * System::DateTime::kTicksPerSecond)
    {
        engaged = true;
        streakStart = now;
    }
}

void EngagementPromptTrigger::OnStageSet(StagePlay* play)
{
    if (play == nullptr || play->Mode != kStageMode || play->Stage == nullptr)
        return;
    const int32_t stage = play->Stage->get_Number();
    const int32_t showings = PromptCounts().GetOrDefault(kShowingsKey);
    const bool first = stage >= kFirstStage && showings == 0;
    const bool later = stage > kFirstStage && showings >= 1 && engaged;
    if (!first && !later)
        return;
    TryShow(stage);
    // The streak is spent even when TryShow opens nothing, as for stage 15 after a prompt at stage
    // 20.
    engaged = false;
}

void EngagementPromptTrigger::TryShow(int32_t stage)
{
    if (!IsDone() && highestPromptedStage < stage)
    {
        EngagementPromptScreen::Open(nullptr);
        PromptCounts().CountUp(kShowingsKey);
        highestPromptedStage = stage;
    }
    // Asked again because the showing just counted may be the last one allowed.
    if (IsDone())
        Unsubscribe();
}

CORVANE_DEFINE_CLASS(EngagementPromptTrigger, GameAssembly, "", "EngagementPromptTrigger", corvane::kClassPublic,
                     CORVANE_FIELD(subscribed, corvane::kFieldPrivate), CORVANE_FIELD(lastTap, corvane::kFieldPrivate),
                     CORVANE_FIELD(streakStart, corvane::kFieldPrivate),
                     CORVANE_FIELD(stageHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(tapHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(engaged, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(highestPromptedStage, corvane::kFieldPrivate), CORVANE_METHOD(Start),
                     CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnTap), CORVANE_METHOD(OnStageSet))
