#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Widgets/KitPlayModes.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}
class KitTweener;

// Plays, reverses or flips every tween of one group on a target when its object is clicked,
// pressed, hovered, selected, toggled or double-clicked, and reports once when all of them have
// finished.
class KitPlayTween : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitPlayTween, KestrumEngine::CorvaneBehaviour)

    // The component whose finished callbacks run.
    static inline KitPlayTween* current = nullptr;

    void Run(bool forward);
    void FinishReached();
    void HandleToggle();

    // Engine messages and the event camera's events.
    void Awake();
    void Start();
    void OnEnable();
    void OnDisable();
    void Update();
    void OnPointerHover(bool hovered);
    void OnPointerPress(bool pressed);
    void OnPointerClick();
    void OnPointerDoubleClick();
    void OnSelectionChange(bool selected);
    void OnDragOver(KestrumEngine::GameObject* dragged);
    void OnDragOut(KestrumEngine::GameObject* dragged);

    KestrumEngine::GameObject* targetObject = nullptr;
    int32_t groupId = 0;
    KitPlayWhen when = KitPlayWhen::Click;
    KitPlayDirection runDirection = KitPlayDirection::Onward;
    bool restartOnPlay = false;
    bool restartIfIdle = false;
    KitDisabledPolicy whenDisabled = KitDisabledPolicy::Skip;
    KitFinishPolicy afterFinish = KitFinishPolicy::StayActive;
    bool searchChildren = false;
    EventDelegate::List* whenDone = EventDelegate::List::New();
    KestrumEngine::GameObject* legacyReceiver = nullptr;
    corvane::String* legacyMethodName = nullptr;
    corvane::Array<KitTweener*>* foundTweens = nullptr;
    bool started = false;
    int32_t runningCount = 0;
    bool isActivated = false;

private:
    void PlayIfWanted(bool state, KitPlayWhen both, KitPlayWhen on, KitPlayWhen off);
};
