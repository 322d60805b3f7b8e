#pragma once

#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Core/KitGrowableList.h"

#include <cstdint>

namespace KestrumEngine
{
class Animation;
class GameObject;
}
class KitWidget;

// (new state) -> whether the toggle may take it.
class KitToggleValidator : public System::MulticastDelegate
{
    CORVANE_CLASS(KitToggleValidator, System::MulticastDelegate)
    bool Invoke(bool state);
};

// An on/off control: a checkbox, or a radio button when it belongs to a group in which at most one
// toggle is on. It shows its state by fading a check mark and playing an animation, and announces
// every change through its callback list; while that list runs, notifying names it.
class KitToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitToggle, KestrumEngine::CorvaneBehaviour)

    using ToggleList = KitGrowableList<KitToggle*>;

    // Every enabled toggle, in the order they were enabled.
    static ToggleList* get_allToggles();
    // The first live toggle of the group that is on; none when none is.
    static KitToggle* GetActiveInGroup(int32_t group);

    // The current state once started, else the state it will start in.
    bool get_state() { return started ? isOn : initialState; }
    // Before start only the start state; after it, a grouped toggle is switched off only with
    // allowNoneInGroup.
    void set_state(bool value);
    bool get_value() { return get_state(); }
    void set_value(bool value) { set_state(value); }
    void ApplyState(bool value);

    // The event camera's click: flips the state while enabled.
    void HandleClickNotice();
    void OnPointerClick() { HandleClickNotice(); }

    // Engine messages.
    void OnEnable();
    void OnDisable();
    void Start();

    int32_t groupId = 0;
    KitWidget* checkmark = nullptr;
    KestrumEngine::Animation* stateAnimation = nullptr;
    bool initialState = false;
    bool instantTransition = false;
    bool allowNoneInGroup = false;
    EventDelegate::List* onStateChanged = EventDelegate::List::New();
    KitToggleValidator* changeValidator = nullptr;
    KitWidget* legacyCheckmark = nullptr;
    KestrumEngine::Animation* legacyAnimation = nullptr;
    KestrumEngine::GameObject* legacyReceiver = nullptr;
    corvane::String* legacyMessage = corvane::String::New("OnToggleChanged");
    bool legacyInitiallyOn = false;
    bool isOn = true;
    bool started = false;

    // The toggle whose change notification is running; none at every other time.
    static inline KitToggle* notifying = nullptr;

private:
    void SwitchOffOthersInGroup();
    void ShowOnCheckmark(bool value);
    void Notify(bool value);
    void PlayStateAnimation(bool value);

    static inline ToggleList* s_AllToggles = nullptr;
};

// Enables the script components of its lists as the toggle on its object turns on, and disables
// those of the second list (the other way round when off).
class KitToggledComponents : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitToggledComponents, KestrumEngine::CorvaneBehaviour)
    using BehaviourList = System::Collections::Generic::List<KestrumEngine::CorvaneBehaviour*>;

    void Awake();
    void ApplyToggle();

    BehaviourList* enableList = BehaviourList::New();
    BehaviourList* disableList = BehaviourList::New();
    KestrumEngine::CorvaneBehaviour* legacyTarget = nullptr;
    bool invert = false;
};

// Activates the game objects of its first list as the toggle on its object turns on, and
// deactivates those of the second (the other way round when off).
class KitToggledObjects : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitToggledObjects, KestrumEngine::CorvaneBehaviour)
    using ObjectList = System::Collections::Generic::List<KestrumEngine::GameObject*>;

    void Awake();
    void ApplyToggle();
    static void SetActiveSafe(KestrumEngine::GameObject* object, bool state);

    ObjectList* activateList = ObjectList::New();
    ObjectList* deactivateList = ObjectList::New();
    KestrumEngine::GameObject* legacyTarget = nullptr;
    bool invert = false;
};
