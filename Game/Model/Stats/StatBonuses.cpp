/*
 * Builds a fresh table of stat entries from what the player owns. Collect walks the owned items
 * and then the levelled entries, and both paths end in AddShare, which sums the shares per stat.
 * The entries are new objects on each call, which lets PlayerStats recognise its own by identity.
 */
#include "Game/Model/Stats/StatBonuses.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/ItemDefinition.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"

PlayerStats::EntryTable* StatBonuses::Collect(PlayerProgress* progress)
{
    auto* entries = PlayerStats::EntryTable::New();
    if (progress == nullptr)
        return entries;
    // Placed before any share is added, so AddShare finds these entries and keeps their base of 0:
    // a share of 3 reads as 3, not 4. Left out, such a stat would read as 1 in GetBaseValue.
    for (int32_t statId : kAddedAmountStats)
        entries->set_Item(statId, StatEntry::New(statId, 0.0f, 0.0f, true));
    if (ItemCollection* items = progress->get_OwnedItems())
        for (UpgradeItem* item : *items->get_Items())
            AddItem(entries, item);
    if (LevelledEntriesModel* levelled = progress->get_LevelledEntries())
        for (LevelledEntry* entry : *levelled->EntriesById())
            AddLevelledEntry(entries, entry);
    return entries;
}

void StatBonuses::AddItem(PlayerStats::EntryTable* entries, UpgradeItem* item)
{
    if (item == nullptr || !item->get_IsOwned() || item->get_Definition() == nullptr)
        return;
    GameData* data = GameData::get_Instance();
    if (data == nullptr || data->rowTable == nullptr)
        return;
    StatBonusRow* row = data->rowTable->GetRow(item->get_Definition()->statId);
    if (row != nullptr)
        AddShare(entries, row, row->GetValueAt(item->get_Level()));
}

void StatBonuses::AddLevelledEntry(PlayerStats::EntryTable* entries, LevelledEntry* entry)
{
    if (entry == nullptr || entry->level < 1)
        return;
    // An entry has up to two rows; a missing one is skipped, and two of the same stat simply add
    // up.
    for (bool second : {false, true})
        if (StatBonusRow* row = entry->GetStatRow(second))
            AddShare(entries, row, row->CompoundValue(entry->level));
}

void StatBonuses::AddShare(PlayerStats::EntryTable* entries, StatBonusRow* row, float share)
{
    StatEntry* entry = nullptr;
    if (!entries->TryGetValue(row->statId, &entry) || entry == nullptr)
    {
        // Base 1 and value 0, with the shares summed in value: 0.5 and 0.25 combine to 1.75, where
        // multiplying would give 1.875.
        entry = StatEntry::New(row->statId, 1.0f, 0.0f, true);
        entries->set_Item(row->statId, entry);
    }
    entry->value += share;
}

CORVANE_DEFINE_CLASS(StatBonuses, GameAssembly, "", "StatBonuses", corvane::kClassPublic, CORVANE_METHOD(Collect),
                     CORVANE_METHOD(AddItem), CORVANE_METHOD(AddLevelledEntry), CORVANE_METHOD(AddShare))
