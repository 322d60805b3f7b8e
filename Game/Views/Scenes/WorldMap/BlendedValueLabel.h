#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;

// The reset presentation's value label (the on-screen numbers of the battle have their own).
// Shows a value between two numbers by a factor that an animation may drive: lerp(from, to,
// factor) in the game's value format, written again only when the value changes.
class BlendedValueLabel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BlendedValueLabel, KestrumEngine::CorvaneBehaviour)

public:
    void Start() { Show(); }
    void Update();
    float get_Value();
    // Both ends take the value and the factor goes back to 0.
    void SetValue(float value);

    ::Text* label = nullptr;
    float from = 1.0f;
    float to = 1.0f;
    float factor = 0.0f;
    float shownValue = -1.0f;

private:
    void Show();
};
