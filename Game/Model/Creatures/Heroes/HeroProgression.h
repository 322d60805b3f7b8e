#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

// The tier and milestone tables every hero shares, read from the game data's value table once:
// a tier has LevelsPerTier levels (the last milestone threshold), a hero has TierCount tiers.
class HeroProgression : public corvane::Object
{
    CORVANE_CLASS(HeroProgression, corvane::Object)

    static constexpr int32_t TierCount = 2;
    // The value-table rows of the tier multipliers and of the tier-up cost multiplier.
    static constexpr int32_t kTierMultipliersRow = 4;
    static constexpr int32_t kTierUpCostRow = 5;
    static constexpr char kNoTierLengthError[] =
        "The milestone thresholds give no tier length (empty, or a last threshold of 0 or less); tiers have 1 level";

    // Ascending; the value table's list, copied on first use (a table without one gives none).
    static corvane::Array<int32_t>* get_MilestoneThresholds();
    // At least 1: thresholds that give no positive length log one error and count as 1.
    static int32_t get_LevelsPerTier();
    static int32_t get_MaxLevel() { return TierCount * get_LevelsPerTier(); }
    // Element t applies once tier t + 1 is reached.
    static corvane::Array<double>* get_TierMultipliers();
    // 1 for tier 0.
    static double GetTierMultiplier(int32_t tier);
    static double get_TierUpCostMultiplier();
    static double ApplyTierUpCost(double amount) { return amount * get_TierUpCostMultiplier(); }
    // The level's place in its tier, 1..L for positive levels (a tier's last level is L).
    static int32_t GetLevelInTier(int32_t level);
    // The next level completes the tier.
    static bool IsTierUpLevel(int32_t level) { return GetLevelInTier(level) + 1 == get_LevelsPerTier(); }
    // The next level reaches a milestone threshold.
    static bool IsMilestoneLevel(int32_t level);

    // Caches for the process: game data is read-only.
    static inline corvane::Array<int32_t>* milestoneThresholds = nullptr;
    static inline int32_t levelsPerTier = 0;
    static inline double tierUpCostMultiplier = 0.0;
};
