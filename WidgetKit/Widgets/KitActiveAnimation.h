#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Widgets/KitPlayModes.h"

#include <cstdint>

namespace KestrumEngine
{
class Animation;
class Animator;
class GameObject;
}

// Plays one clip of a legacy animation, or one state of an animator, forwards or backwards,
// advancing it itself on the unscaled clock (so it runs while the game is paused), and reports
// the end once per run: finished callbacks, an optional legacy message, and optionally the
// object deactivated after a run in a given direction.
class KitActiveAnimation : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitActiveAnimation, KestrumEngine::CorvaneBehaviour)

    // The component whose finished callbacks run.
    static inline KitActiveAnimation* current = nullptr;

    float get_playbackPosition();
    bool get_isRunning();
    void JumpToEnd();
    void JumpToStart();
    void RunClip(corvane::String* clipName, KitPlayDirection direction);

    static KitActiveAnimation* RunLegacy(KestrumEngine::Animation* animation, corvane::String* clipName,
                                         KitPlayDirection direction, KitDisabledPolicy disabledPolicy,
                                         KitFinishPolicy finishPolicy);
    static KitActiveAnimation* RunLegacy(KestrumEngine::Animation* animation, corvane::String* clipName,
                                         KitPlayDirection direction)
    {
        return RunLegacy(animation, clipName, direction, KitDisabledPolicy::Skip, KitFinishPolicy::StayActive);
    }
    static KitActiveAnimation* RunLegacy(KestrumEngine::Animation* animation, KitPlayDirection direction)
    {
        return RunLegacy(animation, nullptr, direction);
    }
    static KitActiveAnimation* RunAnimator(KestrumEngine::Animator* animator, corvane::String* stateName,
                                           KitPlayDirection direction, KitDisabledPolicy disabledPolicy,
                                           KitFinishPolicy finishPolicy);

    // Engine messages.
    void Start();
    void Update();

    EventDelegate::List* whenDone = EventDelegate::List::New();
    KestrumEngine::GameObject* legacyReceiver = nullptr;
    corvane::String* legacyMethodName = nullptr;
    KestrumEngine::Animation* legacyAnimation = nullptr;
    int32_t lastDirection = 0;
    int32_t hideWhen = 0;
    bool notifyPending = false;
    KestrumEngine::Animator* stateAnimator = nullptr;
    corvane::String* stateName = corvane::String::Empty();

private:
    // Activates the object (and brings its panels up to date) when the policy allows; false when
    // the run is refused.
    static bool MayRunOn(KestrumEngine::GameObject* object, KitDisabledPolicy disabledPolicy);
    static KitActiveAnimation* ControllerOn(KestrumEngine::GameObject* object);
    void AfterRunStarted();
    void Finish();
};
