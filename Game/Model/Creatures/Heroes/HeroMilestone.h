#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

class HeroDefinition;

// A hero's next milestone as offered to the player: the coins up to it, the damage a second it
// gives and the damage bonus of its upgrade.
class HeroMilestone : public corvane::Object
{
    CORVANE_CLASS(HeroMilestone, corvane::Object)

    static HeroMilestone* New(HeroDefinition* definition, double costToReach, double damage, float bonus);
    // Cheapest first; an absent milestone before every present one, a cost that is not a number
    // before every number.
    static int32_t CompareByCost(HeroMilestone* a, HeroMilestone* b);

    HeroDefinition* definition = nullptr;
    double costToReach = 0.0;
    double damage = 0.0;
    float bonus = 0.0f;
};
