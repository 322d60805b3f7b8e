#pragma once

#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class HeroKindEntry;
class StatEntry;
class StatModifier;
class UpgradeItem;
namespace System
{
class Action;
}

// Takes (the id of the stat that changed).
class PlayerStatChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(PlayerStatChanged, System::MulticastDelegate)
    void Invoke(int32_t statId);
};

// The player's stats: a base entry per stat id, the timed modifiers that change them, and two
// factors applied to every stat. Stats are computed when asked, since modifiers run out on the
// game clock; a recomputation (a modifier started, new entries) raises Changed once. Keeps nothing
// in its store: its entries are derived from the rest of the progress (StatBonuses) when it starts,
// at a reset, whenever an item's level changes and when the levelled entries tell them of a change.
class PlayerStats : public FeatureModel
{
    CORVANE_CLASS(PlayerStats, FeatureModel)

public:
    using EntryTable = System::Collections::Generic::Dictionary<int32_t, StatEntry*>;
    using ModifierList = System::Collections::Generic::List<StatModifier*>;
    using KindEntryTable = System::Collections::Generic::Dictionary<HeroKind, HeroKindEntry*>;

    void Write() override {}
    void Load() override {}
    void Delete() override {}
    // Recomputes whenever a stat modifier starts or the derived entries change, until Shutdown or
    // Release: the class-level events must not keep the stats of an ended session alive.
    void Initialise() override;
    void Release() override;
    void Shutdown() override { Release(); }
    // The progress is loaded (or its store's content changed): DeriveEntries. Nothing is recomputed
    // yet: the models the power ratio reads start after the stats.
    void Activate() override { DeriveEntries(); }
    // The snapshot of stat 8's base goes back to 1; the entries follow the reset items and levelled
    // entries, which the progress resets before its stats.
    void Reset() override;

    // The entries the items and levelled entries give replace those derived before; entries set
    // otherwise stay unless a derived one is of their stat.
    void DeriveEntries();
    // DeriveEntries, then Recompute.
    void RefreshEntries();
    void OnItemLevelChanged(UpgradeItem* item);

    // The entry's combined value; 1.0 without an entry.
    float GetBaseValue(int32_t statId);
    // A missing id raises KeyNotFoundException.
    StatEntry* GetEntry(int32_t statId);
    float GetEntryValue(int32_t statId);
    // The base value, then every active modifier of the stat in registration order (added or
    // multiplied, as its definition says), times the two global factors, the active boost's, the
    // owned boost items' and the full charge meter's.
    float GetStat(int32_t statId);
    // The boost offer's factor of the stat: 1 without an owner or a boost of that stat.
    float BoostOfferFactor(int32_t statId);
    // The owned boost items' factor of the stat; 1 without a progress or its boost items.
    float BoostItemFactor(int32_t statId);
    float GetStat8() { return GetStat(8); }
    // The stat as a lookup mode reads it: kBaseMode the entry's combined value, kShownMode (the
    // value texts show) GetStat; another mode is a warning and reads as kShownMode.
    float GetValue(int32_t statId, int32_t mode);
    static constexpr int32_t kBaseMode = 0;
    static constexpr int32_t kShownMode = 2;
    static constexpr char kUnknownModeMessage[] = "An unknown stat lookup mode reads the shown value: ";
    // The damage factor of automatic taps: the combined value of the tapper's entry, 0 without it.
    float GetAutoTapDamageFactor();
    // Round half to even of stat 7 plus the base seconds.
    double GetTimeLimit(double baseSeconds);
    bool HasTwoStatBoost();
    // The modifier registered under the definition id, or null.
    StatModifier* GetModifier(int32_t definitionId);

    // Every kind has an entry: one that was never set is made with its defaults on first ask.
    HeroKindEntry* GetKindEntry(HeroKind kind);
    // A second entry of the same kind replaces the first.
    void SetKindEntry(HeroKindEntry* entry);
    // A second entry of the same stat replaces the first.
    void SetEntry(StatEntry* entry);
    // A second modifier of the same definition id replaces the first.
    void AddModifier(StatModifier* modifier);
    void SetGlobalFactors(float first, float second);
    // Takes the snapshot of stat 8's base value, recomputes the power ratio and raises Changed once.
    void Recompute();
    // For a modifier these stats hold: StatChanged with its stat, then a recomputation.
    void OnModifierStarted(StatModifier* modifier);
    double get_Stat8BaseSnapshot() { return stat8BaseSnapshot; }
    // How the player's damage stands to the stages, as of the last recomputation: up to 0.9 the
    // damage over the current stage's level value (0.9 when it matches the value times g, the
    // tuning's power factor); above, rising toward 2.5 the further the current stage lies below the
    // highest one that damage reaches. 0 without the heroes or the tap model.
    float get_PowerRatio() { return powerRatio; }
    void RecomputePowerRatio();
    static float PowerRatioFor(double damage, double levelValue, int32_t currentStage, int32_t reachableStage,
                               double g);

    // The entry of the automatic tapper, whose value is the damage factor of its taps.
    static constexpr int32_t kAutoTapperEntry = 80;

    static inline System::Action* Changed = nullptr;
    static inline PlayerStatChanged* StatChanged = nullptr;

    EntryTable* entries = nullptr;
    ModifierList* modifiers = nullptr;
    KindEntryTable* kindEntries = nullptr;
    float globalFactor = 1.0f;
    float secondFactor = 1.0f;
    double stat8BaseSnapshot = 1.0;
    float powerRatio = 0.0f;
    System::MulticastDelegate* startedHandler = nullptr;
    System::MulticastDelegate* itemHandler = nullptr;
    // The entries the last DeriveEntries set.
    System::Collections::Generic::List<StatEntry*>* derivedEntries = nullptr;

private:
    EntryTable* Entries();
    ModifierList* Modifiers();
    KindEntryTable* KindEntries();
};
