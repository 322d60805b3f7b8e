#pragma once

#include "ScriptAPI/Math/Color.h"
#include "WidgetKit/Widgets/KitWidgetContainer.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}
class KitWidget;

// The four looks of a button.
enum class KitButtonState : int32_t
{
    Idle = 0,
    Hovered = 1,
    Held = 2,
    Blocked = 3,
};

// Gives an object the resting, hovered, held and blocked looks: the colour of a target object (its
// widget, renderer material or light) follows the state through a short colour tween. The state
// follows the event camera's hover, press, drag and select events and the enable messages.
class KitButtonColor : public KitWidgetContainer
{
    CORVANE_CLASS(KitButtonColor, KitWidgetContainer)

    virtual bool get_interactive() { return get_enabled(); }
    virtual void set_interactive(bool value) { set_enabled(value); }
    // Finds the target and its resting colour; a target without a colour is dropped.
    virtual void InitTint();
    KitButtonState get_state() { return state; }
    void set_state(KitButtonState value) { EnterState(value, false); }
    KestrumEngine::Color get_restColor();
    // Applies the new resting colour at once, unless the button is blocked.
    void set_restColor(KestrumEngine::Color value);
    void RestoreStartingTint() { set_restColor(startingTint); }
    virtual void EnterState(KitButtonState next, bool instant);
    void TweenToStateTint(bool instant);

    // Engine messages and the event camera's events.
    void Start();
    virtual void OnEnable();
    virtual void OnDisable();
    virtual void OnPointerHover(bool over);
    virtual void OnPointerPress(bool pressed);
    virtual void OnDragOver(KestrumEngine::GameObject* dragged);
    virtual void OnDragOut(KestrumEngine::GameObject* dragged);
    virtual void OnSelectionChange(bool selected);

    KestrumEngine::GameObject* tintTarget = nullptr;
    KestrumEngine::Color hoverTint{1.0f, 1.0f, 1.0f, 1.0f};
    KestrumEngine::Color pressTint{1.0f, 1.0f, 1.0f, 1.0f};
    KestrumEngine::Color disabledTint{0.5f, 0.5f, 0.5f, 1.0f};
    float tintDuration = 0.2f;
    KestrumEngine::Color startingTint{0.0f, 0.0f, 0.0f, 0.0f};
    KestrumEngine::Color restTint{0.0f, 0.0f, 0.0f, 0.0f};
    bool tintReady = false;
    KitWidget* tintWidget = nullptr;
    KitButtonState state = KitButtonState::Idle;

protected:
    void HoverWhenReady(bool over);
};
