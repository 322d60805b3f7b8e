#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AnimatedElement;
class Text;
class WarpTutorialStep;
namespace System
{
class MulticastDelegate;
}
namespace KestrumEngine
{
class Component;
class GameObject;
}

// The button on the game screen that offers a stage warp while the roster could skip stages from
// the next stage on, and arms warps when pressed. The first time a warp is possible the warp
// tutorial takes the button over.
class WarpButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WarpButton, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void OnProgressChanged();
    void Refresh();
    void OnClick();
    bool get_Shown() { return shown; }

    static constexpr char kLabelKey[] = "warp.button";

    KestrumEngine::GameObject* root = nullptr;
    ::Text* label = nullptr;
    AnimatedElement* element = nullptr;
    KestrumEngine::Component* hint = nullptr;
    WarpTutorialStep* tutorial = nullptr;
    bool shown = false;

private:
    void SetHighlight(bool value);
    System::MulticastDelegate* statsHandler = nullptr;
};
