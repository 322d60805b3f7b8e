#pragma once

#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/TimeSpan.h"

class ActiveHeroEntry;
class HeroDefinition;
class HeroMilestone;
class HeroState;
class HeroStateEvent;
class HeroUnlockedEvent;
struct TierChange;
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
    // Refreshes every hero when the cost stat, the coin tier or the coin values change, and after
    // a progress reset; Release detaches the same handlers.
    void Initialise() override;
    void Release() override;
    // A new run: the starter hero at level 1, the heroes rewarded by the stages before the start
    // stage at level 1 and active, every other known hero at level 0, each carried over.
    void Reset() override { ResetForRebirth(); }
    void ResetForRebirth();
    // Drops both change subscriptions, then finalizes the model.
    void Finalize() override;
    // Recomputes every hero's stats, then raises one StatsChanged for all.
    void RefreshAll();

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

    // Earnings over time: the span is cut to 0 .. the offline cap.
    double GetDamageBetween(System::DateTime from, System::DateTime to, double& raw);
    // The coin factor of stats 8 (live, or the stored snapshot) and 38.
    double GetCoinFactor(bool live);
    double GetCoinsBetween(System::DateTime from, System::DateTime to, double& raw);
    double GetCoinsBetween(System::DateTime from, System::DateTime to)
    {
        double raw = 0.0;
        return GetCoinsBetween(from, to, raw);
    }
    double GetMaxOfflineCoins();
    double GetCoinsForSpan(System::TimeSpan span);
    // What the heroes' base damage earns over the days, at the base coin factor, rounded up.
    double GetCoinsForDays(double days);
    double GetEarnings(System::DateTime from, System::DateTime to) { return GetCoinsBetween(from, to); }
    // Whole seconds at the current rate; the largest span when the capped earnings never reach
    // the amount or nothing is earned.
    System::TimeSpan GetTimeToEarn(double amount);
    // The next milestone of every owned hero, in roster order.
    System::Collections::Generic::List<HeroMilestone*>* GetMilestoneOffers();
    // Of the heroes at most 8 levels before their next milestone, the one whose milestone gives
    // the most damage (the earlier hero on a tie), or null.
    HeroMilestone* GetBestMilestoneOffer();

    // Every hero's attack timer runs; only the active owned hero of each kind attacks, and none
    // while gameplay is locked.
    void Tick(float dt);

    // A stored or set hero entry: its definition is bound from the id, and stored values out of
    // range are repaired (see HeroState::RepairStoredValues).
    static void OnHeroEntryChanged(corvane::String* id, HeroState* hero);
    // A stored or set line-up entry takes its kind from the key.
    static void OnActiveEntryChanged(HeroKind kind, ActiveHeroEntry* entry);

    static constexpr char kHeroesKey[] = "heroes";
    static constexpr char kStarterHeroId[] = "Aldric";
    static constexpr char kMissingStarterError[] = "The starter hero is not in the hero catalogue: ";
    // The stat that decides how many stages a new run skips, and the stat that prices heroes.
    static constexpr int32_t kStartStageStat = 35;
    static constexpr int32_t kCostStat = 30;
    static constexpr int32_t kCoinStat = 8;
    static constexpr int32_t kSecondCoinStat = 38;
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
    System::MulticastDelegate* statChangedHandler = nullptr;
    System::MulticastDelegate* tierRaisedHandler = nullptr;
    System::MulticastDelegate* refreshHandler = nullptr;

    void OnStatChanged(int32_t statId);
    void OnCoinTierRaised(TierChange change);

private:
    void AddStageRewards();
    static bool CountsInTotals(HeroState* hero);
    // The rounded sum of the damage (boosted or base) of the heroes counted in totals, of one
    // kind or (null) of all.
    double SumDamage(bool boosted, const HeroKind* kind);
    void DetachEntryHandlers();
};
