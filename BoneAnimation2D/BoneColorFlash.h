#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Color.h"

// A bone's colour moving from one colour and weight to another over each cycle, for a number of
// cycles (negative: until stopped). It runs while its timer is above zero.
class BoneColorFlash : public corvane::Object
{
    CORVANE_CLASS(BoneColorFlash, corvane::Object)

public:
    static BoneColorFlash* New();

    // Repeat 0 never runs: the flash ends at once on the to colour.
    void Start(int32_t repeat, bool restore, KestrumEngine::Color from, float fromWeightValue, KestrumEngine::Color to,
               float toWeightValue, float cycleSeconds, KestrumEngine::Color saved, float savedWeightValue);
    // Whether it still runs after the step; the overshoot of a cycle is dropped.
    bool Update(float step);
    void Stop();
    void Evaluate();
    bool IsActive() { return timer > 0.0f; }
    bool get_restoreWhenDone() { return restoreWhenDone; }
    KestrumEngine::Color get_savedColor() { return savedColor; }
    float get_savedWeight() { return savedWeight; }

    KestrumEngine::Color fromColor{1.0f, 1.0f, 1.0f, 1.0f};
    float fromWeight = 0.0f;
    KestrumEngine::Color toColor{1.0f, 1.0f, 1.0f, 1.0f};
    float toWeight = 0.0f;
    float duration = 0.0f;
    int32_t repeatCount = 0;
    bool restoreWhenDone = true;
    KestrumEngine::Color savedColor{1.0f, 1.0f, 1.0f, 1.0f};
    float savedWeight = 0.0f;
    float timer = 0.0f;
    KestrumEngine::Color currentColor{1.0f, 1.0f, 1.0f, 1.0f};
    float currentWeight = 0.0f;
};
