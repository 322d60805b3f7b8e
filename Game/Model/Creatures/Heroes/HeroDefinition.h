#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

class HeroRow;
class HeroStage;
class HeroState;
class HeroStats;
class HeroCostPair;
class StatBonusRow;
namespace KestrumEngine
{
class Sprite;
}

// A hero's definition asset and the formulas that turn it and a level into damage, prices and
// milestone levels. Its design row is found by its id text and kept once found.
class HeroDefinition : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(HeroDefinition, KestrumEngine::ScriptableObject)
    // The stat-bonus kind of the hero damage bonus.
    static constexpr int32_t kDamageBonusKind = 5;
    // The player stat that scales every hero price.
    static constexpr int32_t kCostStat = 30;
    static constexpr char kNoStagesError[] = "The hero definition has no stages: ";

    corvane::String* id = nullptr;
    KestrumEngine::Sprite* markerSprite = nullptr;
    corvane::Array<HeroStage*>* stages = nullptr;

    // Null after the table's warning, asked again next time; raises the null-reference exception
    // when no game data is loaded.
    HeroRow* get_TableRow();

    HeroStats* GetStats(int32_t level);
    HeroStats* GetFirstLevelStats();
    // The display-rounded price of the level and of the one after it; the tier-up multiplier
    // applies to both when the next level completes a tier.
    void GetLevelCost(int32_t level, double& cost, double& nextCost);
    // GetLevelCost rounded to whole coins.
    HeroCostPair* GetCostPair(int32_t level);
    double get_CostGrowth();
    // How many further levels one purchase may take while they cost at most one coin, never
    // across the tier end.
    int32_t CountFreeLevels(int32_t level);
    // The whole-coin price of the levels after fromLevel up to toLevel; 0 when from >= to.
    double GetCostOfLevels(int32_t fromLevel, int32_t toLevel);
    double GetCostToMilestone(int32_t level, int32_t milestoneIndex, int32_t tier);
    // The level at which milestone milestoneIndex of the tier is reached; an index past the
    // tier's milestones rolls over to the next tier, 0 past the last tier.
    int32_t GetMilestoneLevel(int32_t milestoneIndex, int32_t tier);
    int32_t GetPreviousMilestoneLevel(int32_t milestoneIndex, int32_t tier)
    {
        return GetMilestoneLevel(milestoneIndex - 1, tier);
    }
    int32_t GetAppliedUpgradeCount(int32_t milestonesReached);
    // The product of (1 + upgrade value) over the upgrades, each once per completed tier and once
    // more when reached in the current tier.
    double GetUpgradeMultiplier(int32_t milestonesReached, int32_t tier, int32_t effectKind);
    double GetUpgradeMultiplierAt(int32_t milestonesReached, int32_t tier, int32_t effectKind)
    {
        return GetUpgradeMultiplier(milestonesReached, tier, effectKind);
    }
    // The same counts, summed.
    double GetUpgradeSum(int32_t milestonesReached, int32_t tier, int32_t effectKind);
    // The upgrade row of milestone index + 1; null below -1, past the list, or after the table's
    // warning for a row it lacks.
    StatBonusRow* GetUpgradeRow(int32_t index);
    StatBonusRow* GetUpgradeRowAt(int32_t milestoneIndex) { return GetUpgradeRow(milestoneIndex - 1); }
    // The stage of the tier clamped to the stages; null, after an error, when there are none.
    HeroStage* GetStage(int32_t tier);
    // The stage of the hero's tier; of tier 0 without a hero.
    HeroStage* GetStageFor(HeroState* hero);

    HeroRow* m_TableRow = nullptr;

private:
    HeroRow& RequiredRow();
};
