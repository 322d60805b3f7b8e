/*
 * Answers tier and milestone questions from the game data's value table. The thresholds are copied
 * first, the tier length comes from the last of them, and the level helpers wrap levels around
 * that length. Those two and the tier-up cost multiplier are cached in static fields, while the
 * tier multipliers are fetched from the table on each call.
 */
#include "Game/Model/Creatures/Heroes/HeroProgression.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

#include <algorithm>

namespace
{
// The running value table; missing game data raises the null-reference exception, as reading it
// in script code does.
TuningTable& Values()
{
    GameData* data = GameData::get_Instance();
    if (data == nullptr || data->tuningTable == nullptr)
        corvane::Raise(nullptr);
    return *data->tuningTable;
}
}

corvane::Array<int32_t>* HeroProgression::get_MilestoneThresholds()
{
    // Null means not read yet. An empty array is cached as well, so a table without thresholds is
    // not asked again.
    if (milestoneThresholds == nullptr)
    {
        corvane::Array<int32_t>* source = Values().levelMilestones;
        const int32_t count = GameDataLookup::RowCount(source);
        milestoneThresholds = corvane::Array<int32_t>::New(count);
        if (count > 0)
            std::copy(source->begin(), source->end(), milestoneThresholds->begin());
    }
    return milestoneThresholds;
}

int32_t HeroProgression::get_LevelsPerTier()
{
    if (levelsPerTier <= 0)
    {
        corvane::Array<int32_t>* thresholds = get_MilestoneThresholds();
        const int32_t count = thresholds->get_Length();
        // The list ascends, so its last entry is the tier's full length: thresholds 10, 25, 50
        // give tiers of 50 levels.
        levelsPerTier = count > 0 ? thresholds->UncheckedAt(static_cast<size_t>(count - 1)) : 0;
        // Every tier formula divides by the length or wraps around it: a tier of no levels
        // would divide by zero, so such data counts as one level per tier, reported once.
        if (levelsPerTier <= 0)
        {
            KestrumEngine::Debug::LogError(corvane::String::New(kNoTierLengthError));
            levelsPerTier = 1;
        }
    }
    return levelsPerTier;
}

corvane::Array<double>* HeroProgression::get_TierMultipliers()
{
    return Values().GetListAt(kTierMultipliersRow);
}

double HeroProgression::GetTierMultiplier(int32_t tier)
{
    if (tier == 0)
        return 1.0;
    // Tier 1 reads element 0. The subtraction is done in 64 bits, so even the smallest int32_t
    // tier cannot overflow before the lookup checks the row.
    return GameDataLookup::RowOrRaise(get_TierMultipliers(), static_cast<int64_t>(tier) - 1);
}

double HeroProgression::get_TierUpCostMultiplier()
{
    // A cached value below 1 counts as not read yet; 0.0 is the starting value.
    if (tierUpCostMultiplier < 1.0)
        tierUpCostMultiplier = Values().GetValueAt(kTierUpCostRow);
    return tierUpCostMultiplier;
}

int32_t HeroProgression::GetLevelInTier(int32_t level)
{
    const int32_t length = get_LevelsPerTier();
    // Levels up to the length, 0 and negative ones included, come back unchanged.
    if (level <= length)
        return level;
    // With 50 levels per tier, level 51 gives 1, and level 100 leaves remainder 0, which stands
    // for the tier's last level, 50.
    const int32_t inTier = level % length;
    return inTier != 0 ? inTier : length;
}

bool HeroProgression::IsMilestoneLevel(int32_t level)
{
    // Looks one level ahead: with thresholds 10, 25, 50, level 59 is tested as level 60, place 10
    // in its tier, and matches.
    const int32_t inTier = GetLevelInTier(level + 1);
    corvane::Array<int32_t>* thresholds = get_MilestoneThresholds();
    return std::find(thresholds->begin(), thresholds->end(), inTier) != thresholds->end();
}

CORVANE_DEFINE_CLASS(HeroProgression, GameAssembly, "", "HeroProgression",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(milestoneThresholds, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(levelsPerTier, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(tierUpCostMultiplier, corvane::kFieldPrivate))
