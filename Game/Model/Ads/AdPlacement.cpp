/*
 * Keeps the view budget of an ad placement: a stock that refills with time and a daily allowance,
 * both of which must be above zero for a view. Refresh has to run before the counters are read,
 * because time passing changes no counter by itself. refillTime and dayStart are the points
 * everything is measured from: RegisterView sets them, while Refresh and TimeUntilNext compare
 * them with the caller's time.
 */
#include "Game/Model/Ads/AdPlacement.h"

#include "Game/Base/GameAssembly.h"

#include <algorithm>
#include <cmath>

AdPlacementConfig* AdPlacementConfig::New(corvane::String* name, int32_t maxViews, int32_t refillMinutes,
                                          int32_t viewsPerRefill, int32_t dailyViews)
{
    auto* config = static_cast<AdPlacementConfig*>(corvane::NewObject(corvane::ClassOf<AdPlacementConfig>()));
    config->name = name;
    config->maxViews = maxViews;
    config->refillMinutes = refillMinutes;
    config->viewsPerRefill = viewsPerRefill;
    config->dailyViews = dailyViews;
    return config;
}

AdPlacementState* AdPlacementState::New()
{
    return static_cast<AdPlacementState*>(corvane::NewObject(corvane::ClassOf<AdPlacementState>()));
}

// Both times stay at the smallest date-time, so the first Refresh sees a day long over and just
// sets the full allowance again.
AdPlacementState* AdPlacementState::NewFor(AdPlacementConfig* config)
{
    AdPlacementState* state = New();
    state->name = config->name;
    state->storedViews = config->maxViews;
    state->dailyLeft = config->dailyViews;
    return state;
}

void AdPlacementState::Refresh(AdPlacementConfig* config, System::DateTime now)
{
    // A time ahead of now would count backwards: 90 minutes ahead with a 30-minute interval gives
    // -3 periods, which would take views away.
    refillTime = std::min(refillTime, now);
    dayStart = std::min(dayStart, now);
    // The renewal leaves dayStart alone; the next view opens the new window.
    if ((now - dayStart).get_TotalHours() > kDayHours)
        dailyLeft = config->dailyViews;
    if (storedViews >= config->maxViews)
        return;
    const int64_t minutes = static_cast<int64_t>(std::floor((now - refillTime).get_TotalMinutes()));
    // An interval of zero or less means no refill and avoids a division by zero.
    const int64_t periods = config->refillMinutes > 0 ? minutes / config->refillMinutes : 0;
    const int64_t added = static_cast<int64_t>(config->viewsPerRefill) * periods;
    if (storedViews + added >= config->maxViews)
    {
        storedViews = config->maxViews;
        return;
    }
    storedViews = static_cast<int32_t>(storedViews + added);
    // Only whole periods are used up: 75 minutes at a 30-minute interval and 1 view each add 2
    // views and move the time by 60, so 15 minutes still count towards the next.
    refillTime = refillTime.AddMinutes(static_cast<double>(periods * config->refillMinutes));
}

// Neither counter is checked before it drops, so HasViews should hold on entry.
void AdPlacementState::RegisterView(AdPlacementConfig* config, System::DateTime now)
{
    ++totalViews;
    refillTime = now;
    --storedViews;
    // Compared before the decrement: an allowance still full marks the first view of a window.
    if (dailyLeft == config->dailyViews)
        dayStart = now;
    --dailyLeft;
}

System::TimeSpan AdPlacementState::TimeUntilNext(AdPlacementConfig* config, System::DateTime now)
{
    const System::TimeSpan refillWait = System::TimeSpan::FromMinutes(config->refillMinutes) - (now - refillTime);
    const System::TimeSpan dayWait = System::TimeSpan::FromHours(kDayHours) - (now - dayStart);
    // With both limits used up the longer wait decides: 10 minutes of refill and 1 hour of the day
    // left give 1 hour.
    if (storedViews == 0)
        return dailyLeft != 0 ? refillWait : std::max(refillWait, dayWait);
    return dailyLeft != 0 ? System::TimeSpan::get_Zero() : dayWait;
}

CORVANE_DEFINE_CLASS(AdPlacementConfig, GameAssembly, "", "AdPlacementConfig",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(clientPlacement, corvane::kFieldPublic),
                     CORVANE_FIELD(maxViews, corvane::kFieldPublic),
                     CORVANE_FIELD(refillMinutes, corvane::kFieldPublic),
                     CORVANE_FIELD(viewsPerRefill, corvane::kFieldPublic),
                     CORVANE_FIELD(dailyViews, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(AdPlacementState, GameAssembly, "", "AdPlacementState",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(name, corvane::kFieldPublic),
                     CORVANE_FIELD(totalViews, corvane::kFieldPublic),
                     CORVANE_FIELD(storedViews, corvane::kFieldPublic), CORVANE_FIELD(dailyLeft, corvane::kFieldPublic),
                     CORVANE_FIELD(refillTime, corvane::kFieldPublic), CORVANE_FIELD(dayStart, corvane::kFieldPublic),
                     CORVANE_FIELD(rewardPending, corvane::kFieldPublic),
                     CORVANE_FIELD(auxiliaryFlag, corvane::kFieldPublic))
