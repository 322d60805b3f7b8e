#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The kit's clock for input, animation and timing: it keeps running while the game's time scale
// is 0, so a paused game still has a working UI.
class UnscaledClock : public corvane::Object
{
    CORVANE_CLASS(UnscaledClock, corvane::Object)

    // Seconds since start-up.
    static float get_Time();
    // Seconds of the last frame.
    static float get_DeltaTime();
};
