#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace KestrumEngine
{
// The engine's frame times and time scale, in seconds.
class Time : public corvane::Object
{
    CORVANE_CLASS(Time, corvane::Object)
    static float get_time();
    static float get_deltaTime();
    static float get_unscaledTime();
    static float get_unscaledDeltaTime();
    static float get_smoothDeltaTime();
    // A scale outside [0, 100] is refused with a logged message; the old scale stays.
    static void set_timeScale(float scale);
    static float get_timeScale();
    static int32_t get_frameCount();
    static float get_realtimeSinceStartup();
};
}
