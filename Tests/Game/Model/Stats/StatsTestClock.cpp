/*
 * Creates a test clock object that starts at a given time, and registers its class as an
 * implementation of BoostClock with its two methods.
 */
#include "Tests/Game/Model/Stats/StatsTestClock.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Stats/GameTime.h"

StatsTestClock* StatsTestClock::New(System::DateTime now)
{
    auto* clock = static_cast<StatsTestClock*>(corvane::NewObject(corvane::ClassOf<StatsTestClock>()));
    clock->now = now;
    return clock;
}

CORVANE_DEFINE_CLASS(StatsTestClock, GameAssembly, "Tests", "StatsTestClock", corvane::kClassPublic,
                     corvane::Implements<BoostClock>(), CORVANE_METHOD(Now), CORVANE_METHOD(SetPaused))
