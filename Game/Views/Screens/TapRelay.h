#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// An object that acts on a tap relayed to it.
class TapRelayTarget : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapRelayTarget, KestrumEngine::CorvaneBehaviour)

public:
    // True when the tap at the screen point was handled.
    virtual bool HandleTap(float x, float y) = 0;
};

// A 3D object of the content or the scene that passes taps on it to its target, so that world
// objects seen through another camera answer taps too.
class TapRelay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapRelay, KestrumEngine::CorvaneBehaviour)

public:
    // False without a live target; otherwise the target's answer.
    bool TryHandleTap(float x, float y);

    TapRelayTarget* target = nullptr;
};
