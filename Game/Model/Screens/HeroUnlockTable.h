#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class HeroDefinition;

// Where a hero stands in the order in which the main stage sequence hands out hero prizes.
class HeroUnlockTable : public corvane::Object
{
    CORVANE_CLASS(HeroUnlockTable, corvane::Object)

    // From 1, among the hero prizes of the game data's main stages; 0 when no stage gives the hero
    // (or no game data is loaded).
    static int32_t GetUnlockPosition(HeroDefinition* hero);
};
