#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class Currency;
class ItemDefinition;
class StatModifier;
class UpgradeItem;

// Takes (the item).
class UpgradeItemEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(UpgradeItemEvent, System::MulticastDelegate)
    void Invoke(UpgradeItem* item);
};

// An item the player can own: its id, its level (the count of a usable item), its definition and,
// for a usable item, the stat modifier a use starts.
class UpgradeItem : public corvane::Object
{
    CORVANE_CLASS(UpgradeItem, corvane::Object)

    static UpgradeItem* New(int32_t id, ItemDefinition* definition, int32_t level = 0);

    int32_t get_Id() { return id; }
    int32_t get_DefinitionId() { return definitionId; }
    int32_t get_Level() { return level; }
    // Raises LevelChanged when the level changes.
    void set_Level(int32_t value);
    ItemDefinition* get_Definition() { return definition; }
    bool get_IsOwned() { return level > 0; }
    bool get_BelowMaximum();
    // The definition's value at the item's level; 0 without a definition.
    float GetValue();
    // The definition's value at the level, in whole coins of the currency; 0 without a
    // definition.
    double GetPrice(Currency* coins);
    // With a count above 0 and a modifier that starts: one is used and Used is raised.
    bool TryUse();

    static inline UpgradeItemEvent* LevelChanged = nullptr;
    static inline UpgradeItemEvent* Used = nullptr;

    int32_t id = 0;
    int32_t definitionId = 0;
    int32_t level = 0;
    ItemDefinition* definition = nullptr;
    StatModifier* modifier = nullptr;
};

using ItemEntry = UpgradeItem;
