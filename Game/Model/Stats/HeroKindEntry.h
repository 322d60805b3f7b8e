#pragma once

#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Platform/Corvane/DeclarationKit.h"

// The figures every hero of one line-up kind shares: the seconds between its automatic attacks
// and the multiplier of its damage.
class HeroKindEntry : public corvane::Object
{
    CORVANE_CLASS(HeroKindEntry, corvane::Object)

    // One attack a second, damage unchanged.
    static HeroKindEntry* New(HeroKind kind);

    HeroKind kind = HeroKind::First;
    float attackInterval = 1.0f;
    float secondFactor = 1.0f;
    float damageMultiplier = 1.0f;
};
