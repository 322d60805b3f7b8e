#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BoneAnimationPlayer;
class EnemyView;
class EnemyVisual;
class UserTriggerEvent;
class UserTriggerHandler;
namespace KestrumEngine
{
class Animator;
}

// Takes the view concerned.
class EnemyViewEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(EnemyViewEvent, System::MulticastDelegate)
    void Invoke(EnemyView* view);
};

// One animation state of an enemy body: the clip it plays now (its base name with the wound
// suffix), the animator state and the cross-fade.
class EnemyAnimState : public corvane::Object
{
    CORVANE_CLASS(EnemyAnimState, corvane::Object)

public:
    static EnemyAnimState* New(corvane::String* clip, corvane::String* animatorState, float crossFade);

    corvane::String* clipName = nullptr;
    corvane::String* baseClipName = nullptr;
    corvane::String* animatorStateName = nullptr;
    float crossFade = 0.0f;
};

// The body of one encounter part: idle with an occasional variation, hit reactions at most every
// other frame, and wound levels that change the clips as health falls and never go back. The body
// plays its clips through its bone animation, or, without one, its animator states.
class EnemyView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EnemyView, KestrumEngine::CorvaneBehaviour)

public:
    using StateTable = System::Collections::Generic::Dictionary<int32_t, EnemyAnimState*>;
    using TagTable = System::Collections::Generic::Dictionary<corvane::String*, int32_t>;

    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kHitReaction = 1;
    static constexpr int32_t kIdleVariation = 2;

    // Binds the spawned body to the look: wound level 1, its bone animation, an armed idle timer,
    // the states, and the body's user triggers heard once.
    void Setup(EnemyVisual* look, corvane::Object* decorationKey);
    // A state other than idle, hit reaction or idle variation raises the key-not-found exception.
    void PlayState(int32_t state, bool force);
    bool IsInState(int32_t state);
    void PlayRandomIdle();
    // Nothing when the animator's first layer already plays the state.
    void PlayAnimatorState(corvane::String* name);
    // Hits below the least damage change nothing.
    void OnDamaged(double damage, double health, double baseHealth);
    void HitReaction(float fraction);
    void SetWoundLevel(int32_t level);
    void UpdateWoundLevel(float healthFraction);
    void Update();
    void OnBoneTrigger(UserTriggerEvent* trigger);
    // Stops hearing the body's triggers and forgets its bone animation.
    void DropBoneTrigger();
    EnemyVisual* get_Visual() { return visual; }
    void set_Visual(EnemyVisual* value) { visual = value; }

    // Taken from the body when it has no bone animation.
    KestrumEngine::Animator* animator = nullptr;
    bool idleSuspended = false;
    StateTable* states = nullptr;
    int32_t woundLevel = 1;
    BoneAnimationPlayer* boneAnimation = nullptr;
    float idleTimer = 0.0f;
    int32_t reactionCooldown = 0;
    EnemyVisual* visual = nullptr;

    static inline System::Collections::Generic::EqualityComparer<int32_t>* IntComparer = nullptr;
    static inline EnemyViewEvent* HitReacted = nullptr;
    static constexpr float idleMin = 5.0f;
    static constexpr float idleMax = 20.0f;
    static constexpr double minHitDamage = 1.0;
    static constexpr float hitReactionThreshold = 0.0f;
    static inline TagTable* triggerTags = nullptr;

    static constexpr char kIdleClip[] = "idle";
    static constexpr char kHitClip[] = "hit";
    static constexpr char kVariationClip[] = "idle_variation";
    static constexpr char kWoundSeparator[] = "_wound";
    static constexpr char kEndTagA[] = "end";
    static constexpr char kEndTagB[] = "loop_end";
    static constexpr float kIdleCrossFade = 0.2f;

private:
    static void InitializeClass();
    void BuildStates();
    EnemyAnimState* StateEntry(int32_t state);
    void ArmIdleTimer();
    bool AnimatorIsIn(corvane::String* name);
    UserTriggerHandler* TriggerHandler();
};
