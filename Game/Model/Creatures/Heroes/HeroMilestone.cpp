/*
 * Builds milestone records and orders them by cost, with a comparison that stays consistent for
 * null and not-a-number values, as a sort needs.
 */
#include "Game/Model/Creatures/Heroes/HeroMilestone.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"

#include <cmath>

HeroMilestone* HeroMilestone::New(HeroDefinition* definition, double costToReach, double damage, float bonus)
{
    auto* milestone = static_cast<HeroMilestone*>(corvane::NewObject(corvane::ClassOf<HeroMilestone>()));
    milestone->definition = definition;
    milestone->costToReach = costToReach;
    milestone->damage = damage;
    milestone->bonus = bonus;
    return milestone;
}

int32_t HeroMilestone::CompareByCost(HeroMilestone* a, HeroMilestone* b)
{
    // Nulls are settled before either cost is read.
    if (a == nullptr)
        return b == nullptr ? 0 : -1;
    if (b == nullptr)
        return 1;
    const double x = a->costToReach;
    const double y = b->costToReach;
    if (x < y)
        return -1;
    if (x > y)
        return 1;
    if (x == y)
        return 0;
    // Only a not-a-number cost gets this far, since it fails every test above: NaN against 50
    // gives -1, 50 against NaN gives 1, two NaNs tie.
    if (std::isnan(x))
        return std::isnan(y) ? 0 : -1;
    return 1;
}

CORVANE_DEFINE_CLASS(HeroMilestone, GameAssembly, "", "HeroMilestone", corvane::kClassPublic,
                     CORVANE_FIELD(definition, corvane::kFieldPublic),
                     CORVANE_FIELD(costToReach, corvane::kFieldPublic), CORVANE_FIELD(damage, corvane::kFieldPublic),
                     CORVANE_FIELD(bonus, corvane::kFieldPublic), CORVANE_METHOD(CompareByCost))
