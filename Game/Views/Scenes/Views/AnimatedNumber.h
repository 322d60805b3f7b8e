#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;

// A number that moves from a start value to an end value as its progress (driven by an animation)
// goes from 0 to 1; its text shows the value reached, as a short number.
class AnimatedNumber : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimatedNumber, KestrumEngine::CorvaneBehaviour)

public:
    // Start and end at the value, progress 0.
    void SetImmediately(float value);
    float GetShownValue() { return startValue + (endValue - startValue) * progress; }
    // Writes the shown value when it changed since the last write.
    void LateUpdate();

    Text* text = nullptr;
    float startValue = 0.0f;
    float endValue = 0.0f;
    float progress = 0.0f;
    bool written = false;
    float writtenValue = 0.0f;
};
