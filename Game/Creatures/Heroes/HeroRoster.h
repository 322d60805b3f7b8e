#pragma once

#include "Game/Creatures/Heroes/HeroKind.h"
#include "Game/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/String.h"

class ActiveHeroEntry;
class HeroState;
class HeroStateEvent;
class HeroUnlockedEvent;
namespace System
{
class Action;
}

// The player's heroes: who is hired, at which level. Keeps nothing in its store yet.
class HeroRoster : public FeatureModel
{
    CORVANE_CLASS(HeroRoster, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    // A stored or set hero entry: its definition is bound from the id, and stored values out of
    // range are repaired (see HeroState::RepairStoredValues).
    static void OnHeroEntryChanged(corvane::String* id, HeroState* hero);
    // A stored or set line-up entry takes its kind from the key.
    static void OnActiveEntryChanged(HeroKind kind, ActiveHeroEntry* entry);

    static inline HeroUnlockedEvent* HeroUnlocked = nullptr;
    static inline HeroStateEvent* HeroLevelBought = nullptr;
    static inline System::Action* ActiveChanged = nullptr;
};
