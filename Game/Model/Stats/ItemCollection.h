#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/TimeSpan.h"

class Currency;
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
    // The definitions of the game data's item table first (when the game data has one), then the
    // saved levels.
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

    // An item of level 0 or less is bought by a paid upgrade; an owned one is not bought again.
    bool Buy(UpgradeItem* item);
    // The coins the next level of the item costs, rounded to the coins' unit: the definition's
    // buying price for an item not owned yet, else the item's price. A card shows this price and
    // Upgrade charges it, so the two never differ. 0 without a definition or main coins.
    double GetNextLevelPrice(UpgradeItem* item);
    // One level up, paid in the main coins when pay is set (GetNextLevelPrice). Nothing happens (false) when the coins do not
    // cover it or the item is at its maximum level. Then the progress's id flags 1 and 3,
    // ItemChanged, after a first purchase DetailRequested, and the level saved together with the
    // balance in one write of the progress.
    bool Upgrade(UpgradeItem* item, bool pay);
    // DetailRequested with the owned item of the id; nothing when none is owned.
    void ShowDetail(int32_t itemId);
    // Whether the main coins cover the price of some owned item.
    bool AnyAffordable();
    // The owned items that can still rise a level: those the items reminder counts.
    int32_t CountUpgradable();
    // How long the heroes' earnings take to add what the cheapest next level of an upgradable item
    // costs beyond the coins held: zero when one is affordable now, the largest time span when no
    // level can be earned (no upgradable item, no heroes earning, or a price past their cap).
    System::TimeSpan GetNextUpgradeWait();

    // Raised when an item's level is set or bought.
    static inline UpgradeItemEvent* ItemChanged = nullptr;
    // Raised when an owned item's details are to be shown.
    static inline UpgradeItemEvent* DetailRequested = nullptr;
    // The progress flags a purchase adds.
    static constexpr int32_t kFirstPurchaseFlag = 1;
    static constexpr int32_t kPurchaseFlag = 3;
    static constexpr char kNoDefinitionMessage[] = "An item without a definition cannot be upgraded: ";
    static constexpr char kNoCoinsMessage[] = "The items have no progress with coins to pay with";

    static constexpr char kIdsKey[] = "ownedItemIds";
    static constexpr char kLevelsKey[] = "ownedItemLevels";
    static constexpr char kMismatchMessage[] = "The saved item ids and levels differ in length; the shorter is read";

    ItemList* items = nullptr;

private:
    ItemList* Items();
    // SetDefinitions with the game data's item table; nothing when there is no such table.
    void TakeTableDefinitions();
    // The progress's main coins; null for a collection without progress or wallet.
    Currency* MainCoins();

public:
    // Raised after a level is bought: the level has risen and the purchase flags are set.
    static inline UpgradeItemEvent* ItemBought = nullptr;
};

using OwnedItemsModel = ItemCollection;
