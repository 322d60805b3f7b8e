/*
 * Builds a hero's figures for one level and derives a bonused set from them. New fills in only the
 * definition and the level; the milestones, tier and damage come in through the setters. The price
 * pair is fetched from the definition when first asked for. WithStatBonuses works on a clone, so
 * the figures it starts from stay unscaled and can be scaled again later.
 */
#include "Game/Model/Creatures/Heroes/HeroStats.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Stats/HeroKindEntry.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Platform/Corvane/Exceptions.h"

HeroCostPair* HeroCostPair::New(double cost, double nextCost)
{
    auto* pair = static_cast<HeroCostPair*>(corvane::NewObject(corvane::ClassOf<HeroCostPair>()));
    pair->cost = cost;
    pair->nextCost = nextCost;
    return pair;
}

HeroStats* HeroStats::New(HeroDefinition* definition, int32_t level)
{
    auto* stats = static_cast<HeroStats*>(corvane::NewObject(corvane::ClassOf<HeroStats>()));
    stats->definition = definition;
    stats->level = level;
    return stats;
}

HeroCostPair* HeroStats::get_Costs()
{
    // The pair is kept from the first call on, so the level must be final before a price is read:
    // set_Level leaves a kept pair as it is.
    if (costs == nullptr)
        costs = corvane::Required(definition).GetCostPair(level);
    return costs;
}

HeroStats* HeroStats::Clone()
{
    HeroStats* copy = New(definition, level);
    copy->milestonesReached = milestonesReached;
    copy->tier = tier;
    copy->damage = damage;
    copy->damagePerLevel = damagePerLevel;
    // The copy gets a pair of its own, so setting a cost on one object leaves the other alone.
    // Without a pair, the copy fetches one on its own first use.
    if (costs != nullptr)
        copy->costs = HeroCostPair::New(costs->cost, costs->nextCost);
    return copy;
}

HeroStats* HeroStats::WithStatBonuses(PlayerStats* stats)
{
    PlayerStats& playerStats = corvane::Required(stats);
    HeroStats* bonused = Clone();
    HeroRow* row = definition != nullptr ? definition->get_TableRow() : nullptr;
    // A missing definition or row falls back to the first kind, so a multiplier is still looked
    // up.
    const HeroKind kind = row != nullptr ? static_cast<HeroKind>(row->kind) : HeroKind::First;
    // A float factor, as both values are; the damage figures stay doubles.
    const float factor =
        playerStats.GetBaseValue(HeroState::kDamageStat) * playerStats.GetKindEntry(kind)->damageMultiplier;
    // With a base value of 1.5 and a kind multiplier of 2 the factor is 3: damage 100 with 10 per
    // level becomes 300 with 30. The price is not scaled.
    bonused->damage *= factor;
    bonused->damagePerLevel *= factor;
    return bonused;
}

CORVANE_DEFINE_CLASS(HeroCostPair, GameAssembly, "", "HeroCostPair", corvane::kClassPublic,
                     CORVANE_FIELD(cost, corvane::kFieldPublic), CORVANE_FIELD(nextCost, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroStats, GameAssembly, "", "HeroStats", corvane::kClassPublic,
                     CORVANE_FIELD(costs, corvane::kFieldPrivate), CORVANE_FIELD(definition, corvane::kFieldPrivate),
                     CORVANE_FIELD(level, corvane::kFieldPrivate),
                     CORVANE_FIELD(milestonesReached, corvane::kFieldPrivate),
                     CORVANE_FIELD(tier, corvane::kFieldPrivate), CORVANE_FIELD(damage, corvane::kFieldPrivate),
                     CORVANE_FIELD(damagePerLevel, corvane::kFieldPrivate))
