#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Encounter;
class HintTarget;
class GuidedTapHint;
class TapHintTarget;
namespace KestrumEngine
{
class Animator;
class GameObject;
class Transform;
}

// Takes (the hint target).
class HintTargetEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(HintTargetEvent, System::MulticastDelegate)
    void Invoke(HintTarget* target);
};

// Takes (the tap target, the tap's screen point).
class TapHintTappedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(TapHintTappedEvent, System::MulticastDelegate)
    void Invoke(TapHintTarget* target, float x, float y);
};

// A thing a guided step points the player at: shown or hidden, asked whether it can show now,
// ranked by a priority; it reports once, on the class's event, when the player did what it asks.
class HintTarget : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HintTarget, KestrumEngine::CorvaneBehaviour)

public:
    virtual bool IsDone() { return false; }
    virtual void SetVisible(bool visible);
    virtual float Priority() { return 1.0f; }
    virtual bool CanShow() { return true; }
    static void RaiseCompleted(HintTarget* target);

    static inline HintTargetEvent* Completed = nullptr;
};

// An animated marker, frozen until a step shows it.
class PulseHint : public HintTarget
{
    CORVANE_CLASS(PulseHint, HintTarget)

public:
    void OnEnable();
    // From the animation's start, frozen.
    void Restart();
    void Freeze();
    void Complete();
    bool CanShow() override;
    void SetVisible(bool visible) override;
    bool IsDone() override { return done; }

    KestrumEngine::Animator* animator = nullptr;
    bool done = false;
};

// A marker that also shows the configuration's tap hint to players who have followed fewer than
// six guided taps, and moves faster while the active content asks for it.
class GuidedTapHint : public HintTarget
{
    CORVANE_CLASS(GuidedTapHint, HintTarget)

public:
    void OnEnable();
    void Update();
    void Restart();
    void ShowTapHint(bool show);
    // Counts one guided tap followed.
    void Complete();
    bool CanShow() override;
    void SetVisible(bool visible) override;
    float Priority() override { return priority; }
    bool IsDone() override { return done; }
    void SetDone(bool value) { done = value; }
    void NotifyPressed();

    // The guided taps a player follows before the tap hint is no longer shown.
    static constexpr int32_t kTapHintLimit = 6;
    static constexpr int32_t kGuidedTapsKey = 4;
    static inline HintTargetEvent* Pressed = nullptr;

    KestrumEngine::Animator* animator = nullptr;
    bool defaultFlag = true;
    float defaultWeight = 0.5f;
    float priority = 0.5f;
    KestrumEngine::GameObject* tapHint = nullptr;
    bool done = false;
};

// A tappable world object of an encounter that completes when it is tapped.
class TapHintTarget : public HintTarget
{
    CORVANE_CLASS(TapHintTarget, HintTarget)

public:
    void Setup(Encounter* target, bool announce);
    // True for the first tap only.
    bool OnTap(float x, float y);
    Encounter* get_Encounter() { return encounter; }
    void set_Encounter(Encounter* value) { encounter = value; }
    bool IsDone() override { return tapped; }

    static constexpr int32_t kTargetTapsKey = 3;
    static constexpr char kTappedTrigger[] = "Tapped";
    static inline TapHintTappedEvent* Tapped = nullptr;

    KestrumEngine::Animator* animator = nullptr;
    bool tapped = false;
    bool announceAll = false;
    Encounter* encounter = nullptr;
};

// A tap target whose animation starts over at every setup, announced as its scene sets, ranked by
// its own priority.
class AnimatedTapTarget : public TapHintTarget
{
    CORVANE_CLASS(AnimatedTapTarget, TapHintTarget)

public:
    void Setup(Encounter* target);
    float Priority() override { return priority; }

    float priority = 0.5f;
    bool defaultAnnounceAll = false;
};

// Makes tap targets of an encounter from a prefab.
class TapTargetSpawner : public corvane::Object
{
    CORVANE_CLASS(TapTargetSpawner, corvane::Object)

    // The prefab's copy at the parent's place (the origin without one), set up for the encounter;
    // null when the prefab has no tap target.
    static TapHintTarget* Create(KestrumEngine::GameObject* prefab, KestrumEngine::Transform* parent,
                                 Encounter* encounter, bool announceAll);
};
