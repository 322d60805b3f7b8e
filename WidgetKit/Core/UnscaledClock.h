#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The kit's clock for input, animation and timing: it keeps running while the game's time scale
// is 0, so a paused game still has a working UI. Both values are the engine's own, unchanged (a
// caller that needs a limit on the delta after a long pause applies it); the component need not
// exist for them.
class UnscaledClock : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UnscaledClock, KestrumEngine::CorvaneBehaviour)

    // Seconds since start-up at the start of this frame.
    static float get_Time();
    // Real seconds of the last frame, whatever the time scale.
    static float get_DeltaTime();
};
