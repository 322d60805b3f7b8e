#pragma once

#include "Game/Creatures/Heroes/HeroKind.h"
#include "Game/Creatures/Progress/FeatureModel.h"
#include "Game/Generics/StoredDictionary.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericList.h"

class ActiveHeroEntry;
class HeroDefinition;
class HeroState;
class HeroStateEvent;
class HeroUnlockedEvent;
namespace System
{
class Action;
}

// The player's heroes by definition id, in the order they were added, and the active hero of each
// kind; both dictionaries live in the roster's store.
class HeroRoster : public FeatureModel
{
    CORVANE_CLASS(HeroRoster, FeatureModel)

    using HeroEntries = StoredDictionary<corvane::String*, HeroState*>;
    using ActiveEntries = StoredDictionary<HeroKind, ActiveHeroEntry*>;
    using HeroList = System::Collections::Generic::List<HeroState*>;
    using HeroSet = System::Collections::Generic::HashSet<HeroState*>;

    static HeroRoster* New(KeyValueStore* store, bool passive);

    void Write() override;
    // The stored heroes replace the cached ones; an active id naming a hero that is not owned is
    // cleared (without raising ActiveChanged).
    void Load() override;
    void Delete() override;
    // Drops both change subscriptions, then finalizes the model.
    void Finalize() override;

    // Queries.
    HeroList* get_Heroes() { return heroList; }
    // Null for a null or empty id and for an id without a hero.
    HeroState* GetHero(corvane::String* id);
    HeroState* GetHero(HeroDefinition* definition);
    bool IsOwned(HeroDefinition* definition);
    bool IsOwned(corvane::String* id);
    bool WasEverOwned(HeroDefinition* definition);
    HeroState* GetOwnedHero(HeroDefinition* definition);
    bool get_AnyOwned();
    bool get_HasAnyOwned() { return get_AnyOwned(); }
    int32_t get_OwnedCount();
    static int32_t SumLevels(HeroRoster* roster);
    int32_t SumLevelsOfKind(HeroKind kind);
    bool get_AnyNearMilestone();
    // Null for an empty list.
    HeroState* GetRandomHero();
    // The first of the heroes with the largest damage; null for an empty list.
    HeroState* GetStrongestHero();
    // The smallest first-level cost of the catalogue heroes not owned; the largest finite double
    // when every one is owned.
    double GetCheapestUnlockCost();
    // The smallest price of a next level or an unlock over the whole catalogue.
    double GetCheapestPrice();

    // The active hero of each kind.
    ActiveHeroEntry* GetActiveEntry(HeroKind kind);
    void SetActive(HeroKind kind, corvane::String* id);
    // When the entry's hero is not owned, the first owned hero of the kind becomes active; the
    // empty text while the kind has none.
    corvane::String* GetActiveId(HeroKind kind);
    bool IsActiveOfKind(HeroState* hero);
    HeroState* GetActiveHero(HeroKind kind);
    HeroList* GetActiveHeroes();

    // Adding and buying.
    HeroState* AddHero(HeroDefinition* definition, int32_t level);
    // Answers false for an owned hero and when the coins do not cover the first level.
    bool Unlock(HeroDefinition* definition, bool free);
    bool TryLevelUp(HeroDefinition* definition);
    // The level-up buttons' purchase: levels up, or unlocks a hero not owned; saves within 2 s.
    bool LevelUp(HeroDefinition* definition);
    void RememberLevelled(HeroState* hero);

    // Damage totals over the owned heroes; heroes without a definition add nothing.
    double GetTotalDamage();
    double GetTotalBaseDamage();
    double GetKindBaseDamage(HeroKind kind);
    // The kind's summed stats damage times its damage multiplier, not rounded.
    double GetKindRawDamage(HeroKind kind);
    static bool get_IsUnboosted();

    // Every hero's attack timer runs; only the active owned hero of each kind attacks, and none
    // while gameplay is locked.
    void Tick(float dt);

    // A stored or set hero entry: its definition is bound from the id, and stored values out of
    // range are repaired (see HeroState::RepairStoredValues).
    static void OnHeroEntryChanged(corvane::String* id, HeroState* hero);
    // A stored or set line-up entry takes its kind from the key.
    static void OnActiveEntryChanged(HeroKind kind, ActiveHeroEntry* entry);

    static constexpr char kHeroesKey[] = "heroes";
    static constexpr char kActiveHeroesKey[] = "activeHeroes";
    static constexpr double kUnlockSaveDelay = 1.0;
    static constexpr double kLevelSaveDelay = 2.0;

    static inline HeroUnlockedEvent* HeroUnlocked = nullptr;
    static inline HeroStateEvent* HeroLevelBought = nullptr;
    static inline System::Action* ActiveChanged = nullptr;

    HeroEntries* heroes = nullptr;
    HeroList* heroList = nullptr;
    ActiveEntries* activeEntries = nullptr;
    HeroSet* levelledSinceStart = nullptr;
    System::MulticastDelegate* heroEntryHandler = nullptr;
    System::MulticastDelegate* activeEntryHandler = nullptr;

private:
    static bool CountsInTotals(HeroState* hero);
    void DetachEntryHandlers();
};
