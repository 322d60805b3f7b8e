#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BoneAnimationPlayer;
class DecorationSet;
class EnemyView;
class EnemyVisual;
class UserTriggerEvent;
class UserTriggerHandler;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class Animator;
class Transform;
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

// The body of one encounter part, taken from its look's prefab pool: idle with an occasional
// variation, hit reactions at most every other frame, wound levels that change the clips as health
// falls and never go back, and a decoration set that may break apart. The body plays its clips
// through its bone animation, or, without one, its animator states. Back in the pool after death.
class EnemyView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EnemyView, KestrumEngine::CorvaneBehaviour)

public:
    using StateTable = System::Collections::Generic::Dictionary<int32_t, EnemyAnimState*>;
    using TagTable = System::Collections::Generic::Dictionary<corvane::String*, int32_t>;

    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kHitReaction = 1;
    static constexpr int32_t kIdleVariation = 2;

    // A body of the look from its pool, scaled, under the parent (on the parent's layer) at the
    // local point. A null look raises the null-reference exception; null without a pool manager.
    static EnemyView* Spawn(EnemyVisual* look, KestrumEngine::Transform* parent, corvane::String* decorationKey,
                            float x, float y, float z);
    // Binds the spawned body to the look: wound level 1, its bone animation, its decoration (a
    // random set of the key's group, by chance), an armed idle timer, the states, and the body's
    // user triggers heard once.
    void Setup(EnemyVisual* look, corvane::String* decorationKey);
    // The chance of a decoration set: none below stage 30, rising to one half at stage 40.
    static float DecorationChance();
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
    // A rise also shows the look's wound effect where the body stands.
    void UpdateWoundLevel(float healthFraction);
    void ShowDecorationProgress(float healthFraction);
    // The fixed decoration set, which does not come apart as health falls.
    void ApplyFixedLook();
    // Breaks the decoration apart and runs the action at its end; at once without one.
    void PlayDeath(System::Action* onEnd);
    // Back to the pool it came from; a pool that no longer exists raises the null-reference exception.
    void Release();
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
    // The name of the pool the body came from.
    corvane::String* poolKey = nullptr;
    int32_t woundLevel = 1;
    BoneAnimationPlayer* boneAnimation = nullptr;
    DecorationSet* decoration = nullptr;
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
    static constexpr char kFixedSetName[] = "fixed";

private:
    static void InitializeClass();
    void BuildStates();
    void SetUpDecoration(corvane::String* decorationKey);
    EnemyAnimState* StateEntry(int32_t state);
    void ArmIdleTimer();
    bool AnimatorIsIn(corvane::String* name);
    UserTriggerHandler* TriggerHandler();
};
