#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitPanel;
class KitWidget;

// Gives one number, set in the scene, to the widget and the panel on its own game object when it
// starts: both take it as their alpha. Either may be missing.
class SiblingValueApplier : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SiblingValueApplier, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Apply();

    static constexpr float kDefaultValue = 1.0f;

    float value = kDefaultValue;
    KitWidget* firstTarget = nullptr;
    KitPanel* secondTarget = nullptr;
};
