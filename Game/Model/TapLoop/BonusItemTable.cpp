/*
 * Looks up bonus items by row index, by stage range or by key. The two searches walk the rows in
 * order, skip empty slots and build a new list on each call, so a caller may change that list
 * without touching the table. The rows in it are the table's own objects, not copies, so a change
 * to a row is seen everywhere.
 */
#include "Game/Model/TapLoop/BonusItemTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"

corvane::String* BonusItemRow::GetName()
{
    // Looked up on each call; the row keeps only the key, not the text.
    return Localization::Get(nameKey);
}

BonusItemRow* BonusItemTable::GetByIndex(int32_t index)
{
    // Since an item's id is its row, index 3 stands for LuckyCharm.
    return GameDataLookup::RowOrWarning(rows, index, "No bonus item ", corvane::ClassOf<BonusItemId>());
}

BonusItemTable::RowList* BonusItemTable::FindInStageSpan(int32_t first, int32_t last)
{
    RowList* found = RowList::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
    {
        BonusItemRow* row = rows->UncheckedAt(static_cast<size_t>(i));
        // With first greater than last no stage fits, and the caller gets an empty list, not null.
        if (row != nullptr && row->stage >= first && row->stage <= last)
            found->Add(row);
    }
    return found;
}

BonusItemTable::RowList* BonusItemTable::FindByKey(int32_t key)
{
    RowList* found = RowList::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
    {
        BonusItemRow* row = rows->UncheckedAt(static_cast<size_t>(i));
        // A key of 0 on a row is a wildcard: searching for 4 finds rows with key 4 or 0, but not
        // 5. hasKey has to be tested as well, because key defaults to 0 and a row without a key
        // would otherwise pass as a wildcard.
        if (row != nullptr && row->hasKey && (row->key == 0 || row->key == key))
            found->Add(row);
    }
    return found;
}

CORVANE_DEFINE_ENUM(BonusItemId, GameAssembly, "", "BonusItemId", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(WoodenShield), CORVANE_ENUM_VALUE(IronGauntlet), CORVANE_ENUM_VALUE(SwiftBoots),
                    CORVANE_ENUM_VALUE(LuckyCharm), CORVANE_ENUM_VALUE(GoldenIdol), CORVANE_ENUM_VALUE(StormBanner))
CORVANE_DEFINE_CLASS(BonusItemRow, GameAssembly, "", "BonusItemRow",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic), CORVANE_FIELD(price, corvane::kFieldPublic),
                     CORVANE_FIELD(rarity, corvane::kFieldPublic), CORVANE_FIELD(firstBonus, corvane::kFieldPublic),
                     CORVANE_FIELD(secondBonus, corvane::kFieldPublic), CORVANE_FIELD(stage, corvane::kFieldPublic),
                     CORVANE_FIELD(hasMaximum, corvane::kFieldPublic),
                     CORVANE_FIELD(maximumLevel, corvane::kFieldPublic), CORVANE_FIELD(hasKey, corvane::kFieldPublic),
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_METHOD(GetName))
CORVANE_DEFINE_CLASS(BonusItemTable, GameAssembly, "", "BonusItemTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
