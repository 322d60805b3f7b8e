/*
 * Works out a hero's damage, level prices, milestones and figure stage from its table row and the
 * progression rules. A level is split into a tier and a level within it, which decide how many
 * milestones count and so which upgrades apply. Prices grow geometrically from the row's base
 * cost, scaled by a player stat, and end in coin rounding where they leave as a cost pair or a
 * sum. The table row is looked up through the id and kept; the game data, stats and wallet are
 * fetched anew on each use and must exist.
 */
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroProgression.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <algorithm>
#include <string>

using corvane::Required;
using System::Math;

namespace
{
GameData& Data()
{
    return Required(GameData::get_Instance());
}

PlayerProgress& Progress()
{
    return Required(Game::get_Progress());
}

// Read on every price calculation, so a change of the stat shows in the next price without any
// reset.
double CostStat()
{
    return Required(Progress().get_Stats()).GetStat(HeroDefinition::kCostStat);
}

Currency& Coins()
{
    return Required(Required(Progress().get_Wallet()).get_Coins());
}

double RoundForDisplay(double x)
{
    return NumberFormat::TruncateToDisplayPrecision(x);
}

// The upgrade's value for the kind; a row the table lacks counts as 0 after its warning.
double UpgradeValue(int32_t upgradeIndex, int32_t effectKind)
{
    StatBonusRow* upgrade = Required(Data().rowTable).GetRow(upgradeIndex);
    return upgrade != nullptr ? upgrade->GetValueForStat(effectKind) : 0.0;
}

// Calls visit(value, times) for each upgrade that counts at the milestones of the tier: in tier 0
// the upgrades applied so far, once each; in later tiers every upgrade, once per completed tier and
// once more when applied in the current one.
template<class Visit>
void ForEachCountedUpgrade(HeroDefinition& hero, int32_t milestonesReached, int32_t tier, int32_t effectKind,
                           Visit visit)
{
    corvane::Array<int32_t>* upgradeIds = Required(hero.get_TableRow()).get_UpgradeIds();
    const int32_t applied = hero.GetAppliedUpgradeCount(milestonesReached);
    // With 5 upgrades, 3 of them applied, tier 2 visits the first three with 3 times and the last
    // two with 2. In tier 0 the rest would count 0 times, so their rows are not looked up at all.
    const int32_t count = tier < 1 ? applied : GameDataLookup::RowCount(upgradeIds);
    for (int32_t j = 0; j < count; ++j)
        visit(UpgradeValue(upgradeIds->UncheckedAt(static_cast<size_t>(j)), effectKind), tier + (j < applied ? 1 : 0));
}
}

HeroRow* HeroDefinition::get_TableRow()
{
    // Only a row that was found is kept; while there is none, each call searches the table again.
    if (m_TableRow == nullptr)
        m_TableRow = Required(Data().heroTable).GetRow(id);
    return m_TableRow;
}

HeroRow& HeroDefinition::RequiredRow()
{
    return Required(get_TableRow());
}

HeroStats* HeroDefinition::GetStats(int32_t level)
{
    const int32_t length = HeroProgression::get_LevelsPerTier();
    // The tier stops at TierCount while the level goes on. With 100 levels per tier and 5 tiers,
    // level 250 is level 50 of tier 2, and level 730 is level 230 of tier 5.
    const int32_t tier = std::clamp(level / length, 0, HeroProgression::TierCount);
    const int32_t inTier = level - length * tier;
    int32_t milestonesReached = 0;
    for (int32_t threshold : *HeroProgression::get_MilestoneThresholds())
    {
        // Stopping at the first higher threshold relies on the thresholds being in ascending
        // order. A threshold equal to the level counts as reached.
        if (threshold > inTier)
            break;
        ++milestonesReached;
    }
    HeroRow& row = RequiredRow();
    HeroStats* stats = HeroStats::New(this, level);
    stats->milestonesReached = milestonesReached;
    stats->tier = tier;
    stats->damagePerLevel = row.damagePerLevel;
    // Level 0 deals no damage, and its damage per level stays the plain table value, without
    // upgrades or tier multipliers.
    if (level == 0)
    {
        stats->damage = 0.0;
        return stats;
    }
    double growth = GetUpgradeMultiplier(milestonesReached, tier, kDamageBonusKind);
    for (int32_t t = 1; t <= tier; ++t)
        growth *= HeroProgression::GetTierMultiplier(t);
    // Level 1 gives the base damage alone. With base 10, 2 per level and a growth of 1.5, level 5
    // gives 1.5 * (10 + 4 * 2) = 27 and 3 more per level.
    stats->damage = growth * (row.baseDamage + (level - 1) * row.damagePerLevel);
    stats->damagePerLevel = growth * row.damagePerLevel;
    return stats;
}

HeroStats* HeroDefinition::GetFirstLevelStats()
{
    return GetStats(1);
}

double HeroDefinition::get_CostGrowth()
{
    return RequiredRow().costGrowth;
}

void HeroDefinition::GetLevelCost(int32_t level, double& cost, double& nextCost)
{
    const double growth = get_CostGrowth();
    // The exponent makes level 1 cost the base: with base 100, growth 2 and a stat of 1, levels 1,
    // 2 and 3 cost 100, 200 and 400 before any tier-up cost.
    double price = RequiredRow().baseCost * Math::Pow(growth, level - 1) * CostStat();
    if (HeroProgression::IsTierUpLevel(level))
        price = HeroProgression::ApplyTierUpCost(price);
    cost = RoundForDisplay(price);
    // Derived from the unrounded price, so the rounding of the first cost does not carry over into
    // the second.
    nextCost = RoundForDisplay(growth * price);
}

HeroCostPair* HeroDefinition::GetCostPair(int32_t level)
{
    double cost = 0.0;
    double nextCost = 0.0;
    GetLevelCost(level, cost, nextCost);
    Currency& coins = Coins();
    return HeroCostPair::New(coins.RoundToCoins(cost), coins.RoundToCoins(nextCost));
}

int32_t HeroDefinition::CountFreeLevels(int32_t level)
{
    // The last 1 keeps the count below the end of the tier: with 100 levels per tier, level 97 of
    // a tier has room for 2, up to 99.
    const int32_t room = HeroProgression::get_LevelsPerTier() - HeroProgression::GetLevelInTier(level) - 1;
    if (room < 1)
        return 0;
    const double unit = Coins().get_Unit();
    double cost = 0.0;
    double next = 0.0;
    GetLevelCost(level, cost, next);
    const double growth = get_CostGrowth();
    int32_t count = 0;
    // Each price is held against one coin unit by itself, not as a running sum. With a unit of 1,
    // a next price of 0.5 and growth 1.5, the prices 0.5 and 0.75 count and 1.125 ends the loop.
    // The room bounds it even when prices do not grow.
    while (count < room && next <= unit)
    {
        ++count;
        next *= growth;
    }
    return count;
}

double HeroDefinition::GetCostOfLevels(int32_t fromLevel, int32_t toLevel)
{
    if (fromLevel >= toLevel)
        return Coins().RoundToCoins(0.0);
    const double growth = get_CostGrowth();
    // The first price has the exponent GetLevelCost uses for level fromLevel + 1, and toLevel
    // itself is not a step. From 0 to 3 with base 100, growth 2 and a stat of 1, the steps are 100
    // + 200 + 400 = 700, leaving tier-up costs aside.
    double price = RequiredRow().baseCost * Math::Pow(growth, fromLevel) * CostStat();
    double sum = 0.0;
    // Here the tier-up multiplier applies after the display rounding, unlike in GetLevelCost.
    for (int32_t level = fromLevel; level < toLevel; ++level)
    {
        double step = RoundForDisplay(price);
        if (HeroProgression::IsTierUpLevel(level))
            step = HeroProgression::ApplyTierUpCost(step);
        sum += step;
        price *= growth;
    }
    return Coins().RoundToCoins(sum);
}

double HeroDefinition::GetCostToMilestone(int32_t level, int32_t milestoneIndex, int32_t tier)
{
    // Where no further milestone exists the target comes back as level 0, which makes the cost
    // that of no levels.
    return GetCostOfLevels(level, GetMilestoneLevel(milestoneIndex, tier));
}

int32_t HeroDefinition::GetMilestoneLevel(int32_t milestoneIndex, int32_t tier)
{
    const int32_t length = HeroProgression::get_LevelsPerTier();
    // A negative index stands for the start of the tier: tier 2 with 100 levels per tier gives
    // 200.
    if (milestoneIndex < 0)
        return tier <= 0 ? 0 : tier * length;
    corvane::Array<int32_t>* thresholds = HeroProgression::get_MilestoneThresholds();
    int32_t index = milestoneIndex;
    int32_t extraTiers = 0;
    int32_t t = tier;
    for (;;)
    {
        if (index == 0 && t == HeroProgression::TierCount)
            return 0;
        // With thresholds 10, 25 and 50, 100 levels per tier and 5 tiers, index 3 of tier 1 lies
        // past the end; the second pass then gives 10 + 100 + 100 = 210.
        if (index < thresholds->get_Length())
            return thresholds->UncheckedAt(static_cast<size_t>(index)) + tier * length + extraTiers * length;
        // Past the tier's last milestone: the first milestone of the next tier.
        index = 0;
        ++extraTiers;
        ++t;
        if (t - 1 >= HeroProgression::TierCount)
            return 0;
    }
}

int32_t HeroDefinition::GetAppliedUpgradeCount(int32_t milestonesReached)
{
    // One upgrade applies before any milestone is reached, and each milestone adds one until the
    // row's list is used up.
    return std::min(GameDataLookup::RowCount(RequiredRow().get_UpgradeIds()), milestonesReached + 1);
}

double HeroDefinition::GetUpgradeMultiplier(int32_t milestonesReached, int32_t tier, int32_t effectKind)
{
    double result = 1.0;
    ForEachCountedUpgrade(*this, milestonesReached, tier, effectKind, [&](double value, int32_t times) {
        // Repeats compound: a value of 0.5 counted twice gives 1.5 * 1.5 = 2.25, where
        // GetUpgradeSum gives 1.0.
        for (int32_t n = 0; n < times; ++n)
            result *= 1.0 + value;
    });
    return result;
}

double HeroDefinition::GetUpgradeSum(int32_t milestonesReached, int32_t tier, int32_t effectKind)
{
    double sum = 0.0;
    ForEachCountedUpgrade(*this, milestonesReached, tier, effectKind,
                          [&](double value, int32_t times) { sum += times * value; });
    return sum;
}

StatBonusRow* HeroDefinition::GetUpgradeRow(int32_t index)
{
    corvane::Array<int32_t>* upgradeIds = RequiredRow().get_UpgradeIds();
    // The index is that of a milestone, one behind the upgrade list: -1 is the upgrade held from
    // the start, and milestone 0 brings the second one.
    if (index < -1 || index + 1 >= GameDataLookup::RowCount(upgradeIds))
        return nullptr;
    return Required(Data().rowTable).GetRow(upgradeIds->UncheckedAt(static_cast<size_t>(index + 1)));
}

HeroStage* HeroDefinition::GetStage(int32_t tier)
{
    const int32_t count = GameDataLookup::RowCount(stages);
    if (count == 0)
    {
        const std::string text = kNoStagesError + (id != nullptr ? id->ToUtf8() : std::string());
        KestrumEngine::Debug::LogError(corvane::String::New(text.c_str()));
        return nullptr;
    }
    // A hero with fewer stages than tiers keeps its last one: with 3 stages, tier 5 shows the
    // stage at index 2.
    return stages->UncheckedAt(static_cast<size_t>(std::clamp(tier, 0, count - 1)));
}

HeroStage* HeroDefinition::GetStageFor(HeroState* hero)
{
    // Without a hero state the figure is that of tier 0.
    return GetStage(hero != nullptr ? hero->get_Tier() : 0);
}

CORVANE_DEFINE_CLASS(HeroDefinition, GameAssembly, "", "HeroDefinition", corvane::kClassPublic,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(markerSprite, corvane::kFieldPublic),
                     CORVANE_FIELD(stages, corvane::kFieldPublic), CORVANE_FIELD(m_TableRow, corvane::kFieldPrivate))
