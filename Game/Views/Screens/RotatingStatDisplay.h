#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class AnimatedNumber;
class StatSource;
class Text;
namespace corvane
{
class Enumerator;
}
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Animator;
class GameObject;
}

// One stat of the rotating display: where its value comes from, its label and the value it last
// showed.
class RotatingStatEntry : public corvane::Object
{
    CORVANE_CLASS(RotatingStatEntry, corvane::Object)

public:
    void CacheValue();
    int32_t get_CachedValueInt();
    void set_CachedValue(float value) { cachedValue = value; }

    StatSource* source = nullptr;
    corvane::String* labelKey = nullptr;
    float cachedValue = 0.0f;
};

// The main screen's display that cycles through stat entries, one per period, with a switch
// animation; asked to, it switches to one entry and counts its number up or down from the value it
// last showed. The animation events of the switch and the count call back into it.
class RotatingStatDisplay : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RotatingStatDisplay, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Update();
    void Next();
    // i clamped to -1..count-1; while locked the target is -1. A target other than the entry shown
    // plays the switch.
    void Select(int32_t i);
    void Hide();
    // For an entry of the list: switches to it and counts its change; anything else is ignored.
    void ShowChange(int32_t i);
    void set_Locked(bool value) { locked = value; }
    // The timer becomes at least the period.
    void ResetTimer();
    // The first entry whose source a bonus of the type and id changes; -1 when none.
    int32_t IndexOfSource(int32_t bonusType, int32_t bonusId);
    void ClearFlags();
    // The tap loop's call while it hides the display; there is nothing to do.
    void OnTapLoopHidden() {}

    // Animation events.
    void ApplySwitch();
    void OnValueAnimationDone() { animating = false; }
    void InvokeCallback();

    corvane::Enumerator ShowChangeRoutine(int32_t i);

    KestrumEngine::Animator* animator = nullptr;
    Text* labelText = nullptr;
    AnimatedNumber* numberView = nullptr;
    KestrumEngine::GameObject* emptyObject = nullptr;
    KestrumEngine::GameObject* contentObject = nullptr;
    float period = 2.0f;
    corvane::Array<RotatingStatEntry*>* entries = nullptr;
    System::Action* callback = nullptr;
    bool locked = false;
    float timer = 0.0f;
    bool animating = false;
    int32_t currentIndex = -1;
    int32_t targetIndex = -1;

    static constexpr char kSwitchTrigger[] = "Switch";
    static constexpr char kUpTrigger[] = "Up";
    static constexpr char kDownTrigger[] = "Down";
    static constexpr float kSmallestChange = 0.001f;

private:
    int32_t Count();
    RotatingStatEntry* EntryAt(int32_t i);
    void PlaySwitch();
    void ShowEmpty();
    void ShowContent();
};
