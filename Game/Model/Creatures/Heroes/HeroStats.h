#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

class HeroDefinition;
class PlayerStats;

// The coin price of one level and of the level after it.
class HeroCostPair : public corvane::Object
{
    CORVANE_CLASS(HeroCostPair, corvane::Object)
    static HeroCostPair* New(double cost, double nextCost);

    double get_Cost() { return cost; }
    void set_Cost(double value) { cost = value; }
    double get_NextCost() { return nextCost; }
    void set_NextCost(double value) { nextCost = value; }

    double cost = 0.0;
    double nextCost = 0.0;
};

// A hero's figures at one level: its tier, the milestones reached in that tier and its damage.
// The price of the level is computed on first use and kept.
class HeroStats : public corvane::Object
{
    CORVANE_CLASS(HeroStats, corvane::Object)
    static HeroStats* New(HeroDefinition* definition, int32_t level);

    HeroCostPair* get_Costs();
    double get_Cost() { return get_Costs()->cost; }
    double get_NextCost() { return get_Costs()->nextCost; }
    // The same figures, with a copy of the price when one was computed.
    HeroStats* Clone();
    // A clone whose damage and damage per level are scaled by the base value of the damage stat
    // and by the damage multiplier of the hero's kind.
    HeroStats* WithStatBonuses(PlayerStats* stats);

    int32_t get_Level() { return level; }
    void set_Level(int32_t value) { level = value; }
    int32_t get_MilestonesReached() { return milestonesReached; }
    void set_MilestonesReached(int32_t value) { milestonesReached = value; }
    int32_t get_Tier() { return tier; }
    void set_Tier(int32_t value) { tier = value; }
    double get_Damage() { return damage; }
    void set_Damage(double value) { damage = value; }
    double get_DamagePerLevel() { return damagePerLevel; }
    void set_DamagePerLevel(double value) { damagePerLevel = value; }

    HeroCostPair* costs = nullptr;
    HeroDefinition* definition = nullptr;
    int32_t level = 0;
    int32_t milestonesReached = 0;
    int32_t tier = 0;
    double damage = 0.0;
    double damagePerLevel = 0.0;
};
