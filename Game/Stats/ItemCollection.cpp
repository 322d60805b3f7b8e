/*
 * Keeps the player's upgrade items in one list and stores them as two parallel arrays, ids and
 * levels, matched by index. Load and SetDefinitions can run in either order: each looks an item up
 * by id, then updates it or adds it, so levels and definitions meet on the same object. SetLevel
 * is the path that notifies: it changes the level, raises the static ItemChanged and saves, and
 * GrantFree goes through it.
 */
#include "Game/Stats/ItemCollection.h"

#include "Game/GameAssembly.h"
#include "Game/SaveData/KeyValueStore.h"
#include "Game/Services/GameLog.h"
#include "Game/Stats/UpgradeItem.h"
#include "Game/TapLoop/ItemDefinition.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <algorithm>

using IntList = System::Collections::Generic::List<int32_t>;

void ItemCollection::Write()
{
    KeyValueStore* target = RequireStore();
    auto* ids = IntList::New();
    auto* levels = IntList::New();
    // One pass fills both lists, which keeps their indices matched: item 3 at level 2 and item 7
    // at level 0 give ids {3, 7} and levels {2, 0}.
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
    KeyValueStore* source = RequireStore();
    IntList* ids = source->GetArray<int32_t>(corvane::String::New(kIdsKey));
    IntList* levels = source->GetArray<int32_t>(corvane::String::New(kLevelsKey));
    // With either array absent there are no pairs to read, and the items already held stay as they
    // are.
    if (ids == nullptr || levels == nullptr)
        return;
    if (ids->get_Count() != levels->get_Count())
        GameLog::Error(corvane::String::New(kMismatchMessage));
    // Three ids with two levels log the error, then the first two pairs are read and the third id
    // is ignored.
    const int32_t count = std::min(ids->get_Count(), levels->get_Count());
    for (int32_t i = 0; i < count; ++i)
    {
        UpgradeItem* item = GetItem(ids->get_Item(i));
        if (item == nullptr)
        {
            // A saved id without an item gets one with no definition yet. Skipping it would drop
            // its level from the next Write.
            item = UpgradeItem::New(ids->get_Item(i), nullptr);
            Items()->Add(item);
        }
        // Set on the field instead of through SetLevel, so loading neither raises ItemChanged nor
        // saves.
        item->level = levels->get_Item(i);
    }
}

void ItemCollection::Delete()
{
    KeyValueStore* target = RequireStore();
    target->DeleteArray(corvane::String::New(kIdsKey));
    target->DeleteArray(corvane::String::New(kLevelsKey));
}

// The items and their definitions stay in the list. No ItemChanged is raised and nothing is saved
// here.
void ItemCollection::Reset()
{
    for (UpgradeItem* item : *Items())
        item->level = 0;
}

void ItemCollection::SetDefinitions(corvane::Array<ItemDefinition*>* definitions)
{
    if (definitions == nullptr)
        corvane::Raise(nullptr);
    // The array position is the id that gets saved, so reordering the definitions would attach
    // saved levels to different items. Held items with ids past the end of the array are left
    // untouched.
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

// Unlike GetItem, this passes over items that are not owned: an item with id 4 at level 0 is found
// there but gives null here.
UpgradeItem* ItemCollection::FindByItemId(int32_t itemId)
{
    for (UpgradeItem* item : *Items())
        if (item->level > 0 && item->id == itemId)
            return item;
    return nullptr;
}

// Compares the item's definitionId field, not the id that SetDefinitions takes from the array
// position.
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
    item->set_Level(level);
    // ItemChanged is null while nothing subscribes. Handlers already see the new level, but they
    // run before the collection is saved.
    if (UpgradeItemEvent* handlers = ItemChanged)
        handlers->Invoke(item);
    Save();
}

void ItemCollection::GrantFree(UpgradeItem* item)
{
    // A second grant does nothing, because the first one left the level at 1.
    if (corvane::Required(item).get_Level() <= 0)
        SetLevel(item, 1);
}

// The list is made on first use, so the other methods should come through here and not read the
// items field, which may still be null.
ItemCollection::ItemList* ItemCollection::Items()
{
    if (items == nullptr)
        items = ItemList::New();
    return items;
}

CORVANE_DEFINE_CLASS(ItemCollection, GameAssembly, "", "ItemCollection", corvane::kClassPublic,
                     CORVANE_FIELD(items, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(ItemChanged, corvane::kFieldPublic), CORVANE_METHOD(get_Items),
                     CORVANE_METHOD(GetItem), CORVANE_METHOD(FindByItemId), CORVANE_METHOD(FindByDefinitionId),
                     CORVANE_METHOD(IsOwned), CORVANE_METHOD(SetLevel), CORVANE_METHOD(GrantFree),
                     CORVANE_METHOD(SetDefinitions))
