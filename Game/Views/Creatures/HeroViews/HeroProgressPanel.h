#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BattleHeroView;
class HeroDefinition;
class HeroProgressPanel;
class HeroSelection;
class HeroState;
class HeroUnlockedArgs;
class ProgressBar;
class Text;
namespace KestrumEngine
{
class Animator;
class GameObject;
class Transform;
}
namespace System
{
class Action;
}

// The milestone announcement a bar animation runs when it reaches the milestone: the level the
// bar reached and its panel.
class HeroMilestoneAnnouncement : public corvane::Object
{
    CORVANE_CLASS(HeroMilestoneAnnouncement, corvane::Object)
    static System::Action* For(int32_t level, HeroProgressPanel* panel);
    void Announce();

    int32_t level = 0;
    HeroProgressPanel* panel = nullptr;
};

// One hero's level and its way to the next milestone: the level, a bar from the previous milestone
// level to the next one with a label, the next milestone's bonus, and an animated announcement of
// a milestone reached. The hero is the definition's when one is given, else its battle view's.
// Level-ups set animator triggers whose animation events call back to move the bar.
class HeroProgressPanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroProgressPanel, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kProgressFormat[] = "{0}/{1}";
    static constexpr char kNextBonusKey[] = "HeroProgress.NextBonus";
    static constexpr char kMaxLevelKey[] = "HeroProgress.MaxLevel";
    static constexpr char kMilestoneKey[] = "HeroProgress.Milestone";
    static constexpr char kDamageGainPrefix[] = "+";
    static constexpr char kRewardEffectParent[] = "RewardEffects";
    static constexpr char kResetTrigger[] = "Reset";
    static constexpr char kLevelUpTrigger[] = "LevelUp";
    static constexpr char kMilestoneTrigger[] = "Milestone";
    static constexpr char kNoAnchorDisplay[] = "A reward effect has no anchored display; it is left unplaced: ";
    // Upgrade rows of this kind announce the tier multiplier instead of a bonus.
    static constexpr int32_t kTierMultiplierKind = 67;
    static constexpr float kBarSeconds = 0.5f;

    HeroState* GetHero();
    // Owned: a hero with level above 0.
    bool HasHero();
    int32_t GetLevel();
    double GetDamage();
    int32_t GetViewKind();
    void set_Definition(HeroDefinition* value);

    void Refresh();
    void UpdateMilestones(bool atLevelUp);
    void ShowProgress(int32_t level, int32_t start, int32_t end, ProgressBar* bar, ::Text* label,
                      System::Action* onComplete, bool animate);
    void SetLevelText(int32_t level);
    // The next milestone's bonus, or nothing past the last milestone; a level-up that reaches a
    // milestone shows the one after it.
    void ShowNextBonus(HeroState* hero);
    void AnnounceMilestone(int32_t level);

    // Animation events.
    void AnimateBar() { MoveBar(true); }
    void SnapBar() { MoveBar(false); }
    void RememberDamage();
    void ShowDamageGain();
    void SpawnRewardEffect(KestrumEngine::GameObject* prefab);

    // Event handlers.
    void OnHeroUnlocked(HeroUnlockedArgs* args);
    void OnHeroLevelUp(HeroState* hero, int32_t levelsGained);
    void OnHeroChanged(HeroState* hero);
    void OnSelectionChanged(HeroSelection* selection);

    void OnEnable();
    void OnDisable();
    void Update();

    BattleHeroView* heroView = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::Object* barStyle = nullptr;
    ProgressBar* progressBar = nullptr;
    ::Text* nextBonusText = nullptr;
    ::Text* progressText = nullptr;
    ::Text* levelText = nullptr;
    ::Text* damageGainText = nullptr;
    ::Text* milestoneText = nullptr;
    KestrumEngine::GameObject* ownedOnlyObject = nullptr;
    KestrumEngine::Transform* effectAnchor = nullptr;
    int32_t barStartLevel = 0;
    int32_t barEndLevel = 0;
    bool dirty = true;
    HeroDefinition* definition = nullptr;
    double lastDamage = 0.0;
    // The level the labels show; a panel without an animator to play its level-up catches up
    // with it on its next frame.
    int32_t levelShown = 0;

    System::MulticastDelegate* unlockedHandler = nullptr;
    System::MulticastDelegate* levelHandler = nullptr;
    System::MulticastDelegate* selectedHandler = nullptr;
    System::MulticastDelegate* selectionHandler = nullptr;

private:
    void MoveBar(bool animate);
    bool HasLevelUpAnimation();
    bool IsOfViewKind(HeroState* hero);
};
