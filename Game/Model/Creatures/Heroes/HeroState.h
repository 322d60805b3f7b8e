#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

#include <cstdint>

class HeroDefinition;
class HeroMilestone;
class HeroState;
class HeroStats;
class PlayerProgress;
class StatBonusRow;
namespace KestrumEngine
{
class Sprite;
}

// Takes (the hero); null for every hero where the event says so.
class HeroStateEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(HeroStateEvent, System::MulticastDelegate)
    void Invoke(HeroState* hero);
};

// Takes (the hero, whether its highest level rose).
class HeroTierCompleted : public System::MulticastDelegate
{
    CORVANE_CLASS(HeroTierCompleted, System::MulticastDelegate)
    void Invoke(HeroState* hero, bool highestLevelRose);
};

// Takes (the hero, the levels it gained).
class HeroLevelledUp : public System::MulticastDelegate
{
    CORVANE_CLASS(HeroLevelledUp, System::MulticastDelegate)
    void Invoke(HeroState* hero, int32_t levels);
};

// The player's state of one hero: its level (0: known, not owned), how often it was carried over
// a reset, the highest level it ever had, its stats at the current level (kept until the level
// changes) and the timer of its automatic attack.
class HeroState : public corvane::Object
{
    CORVANE_CLASS(HeroState, corvane::Object)

    // The keyed count of tiers completed by level-ups.
    static constexpr int32_t kTierCompletedCount = 16;
    // The player stats that scale every hero's damage.
    static constexpr int32_t kDamageStat = 2;
    static constexpr int32_t kSecondDamageStat = 40;
    // A milestone this many levels ahead or fewer counts as near.
    static constexpr int32_t kNearMilestoneLevels = 8;
    static constexpr char kRebindError[] = "A hero state bound to the definition ";
    static constexpr char kRebindErrorSecond[] = " was given another definition: ";

    static HeroState* New();
    static HeroState* New(int32_t level);
    static HeroState* New(HeroDefinition* definition, int32_t level);

    // Binding a live definition with another id over a live one logs an error; it is bound anyway.
    void set_Definition(HeroDefinition* newDefinition);
    HeroDefinition* get_Definition() { return definition; }
    // The kind of the definition's table row; the first kind without a row.
    HeroKind get_Kind();

    int32_t get_Level() { return level; }
    int32_t get_CurrentLevel() { return level; }
    int32_t get_HighestLevel() { return highestLevel; }
    int32_t get_ResetCount() { return resetCount; }
    bool get_IsOwned() { return level > 0; }
    bool get_WasEverOwned() { return level > 0 || resetCount > 0; }
    int32_t get_MilestonesReached();
    int32_t get_MilestoneNumber() { return get_MilestonesReached() + 1; }
    int32_t get_Tier();
    bool IsAtMaxLevel();
    bool CanLevelUp();
    bool CanTierUp();
    bool IsNextLevelTierUp();
    // 0 when there is none.
    int32_t get_NextMilestoneLevel();
    int32_t get_PreviousMilestoneLevel();
    bool get_IsNearMilestone();
    bool get_IsAttackDue() { return attackTimer <= 0.0f; }
    float get_AttackProgress();
    // The row's portrait of the tier, clamped to the portraits; null without any.
    KestrumEngine::Sprite* get_TierImage();
    double GetTierMultiplier();
    double GetUpgradeSum(int32_t effectKind);
    StatBonusRow* GetCurrentUpgradeRow();
    double GetMilestoneBonus(int32_t index);
    float GetCurrentMilestoneBonus() { return static_cast<float>(GetMilestoneBonus(get_MilestonesReached())); }
    float GetNextMilestoneBonus() { return static_cast<float>(GetMilestoneBonus(get_MilestonesReached() + 1)); }
    // 0 without a definition: an unbound hero is not priced.
    double GetCostToLevel(int32_t target);
    double GetCostToNextMilestone();

    // The stats of the current level, computed when not kept; null without a definition.
    HeroStats* GetStats();
    // The stats with the running progress's stat bonuses; null without a definition.
    HeroStats* GetBonusedStats();
    // Recomputes the stats and raises StatsChanged for this hero.
    void Refresh();
    void RecomputeStats();
    void ClearStats() { stats = nullptr; }
    static void RaiseStatsChangedForAll();

    // Raises the level by one, or, while levels are free, up to the next milestone or the tier
    // end; raises StatsChanged, LevelledUp, then MilestoneReached or TierCompleted. Answers the
    // levels gained.
    int32_t LevelUp(PlayerProgress* progress);
    void StepLevel(bool& milestone, bool& tierUp);

    // Values read from storage brought into range: the level to 0 .. the maximum level, the reset
    // count to 0 or more, the highest level to at least the level. A changed level drops the stats.
    void RepairStoredValues();

    // Takes over a state from before a reset, counting the reset.
    void CarryOver(HeroState* previous);
    void ResetToFirstLevel(bool refresh);

    void Tick(bool canAttack, float dt);
    // While gameplay is locked the attack stays due for the first tick after the lock goes.
    void TryAttack();
    // The kind's interval; one of 0 or less counts as 1 second.
    float GetAttackInterval();
    void ResetAttackTimer();

    // The rounded damage a second of the stats for the kind, and in gain what one more level adds.
    static double ComputeDamage(double& gain, HeroStats* stats, HeroKind kind);
    double GetBaseDamage(double& gain);
    // The base damage scaled by how far stats 2 and 40 stand above their bases (never below).
    double GetDamage(double& gain);
    // The raw damage of the running roster's heroes of this hero's kind.
    double GetKindDamage();
    // Null without a next milestone or its upgrade row.
    HeroMilestone* GetNextMilestone();

    static void RaiseSelected(HeroState* hero);

    static inline HeroStateEvent* AttackDue = nullptr;
    static inline HeroTierCompleted* TierCompleted = nullptr;
    static inline HeroLevelledUp* LevelledUp = nullptr;
    static inline HeroStateEvent* MilestoneReached = nullptr;
    static inline HeroStateEvent* Selected = nullptr;
    static inline HeroStateEvent* StatsChanged = nullptr;

    // The store keeps the levels; the definition comes back from the entry's key.
    static auto PersistedFields()
    {
        return std::tuple{Persist("level", &HeroState::level), Persist("resetCount", &HeroState::resetCount),
                          Persist("highestLevel", &HeroState::highestLevel)};
    }

    HeroDefinition* definition = nullptr;
    int32_t level = 0;
    int32_t resetCount = 0;
    int32_t highestLevel = 0;
    HeroStats* stats = nullptr;
    float attackInterval = 1.0f;
    float attackTimer = 0.0f;
};
