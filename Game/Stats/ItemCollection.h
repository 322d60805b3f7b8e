#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"

class ItemDefinition;
class UpgradeItem;
class UpgradeItemEvent;

// The upgrade items of the player, one per item id, with their levels. It saves the id and level
// of every item, so levels of items whose definitions are not loaded yet are kept too.
class ItemCollection : public FeatureModel
{
    CORVANE_CLASS(ItemCollection, FeatureModel)

public:
    using ItemList = System::Collections::Generic::List<UpgradeItem*>;

    void Write() override;
    void Load() override;
    void Delete() override;
    // Every level back to 0.
    void Reset() override;

    // One item per definition, its id the definition's index; items already held get their
    // definition.
    void SetDefinitions(corvane::Array<ItemDefinition*>* definitions);
    ItemList* get_Items() { return Items(); }
    // The item of the id, owned or not; null when there is none.
    UpgradeItem* GetItem(int32_t itemId);
    // The first item of level above 0 with that id, or null.
    UpgradeItem* FindByItemId(int32_t itemId);
    // The first item of level above 0 whose definition id is the argument, or null.
    UpgradeItem* FindByDefinitionId(int32_t definitionId);
    bool IsOwned(UpgradeItem* item) { return item != nullptr; }
    // Sets the level, raises ItemChanged and saves the collection.
    void SetLevel(UpgradeItem* item, int32_t level);
    // An item not owned yet (level 0 or less) is acquired at no cost, at level 1, and saved; an owned
    // one is left as it is.
    void GrantFree(UpgradeItem* item);

    static inline UpgradeItemEvent* ItemChanged = nullptr;

    static constexpr char kIdsKey[] = "ownedItemIds";
    static constexpr char kLevelsKey[] = "ownedItemLevels";
    static constexpr char kMismatchMessage[] = "The saved item ids and levels differ in length; the shorter is read";

    ItemList* items = nullptr;

private:
    ItemList* Items();
};

using OwnedItemsModel = ItemCollection;
