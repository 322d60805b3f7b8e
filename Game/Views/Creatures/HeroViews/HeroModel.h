#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroAnimator;
class SoundDefinition;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// How a hero's shot flies: the prefab flown, its two timings and where it starts (the origin's
// position, or the model's without one, plus the offset).
class ProjectileSettings : public corvane::Object
{
    CORVANE_CLASS(ProjectileSettings, corvane::Object)
    KestrumEngine::GameObject* prefab = nullptr;
    float launchTime = 0.5f;
    float arriveTime = 1.0f;
    KestrumEngine::Transform* origin = nullptr;
    KestrumEngine::Vector3 offset{0.0f, 0.0f, 0.0f};
};

// One animation of a hero: its state, or its numbered variants of which one plays at random.
class HeroAnimationEntry : public corvane::Object
{
    CORVANE_CLASS(HeroAnimationEntry, corvane::Object)
    corvane::String* stateName = nullptr;
    corvane::Array<corvane::String*>* variants = nullptr;
};

// The animated figure of a hero: idle and attack states, attacks started by its owner whose hit
// callback runs when the attack's animation shoots (or its projectile arrives), and the muzzle and
// impact effects of the shot. The animation events reach it by method name.
class HeroModel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroModel, KestrumEngine::CorvaneBehaviour)

public:
    using AnimationTable = System::Collections::Generic::Dictionary<int32_t, HeroAnimationEntry*>;

    static constexpr int32_t kIdle = 0;
    static constexpr int32_t kAttack = 1;
    static constexpr char kIdleState[] = "Idle";
    static constexpr char kAttackState[] = "Attack";
    static constexpr char kVariantPrefix[] = "Attack";
    static constexpr char kFlagParameter[] = "Active";

    // A new instance of the prefab under the parent, at its local origin, initialised; a prefab
    // that is not a game object raises the invalid-cast exception.
    static HeroModel* Create(KestrumEngine::Object* prefab, KestrumEngine::Transform* parent);
    void Init();

    // False while attacks are held; an earlier attack that has not hit yet delivers its hit now.
    bool Attack(System::Action* onHit);
    void HoldIdle();
    void Release();
    void SetAnimatorFlag(bool value);
    void SetPaused(bool paused);
    // A kind without an entry plays nothing.
    void PlayAnimation(int32_t kind);
    bool IsPlaying(int32_t kind);
    // Null for a kind without an entry.
    HeroAnimationEntry* GetAnimation(int32_t kind);
    bool Matches(corvane::Object*) { return false; }

    // Animation events.
    void OnHit();
    void OnShoot();
    void OnMuzzle();
    void ClearHitCallback() { pendingHit = nullptr; }
    // Plays the sound at the index, clamped into the list, through the game's audio.
    void PlaySound(int32_t index);

    int32_t attackVariantCount = 1;
    KestrumEngine::GameObject* muzzleEffectPrefab = nullptr;
    KestrumEngine::Transform* muzzleEffectParent = nullptr;
    bool aimMuzzleEffect = false;
    ProjectileSettings* projectile = nullptr;
    corvane::Array<SoundDefinition*>* sounds = nullptr;
    // What the tap loop uses for this hero's hits instead of its own default, when set.
    KestrumEngine::Object* hitOverride = nullptr;
    KestrumEngine::GameObject* impactEffectPrefab = nullptr;
    AnimationTable* animations = nullptr;
    bool attacksHeld = false;
    HeroAnimator* animator = nullptr;
    System::Action* pendingHit = nullptr;
    KestrumEngine::Vector3 targetPoint{0.0f, 0.0f, 0.0f};

private:
    void BuildAnimationTable();
    void RunPendingHit();
    bool LaunchProjectile();
    static void SpawnImpact(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 point);
};

// The arrival of a launched shot: the hit of its model at the point captured at launch.
class HeroShotArrival : public corvane::Object
{
    CORVANE_CLASS(HeroShotArrival, corvane::Object)
    void Arrive();

    HeroModel* model = nullptr;
    KestrumEngine::Vector3 point{0.0f, 0.0f, 0.0f};
};
