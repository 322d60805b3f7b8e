#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroDefinition;
class HeroModel;
class HeroStage;
class HeroState;
class HeroUnlockedArgs;
namespace System
{
class Action;
}
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// The battle figure of one hero: hidden until shown for the owned hero, its model the one of the
// hero's tier (rebuilt when the tier changes), attacking whenever the hero's attack is due and
// handing each hit to the tap loop, and playing a short sequence when the hero tiers up.
class HeroFigure : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroFigure, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kNamePrefix[] = "Hero_";
    static constexpr float kTierUpEffectDelay = 0.2f;
    static constexpr float kTierUpSwitchDelay = 1.1f;
    static constexpr char kMissingPrefabError[] = "The hero figure's model prefab does not load: ";

    // A new, hidden figure under the parent, at its local origin.
    static HeroFigure* Create(HeroDefinition* definition, KestrumEngine::Transform* parent);
    void SetDefinition(HeroDefinition* value);

    HeroState* get_Hero() { return hero; }
    // The roster's owned hero of the definition, or none.
    void BindHero();
    void ClearHero() { hero = nullptr; }
    void Show();
    void Hide();
    // The old model goes; a stage whose prefab does not load logs an error and builds none.
    void SetStage(int32_t tier);
    void RefreshStage();

    void HoldIdle();
    void ReleaseModel();
    void PlayModelAttack(System::Action* onHit);
    void SetModelFlag(bool value);
    // The model's hit override, or none.
    KestrumEngine::Object* GetModelOverride();
    // False for no hero, one not owned, no live definition or another hero's; switches the stage
    // at once while the figure is inactive.
    bool PlayTierUp(HeroState* forHero, KestrumEngine::GameObject* effectPrefab);
    void SpawnEffect(KestrumEngine::GameObject* prefab);

    void OnEnable();
    void OnDisable();
    void OnHeroUnlocked(HeroUnlockedArgs* args);
    void OnHeroAttack(HeroState* attacker);
    void OnAttackHit();

    HeroDefinition* definition = nullptr;
    HeroState* hero = nullptr;
    bool shown = false;
    HeroStage* currentStage = nullptr;
    HeroModel* model = nullptr;

private:
    corvane::Enumerator TierUpRoutine(KestrumEngine::GameObject* effectPrefab);
    System::MulticastDelegate* unlockedHandler = nullptr;
    System::MulticastDelegate* attackHandler = nullptr;
};
