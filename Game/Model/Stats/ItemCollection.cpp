/*
 * Holds the player's upgrade items and handles their definitions, levels, purchases and saving. An
 * item's id is its index in the definition table, and it links definitions to saved levels. Buy
 * goes through Upgrade, which checks, charges, raises the level, notifies and saves in that order;
 * GrantFree goes through SetLevel and skips the payment. Prices and coins come from the progress's
 * wallet, so a collection without one can still hold levels but sells nothing.
 */
#include "Game/Model/Stats/ItemCollection.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/ItemDefinitionTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <algorithm>
#include <optional>
#include <string>

using IntList = System::Collections::Generic::List<int32_t>;

void ItemCollection::Write()
{
    KeyValueStore* target = RequireStore();
    auto* ids = IntList::New();
    auto* levels = IntList::New();
    // The two lists are parallel: position i in both belongs to the same item. Items of level 0
    // are written too.
    for (UpgradeItem* item : *Items())
    {
        ids->Add(item->id);
        levels->Add(item->level);
    }
    target->SetArray(corvane::String::New(kIdsKey), ids);
    target->SetArray(corvane::String::New(kLevelsKey), levels);
}

void ItemCollection::Load()
{
    TakeTableDefinitions();
    KeyValueStore* source = RequireStore();
    IntList* ids = source->GetArray<int32_t>(corvane::String::New(kIdsKey));
    IntList* levels = source->GetArray<int32_t>(corvane::String::New(kLevelsKey));
    // With either list missing no level is changed, though the definitions taken above stay.
    if (ids == nullptr || levels == nullptr)
        return;
    if (ids->get_Count() != levels->get_Count())
        GameLog::Error(corvane::String::New(kMismatchMessage));
    // With 5 ids and 3 levels, the first three pairs are read and the last two ids are ignored.
    const int32_t count = std::min(ids->get_Count(), levels->get_Count());
    for (int32_t i = 0; i < count; ++i)
    {
        // An item already held is reused, so an id saved twice does not make a second item; its
        // later level wins.
        UpgradeItem* item = GetItem(ids->get_Item(i));
        if (item == nullptr)
        {
            // The item has no definition yet. SetDefinitions fills it in by id later and keeps the
            // level; until then Upgrade refuses it.
            item = UpgradeItem::New(ids->get_Item(i), nullptr);
            Items()->Add(item);
        }
        item->level = levels->get_Item(i);
    }
}

void ItemCollection::Delete()
{
    // Removes the stored lists; the items in memory keep their levels.
    KeyValueStore* target = RequireStore();
    target->DeleteArray(corvane::String::New(kIdsKey));
    target->DeleteArray(corvane::String::New(kLevelsKey));
}

void ItemCollection::Reset()
{
    // Items and their definitions stay in the list, and ItemChanged is not raised.
    for (UpgradeItem* item : *Items())
        item->level = 0;
}

void ItemCollection::SetDefinitions(corvane::Array<ItemDefinition*>* definitions)
{
    if (definitions == nullptr)
        corvane::Raise(nullptr);
    // The index is the saved id, so reordering the table moves levels: swapping entries 2 and 5
    // gives the level saved for id 2 to the definition that was at 5.
    for (int32_t id = 0; id < definitions->get_Length(); ++id)
    {
        ItemDefinition* definition = (*definitions)[static_cast<size_t>(id)];
        if (UpgradeItem* item = GetItem(id))
            item->definition = definition;
        else
            Items()->Add(UpgradeItem::New(id, definition));
    }
}

UpgradeItem* ItemCollection::GetItem(int32_t itemId)
{
    for (UpgradeItem* item : *Items())
        if (item->id == itemId)
            return item;
    return nullptr;
}

UpgradeItem* ItemCollection::FindByItemId(int32_t itemId)
{
    // Null covers both an unknown id and an item at level 0; GetItem tells them apart.
    for (UpgradeItem* item : *Items())
        if (item->level > 0 && item->id == itemId)
            return item;
    return nullptr;
}

UpgradeItem* ItemCollection::FindByDefinitionId(int32_t definitionId)
{
    for (UpgradeItem* item : *Items())
        if (item->level > 0 && item->definitionId == definitionId)
            return item;
    return nullptr;
}

void ItemCollection::SetLevel(UpgradeItem* item, int32_t level)
{
    if (item == nullptr)
        corvane::Raise(nullptr);
    // The level changes before the handlers run, so they read the new one. The save comes after
    // them.
    item->set_Level(level);
    if (UpgradeItemEvent* handlers = ItemChanged)
        handlers->Invoke(item);
    Save();
}

void ItemCollection::GrantFree(UpgradeItem* item)
{
    // This path raises ItemChanged but neither ItemBought nor DetailRequested.
    if (corvane::Required(item).get_Level() <= 0)
        SetLevel(item, 1);
}

bool ItemCollection::Buy(UpgradeItem* item)
{
    return corvane::Required(item).get_Level() <= 0 && Upgrade(item, true);
}

bool ItemCollection::Upgrade(UpgradeItem* item, bool pay)
{
    UpgradeItem& upgraded = corvane::Required(item);
    if (upgraded.get_Definition() == nullptr)
    {
        const std::string text = kNoDefinitionMessage + std::to_string(upgraded.get_Id());
        GameLog::Error(corvane::String::New(text.c_str()));
        return false;
    }
    // At the maximum nothing is bought, so no coins are taken for a level that cannot come.
    if (!upgraded.get_BelowMaximum())
        return false;
    // Must be read before the level rises, since afterwards it would be false for a purchase from
    // level 0.
    const bool firstPurchase = upgraded.get_Level() <= 0;
    if (pay)
    {
        Currency* coins = MainCoins();
        if (coins == nullptr)
        {
            GameLog::Error(corvane::String::New(kNoCoinsMessage));
            return false;
        }
        // The last check that can refuse the upgrade, so coins are not spent on one refused for
        // another reason. The price is computed while the item still has its old level.
        if (!coins->TrySpend(GetNextLevelPrice(item)))
            return false;
    }
    upgraded.set_Level(upgraded.get_Level() + 1);
    PlayerProgress* progress = get_Progress();
    if (progress != nullptr && progress->get_IdFlags() != nullptr)
    {
        progress->get_IdFlags()->Add(kFirstPurchaseFlag);
        progress->get_IdFlags()->Add(kPurchaseFlag);
    }
    // ItemBought comes before ItemChanged, and both handlers run before the save.
    if (UpgradeItemEvent* handlers = ItemBought)
        handlers->Invoke(item);
    if (UpgradeItemEvent* handlers = ItemChanged)
        handlers->Invoke(item);
    // Works only after the level has risen, because ShowDetail looks the item up through
    // FindByItemId, which skips level 0.
    if (firstPurchase)
        ShowDetail(upgraded.get_Id());
    // The balance and the level go to the stores in one write: a kill keeps both or neither.
    if (progress != nullptr)
        progress->Save();
    else
        Save();
    return true;
}

double ItemCollection::GetNextLevelPrice(UpgradeItem* item)
{
    UpgradeItem& priced = corvane::Required(item);
    Currency* coins = MainCoins();
    // This 0 means "no price", not "free"; Upgrade rules out both cases before it charges.
    if (priced.get_Definition() == nullptr || coins == nullptr)
        return 0.0;
    if (priced.get_Level() <= 0)
        return coins->RoundToCoins(priced.get_Definition()->buyPrice);
    return priced.GetPrice(coins);
}

void ItemCollection::ShowDetail(int32_t itemId)
{
    UpgradeItem* owned = FindByItemId(itemId);
    if (owned == nullptr)
        return;
    if (UpgradeItemEvent* handlers = DetailRequested)
        handlers->Invoke(owned);
}

bool ItemCollection::AnyAffordable()
{
    Currency* coins = MainCoins();
    if (coins == nullptr)
        return false;
    // Items not owned are skipped, so a first purchase within reach does not make this true.
    for (UpgradeItem* item : *Items())
        if (item->get_IsOwned() && item->get_Definition() != nullptr && coins->CanAfford(item->GetPrice(coins)))
            return true;
    return false;
}

namespace
{
// Shared by CountUpgradable and GetNextUpgradeWait, so the count and the wait speak of the same
// items.
bool IsUpgradable(UpgradeItem* item)
{
    return item->get_IsOwned() && item->get_Definition() != nullptr && item->get_BelowMaximum();
}
}

int32_t ItemCollection::CountUpgradable()
{
    int32_t count = 0;
    for (UpgradeItem* item : *Items())
        if (IsUpgradable(item))
            ++count;
    return count;
}

System::TimeSpan ItemCollection::GetNextUpgradeWait()
{
    const System::TimeSpan never = System::TimeSpan::get_MaxValue();
    Currency* coins = MainCoins();
    HeroRoster* heroes = get_Progress() != nullptr ? get_Progress()->get_Heroes() : nullptr;
    if (coins == nullptr || heroes == nullptr)
        return never;
    // Empty until a first price is seen, which keeps "no upgradable item" apart from a price of 0.
    std::optional<double> cheapest;
    for (UpgradeItem* item : *Items())
        if (IsUpgradable(item))
        {
            const double price = GetNextLevelPrice(item);
            cheapest = cheapest ? std::min(*cheapest, price) : price;
        }
    if (!cheapest)
        return never;
    // With prices 120, 80 and 200 the cheapest is 80: holding 90 coins gives zero wait, holding 50
    // asks the heroes for the time to earn 30.
    if (coins->CanAfford(*cheapest))
        return System::TimeSpan::FromTicks(0);
    return heroes->GetTimeToEarn(*cheapest - coins->get_Amount());
}

Currency* ItemCollection::MainCoins()
{
    // Looked up anew on each call, so no pointer to the coins is kept in the collection.
    PlayerProgress* progress = get_Progress();
    if (progress == nullptr || progress->get_Wallet() == nullptr)
        return nullptr;
    return progress->get_Wallet()->get_Coins();
}

void ItemCollection::TakeTableDefinitions()
{
    GameData* data = GameData::get_Instance();
    ItemDefinitionTable* table = data != nullptr ? data->itemDefinitionTable : nullptr;
    // The table is compared through the engine's own equality, its definitions array by plain
    // pointer. Stopping here leaves the present definitions untouched.
    if (KestrumEngine::Object::op_Equality(table, nullptr) || table->definitions == nullptr)
        return;
    SetDefinitions(table->definitions);
}

ItemCollection::ItemList* ItemCollection::Items()
{
    // The list is made on first use, so code in this class must go through Items() rather than the
    // field, which starts null.
    if (items == nullptr)
        items = ItemList::New();
    return items;
}

CORVANE_DEFINE_CLASS(ItemCollection, GameAssembly, "", "ItemCollection", corvane::kClassPublic,
                     CORVANE_FIELD(items, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(ItemChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(DetailRequested, corvane::kFieldPublic), CORVANE_METHOD(get_Items),
                     CORVANE_METHOD(GetItem), CORVANE_METHOD(FindByItemId), CORVANE_METHOD(FindByDefinitionId),
                     CORVANE_METHOD(IsOwned), CORVANE_METHOD(SetLevel), CORVANE_METHOD(GrantFree),
                     CORVANE_METHOD(SetDefinitions), CORVANE_METHOD(Buy), CORVANE_METHOD(GetNextLevelPrice),
                     CORVANE_METHOD(Upgrade), CORVANE_METHOD(ShowDetail), CORVANE_METHOD(AnyAffordable),
                     CORVANE_METHOD(CountUpgradable), CORVANE_METHOD(GetNextUpgradeWait))
