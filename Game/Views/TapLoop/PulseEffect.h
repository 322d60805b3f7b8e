#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// Draws the eye to an object for a while: while running, its transform swells and shrinks
// around its own scale, which it gets back when the duration is over.
class PulseEffect : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PulseEffect, KestrumEngine::CorvaneBehaviour)

public:
    // Runs the pulse for the duration in seconds, from its start; a running pulse starts over.
    void Start(float duration);
    void Update();
    bool get_IsRunning() { return running; }

    // How much bigger the object grows at the top of a beat, and how many beats a second.
    static constexpr float kGrowth = 0.15f;
    static constexpr float kBeatsPerSecond = 2.0f;

    bool running = false;
    float duration = 0.0f;
    float elapsed = 0.0f;

private:
    void SetSwell(float amount);
    KestrumEngine::Vector3 restScale{1.0f, 1.0f, 1.0f};
};
