#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"

#include <cstdint>

namespace KestrumEngine
{
class AnimationCurve;
class GameObject;
}

// The base of the kit's tweens, in its first form: time keeping on the unscaled or scaled clock,
// a start delay, once, loop and ping-pong modes, easings and the finished callbacks. A subclass
// turns the shaped progress (0..1) into its property in ApplyProgress.
class KitTweener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitTweener, KestrumEngine::CorvaneBehaviour)

    // Progress per second, derived from the length when it changed; its sign is the direction.
    float get_rate();
    float get_progress() { return progress; }
    void set_progress(float value);
    // -1 while playing backwards, else 1.
    int32_t CurrentDirection();
    void PlayForward() { PlayTowards(true); }
    void PlayBackward() { PlayTowards(false); }
    // Sets the direction, enables the tween and runs one update at once.
    void PlayTowards(bool forward);
    // Re-arms the delay and applies the starting value of the current direction.
    void RewindToStart();
    void FlipDirection();
    // Clamps, eases and applies a progress value.
    void Sample(float value, bool finished);
    static float BounceCurve(float x);
    // The straight rise from (0, 0) to (1, 1) a new tween shapes its progress with.
    static KestrumEngine::AnimationCurve* NewStraightCurve();

    // The completion callbacks. A removal during a completion also keeps the entry from being
    // run later in it or added back after it.
    void SetFinishedCallback(EventDelegate::Callback* callback);
    void SetFinishedCallback(EventDelegate* entry);
    void AddFinishedCallback(EventDelegate::Callback* callback);
    void AddFinishedCallback(EventDelegate* entry);
    void RemoveFinishedCallback(EventDelegate* entry);

    virtual void ApplyProgress(float, bool) {}

    // The group-0 tween of kind T on the object (added when there is none), reset to play once
    // forward over the duration from the start, and enabled; none when it cannot be added. The
    // tween kinds' own Begin operations start through it (KitTweenBegin.h).
    template<class T>
    static T* Begin(KestrumEngine::GameObject* target, float duration);
    // Back to the beginning of a forward run of the duration.
    void ResetForBegin(float duration);

    void Update();
    void Start() { Update(); }
    void OnDisable() { started = false; }

    // The names the rest of the kit uses.
    float get_stepPerSecond() { return get_rate(); }
    float get_factor() { return progress; }
    void ResetToBeginning() { RewindToStart(); }

    // 0 linear, 1 ease-in, 2 ease-out, 3 ease-in-out, 4 bounce-in, 5 bounce-out.
    int32_t easing = 0;
    // 0 once, 1 loop, 2 ping-pong.
    int32_t repeatMode = 0;
    // Applied after the easing when present.
    KestrumEngine::AnimationCurve* shapeCurve = NewStraightCurve();
    bool unscaledTime = true;
    float startDelay = 0.0f;
    float length = 1.0f;
    bool sharperEasing = false;
    int32_t groupId = 0;
    EventDelegate::List* finishedCallbacks = EventDelegate::List::New();
    // The older form of a completion callback: a message sent to an object with the tween.
    KestrumEngine::GameObject* legacyReceiver = nullptr;
    corvane::String* legacyFinishMessage = nullptr;
    bool started = false;
    float startTime = 0.0f;
    float cachedLength = 0.0f;
    float rate = 1000.0f;
    float progress = 0.0f;
    EventDelegate::List* finishingCopy = nullptr;

    // The tween whose completion callbacks are running.
    static inline KitTweener* finishing = nullptr;

private:
    void NotifyFinished();
};
