/*
 * Creates and registers a BoostClock whose time starts at a moment the test chooses, so
 * time-dependent code can run at fixed times.
 */
#include "StatsTestClock.h"

#include "Game/GameAssembly.h"
#include "Game/Stats/GameTime.h"

StatsTestClock* StatsTestClock::New(System::DateTime now)
{
    auto* clock = static_cast<StatsTestClock*>(corvane::NewObject(corvane::ClassOf<StatsTestClock>()));
    clock->now = now;
    return clock;
}

CORVANE_DEFINE_CLASS(StatsTestClock, GameAssembly, "Tests", "StatsTestClock", corvane::kClassPublic,
                     corvane::Implements<BoostClock>(), CORVANE_METHOD(Now), CORVANE_METHOD(SetPaused))
