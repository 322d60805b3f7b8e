#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Widgets/KitPlayModes.h"

namespace KestrumEngine
{
class Animation;
class Animator;
class GameObject;
}

// Plays a clip of a legacy animation, or a state of an animator, through the active animation
// when its object is clicked, pressed, hovered, selected, toggled or double-clicked, and reports
// when it has finished.
class KitPlayAnimation : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitPlayAnimation, KestrumEngine::CorvaneBehaviour)

    // The component whose finished callbacks run.
    static inline KitPlayAnimation* current = nullptr;

    void Run(bool forward) { Run(forward, true); }
    void Run(bool forward, bool onlyIfChanged);
    void FinishReached();
    void HandleToggle();

    // Engine messages and the event camera's events.
    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void OnPointerHover(bool hovered);
    void OnPointerPress(bool pressed);
    void OnPointerClick();
    void OnPointerDoubleClick();
    void OnSelectionChange(bool selected);
    void OnDragOver(KestrumEngine::GameObject* dragged);
    void OnDragOut(KestrumEngine::GameObject* dragged);
    void OnDropHere(KestrumEngine::GameObject* dropped);

    KestrumEngine::Animation* animationTarget = nullptr;
    KestrumEngine::Animator* animatorTarget = nullptr;
    corvane::String* clipOrState = nullptr;
    KitPlayWhen when = KitPlayWhen::Click;
    KitPlayDirection runDirection = KitPlayDirection::Onward;
    bool restartOnPlay = false;
    bool dropSelection = false;
    KitDisabledPolicy whenDisabled = KitDisabledPolicy::Skip;
    KitFinishPolicy afterFinish = KitFinishPolicy::StayActive;
    EventDelegate::List* whenDone = EventDelegate::List::New();
    KestrumEngine::GameObject* legacyReceiver = nullptr;
    corvane::String* legacyMethodName = nullptr;
    bool started = false;
    bool isActivated = false;
    bool followsDragHighlight = false;

private:
    bool PointerIsPrimary();
};
