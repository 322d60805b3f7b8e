/*
 * Passes both readings straight through from the engine's unscaled time on each call, keeping no
 * state, and registers them as methods of the class.
 */
#include "WidgetKit/Core/UnscaledClock.h"

#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/WidgetKitAssembly.h"

float UnscaledClock::get_Time()
{
    return KestrumEngine::Time::get_unscaledTime();
}

float UnscaledClock::get_DeltaTime()
{
    return KestrumEngine::Time::get_unscaledDeltaTime();
}

CORVANE_DEFINE_CLASS(UnscaledClock, WidgetKitAssembly, "", "UnscaledClock", corvane::kClassPublic,
                     CORVANE_METHOD(get_Time), CORVANE_METHOD(get_DeltaTime))
