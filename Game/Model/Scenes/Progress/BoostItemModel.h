#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"

class BoostItem;
class BoostItemDefinition;
class StatBonusRow;

// Takes the item that gained a unit.
class BoostItemChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(BoostItemChanged, System::MulticastDelegate)
    void Invoke(BoostItem* item);
};

// The units of one boost item the player owns. Each unit raises the stat of the item's effect row
// by the row's base value; the player stats multiply that stat by the item's value.
class BoostItem : public corvane::Object
{
    CORVANE_CLASS(BoostItem, corvane::Object)

    static BoostItem* New(int32_t id);

    int32_t get_Id() { return id; }
    void set_Id(int32_t value) { id = value; }
    // The boost item table's row of the id, kept once found; null (after the table's warning) for
    // an id the table does not hold.
    BoostItemDefinition* get_Definition();
    bool get_IsOwned() { return count > 0; }
    // False without a definition: an item the game data does not know never gains units.
    bool get_CanAdd();
    // One more unit, announced through Changed; nothing at all when no unit can be added. The first
    // unit stamps the time the item was acquired.
    void AddUnit();
    // 1 for no units; else the effect row's base value for each unit. 1 without a definition or
    // without its effect row.
    float GetValue(int32_t units);
    float get_Value() { return GetValue(count); }
    // The effect row at the definition's effect index; null without either.
    StatBonusRow* GetEffect();

    static auto PersistedFields()
    {
        return std::tuple{Persist("acquiredAt", &BoostItem::acquiredAt), Persist("count", &BoostItem::count),
                          Persist("id", &BoostItem::id)};
    }

    static inline BoostItemChanged* Changed = nullptr;

    BoostItemDefinition* definition = nullptr;
    System::DateTime acquiredAt = System::DateTime::get_MinValue();
    int32_t count = 0;
    // Taken from the entry's key when loaded, never trusted from storage.
    int32_t id = 0;
};

// The boost items the player owns, by id, kept in the progress store: a changed item is saved at
// once, and a progress reset removes every item whose definition is not kept through resets.
class BoostItemModel : public FeatureModel
{
    CORVANE_CLASS(BoostItemModel, FeatureModel)

    using Items = StoredDictionary<int32_t, BoostItem*>;

    static BoostItemModel* New(KeyValueStore* store, bool passive);

    void Write() override;
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;

    BoostItem* Find(int32_t id);
    // The id's item, made and added (not yet stored) when it has none.
    BoostItem* GetOrCreate(int32_t id);
    // Holds the item under the id and writes the model; a null item does nothing.
    void Put(int32_t id, BoostItem* item);
    Items* get_Items() { return items; }
    bool Has(int32_t id);
    // Saves when the item is the one this model holds under the item's id.
    void OnItemChanged(BoostItem* item);
    // Drops every item whose definition is not kept through resets (or that has no definition),
    // then saves.
    void RemoveNotKept();
    // The product of the values of the owned items whose effect row raises the stat; 1 for none.
    float GetStatFactor(int32_t statId);

    static constexpr char storeKey[] = "boostItems";

    Items* items = nullptr;
    System::MulticastDelegate* changedHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
};
