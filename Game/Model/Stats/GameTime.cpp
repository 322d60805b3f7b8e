/*
 * Routes time and pausing through one replaceable static clock. The clock is held as a plain
 * object, so its methods are found by name on the BoostClock interface and invoked through the
 * runtime.
 */
#include "Game/Model/Stats/GameTime.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/String.h"

void GameTime::SetClock(corvane::Object* clock)
{
    // The check comes before the assignment, so a rejected clock leaves the installed one in
    // place.
    if (clock != nullptr && !clock->GetClass().IsSubclassOf(corvane::ClassOf<BoostClock>(), true))
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                "The game clock must implement BoostClock.");
    s_Clock = clock;
}

System::DateTime GameTime::Now()
{
    if (s_Clock == nullptr)
        return System::DateTime::get_UtcNow();
    System::DateTime now{};
    // The name and argument count must match the interface definition below, since the lookup
    // result is dereferenced unchecked. The returned time is written into now.
    corvane::InvokeMethod(*corvane::ClassOf<BoostClock>().FindMethod("Now", 0), s_Clock, nullptr, &now);
    return now;
}

void GameTime::SetPaused(bool paused)
{
    if (s_Clock == nullptr)
    {
        GameLog::Warning(corvane::String::New(kNoClockToPause));
        return;
    }
    // Arguments are passed as an array of addresses, here that of the local parameter.
    void* arguments[] = {&paused};
    corvane::InvokeMethod(*corvane::ClassOf<BoostClock>().FindMethod("SetPaused", 1), s_Clock, arguments, nullptr);
}

CORVANE_DEFINE_INTERFACE(BoostClock, GameAssembly, "", "BoostClock", corvane::kClassPublic,
                         corvane::AbstractMethod<System::DateTime()>("Now"),
                         corvane::AbstractMethod<void(bool)>("SetPaused"))
CORVANE_DEFINE_CLASS(GameTime, GameAssembly, "", "GameTime", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Clock, corvane::kFieldPrivate), CORVANE_METHOD(SetClock),
                     CORVANE_METHOD(get_Clock), CORVANE_METHOD(Now), CORVANE_METHOD(SetPaused))
