/*
 * Finds drop rows by index or by group and tier, and leads from one row to the currency definition
 * that its key names. Both searches hand a test to one shared scan, so they treat null slots and
 * row order alike. Nothing here changes the table.
 */
#include "Game/Creatures/Common/DropEntryTable.h"

#include "Game/GameAssembly.h"
#include "Game/GameData/TableRowLookup.h"
#include "Game/Scenes/Currencies/CurrencyDefinition.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"

namespace
{
// Matches keep their table order. Null slots are passed over before the test runs, because matches
// takes a reference. When no row qualifies the caller gets an empty array, not null.
template<class Matches>
corvane::Array<DropEntry*>* EntriesWhere(corvane::Array<DropEntry*>* rows, Matches matches)
{
    auto* found = System::Collections::Generic::List<DropEntry*>::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
    {
        // The unchecked read relies on the loop condition, which keeps i below the row count.
        DropEntry* entry = rows->UncheckedAt(static_cast<size_t>(i));
        if (entry != nullptr && matches(*entry))
            found->Add(entry);
    }
    return found->ToArray();
}
}

DropEntry* DropEntryTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, "No drop entry ", corvane::ClassOf<DropEntryId>());
}

corvane::Array<DropEntry*>* DropEntryTable::FindByGroup(int32_t group)
{
    return EntriesWhere(rows, [group](DropEntry& entry) { return entry.groupKey == group; });
}

corvane::Array<DropEntry*>* DropEntryTable::FindByGroupAndTier(int32_t group, int32_t tier)
{
    // Both values must agree: an entry of group 4 and tier 2 is found by (4, 2) but not by (4, 1).
    return EntriesWhere(rows,
                        [group, tier](DropEntry& entry) { return entry.groupKey == group && entry.tier == tier; });
}

CORVANE_DEFINE_ENUM(DropEntryId, GameAssembly, "", "DropEntryId", corvane::kClassPublic, CORVANE_ENUM_VALUE(Coins),
                    CORVANE_ENUM_VALUE(Gems), CORVANE_ENUM_VALUE(Scroll), CORVANE_ENUM_VALUE(NestedRare),
                    CORVANE_ENUM_VALUE(BossRelic))
CurrencyDefinition* DropEntry::GetItemDefinition()
{
    // The null test has to come first, since the length is read through the pointer. An entry
    // without a key answers null and no lookup is made.
    if (itemKey == nullptr || itemKey->get_Length() == 0)
        return nullptr;
    return CurrencyDefinition::GetByKey(itemKey);
}

CORVANE_DEFINE_CLASS(DropEntry, GameAssembly, "", "DropEntry", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(groupKey, corvane::kFieldPublic),
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_FIELD(subKind, corvane::kFieldPublic), CORVANE_FIELD(flag, corvane::kFieldPublic),
                     CORVANE_FIELD(tier, corvane::kFieldPublic), CORVANE_FIELD(weight, corvane::kFieldPublic),
                     CORVANE_FIELD(emitCount, corvane::kFieldPublic), CORVANE_FIELD(itemKey, corvane::kFieldPublic),
                     CORVANE_METHOD(get_ItemType), CORVANE_METHOD(GetItemDefinition))
CORVANE_DEFINE_CLASS(DropEntryTable, GameAssembly, "", "DropEntryTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
