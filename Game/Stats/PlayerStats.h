#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class StatEntry;
class StatModifier;
namespace System
{
class Action;
}

// The player's stats: a base entry per stat id, the timed modifiers that change them, and two
// factors applied to every stat. Stats are computed when asked, since modifiers run out on the
// game clock; a recomputation (a modifier started, new entries) raises Changed once. Keeps nothing
// in its store: its entries are derived from the rest of the progress.
class PlayerStats : public FeatureModel
{
    CORVANE_CLASS(PlayerStats, FeatureModel)

public:
    using EntryTable = System::Collections::Generic::Dictionary<int32_t, StatEntry*>;
    using ModifierList = System::Collections::Generic::List<StatModifier*>;

    void Write() override {}
    void Load() override {}
    void Delete() override {}
    // Recomputes whenever a stat modifier starts, until Shutdown or Release: the class-level
    // event must not keep the stats of an ended session alive.
    void Initialise() override;
    void Release() override;
    void Shutdown() override { Release(); }

    // The entry's combined value; 1.0 without an entry.
    float GetBaseValue(int32_t statId);
    // A missing id raises KeyNotFoundException.
    StatEntry* GetEntry(int32_t statId);
    float GetEntryValue(int32_t statId);
    // The base value, then every active modifier of the stat in registration order (added or
    // multiplied, as its definition says), times the two global factors.
    float GetStat(int32_t statId);
    float GetStat8() { return GetStat(8); }
    // Round half to even of stat 7 plus the base seconds.
    double GetTimeLimit(double baseSeconds);
    bool HasTwoStatBoost();
    // The modifier registered under the definition id, or null.
    StatModifier* GetModifier(int32_t definitionId);

    // A second entry of the same stat replaces the first.
    void SetEntry(StatEntry* entry);
    // A second modifier of the same definition id replaces the first.
    void AddModifier(StatModifier* modifier);
    void SetGlobalFactors(float first, float second);
    // Raises Changed once.
    void Recompute();
    void OnModifierStarted(StatModifier* modifier);

    static inline System::Action* Changed = nullptr;

    EntryTable* entries = nullptr;
    ModifierList* modifiers = nullptr;
    float globalFactor = 1.0f;
    float secondFactor = 1.0f;
    System::MulticastDelegate* startedHandler = nullptr;

private:
    EntryTable* Entries();
    ModifierList* Modifiers();
};
