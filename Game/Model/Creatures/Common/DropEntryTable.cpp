/*
 * Looks up drop entries by row, by name or by group, and resolves what an entry refers to. Single
 * lookups go through GameDataLookup and warn when they find nothing; the group searches share one
 * filter and answer an empty array without a warning. The table's rows are read and not changed,
 * and the arrays returned hold the same entry objects as the table, so a change to a found entry
 * shows in the table too.
 */
#include "Game/Model/Creatures/Common/DropEntryTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Logging/Debug.h"

#include <string>

namespace
{
constexpr char kDropEntryTableText[] = "No drop entry ";

// The predicate receives a reference, so null rows are skipped before it is called. Row order is
// kept because matches are appended during one forward pass.
template<class Matches>
corvane::Array<DropEntry*>* EntriesWhere(corvane::Array<DropEntry*>* rows, Matches matches)
{
    auto* found = System::Collections::Generic::List<DropEntry*>::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
    {
        // UncheckedAt leaves out the bounds test; the loop condition keeps the index below the row
        // count.
        DropEntry* entry = rows->UncheckedAt(static_cast<size_t>(i));
        if (entry != nullptr && matches(*entry))
            found->Add(entry);
    }
    return found->ToArray();
}
}

DropEntry* DropEntryTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, kDropEntryTableText, corvane::ClassOf<DropEntryId>());
}

DropEntry* DropEntryTable::GetByName(corvane::String* name)
{
    // Names are those of DropEntryId, whose values are row numbers: "Scroll" is 2 and means row 2.
    // Reordering the rows without changing the enumeration would make names find other entries.
    return GameDataLookup::RowByNameOrWarning(rows, name, kDropEntryTableText, corvane::ClassOf<DropEntryId>());
}

corvane::Array<DropEntry*>* DropEntryTable::FindByGroup(int32_t group)
{
    return EntriesWhere(rows, [group](DropEntry& entry) { return entry.groupKey == group; });
}

corvane::Array<DropEntry*>* DropEntryTable::FindByGroupAndTier(int32_t group, int32_t tier)
{
    // Both columns must match: if a group's entries have tiers 1, 2 and 2, asking for tier 2 gives
    // two entries.
    return EntriesWhere(rows,
                        [group, tier](DropEntry& entry) { return entry.groupKey == group && entry.tier == tier; });
}

CORVANE_DEFINE_ENUM(DropEntryId, GameAssembly, "", "DropEntryId", corvane::kClassPublic, CORVANE_ENUM_VALUE(Coins),
                    CORVANE_ENUM_VALUE(Gems), CORVANE_ENUM_VALUE(Scroll), CORVANE_ENUM_VALUE(NestedRare),
                    CORVANE_ENUM_VALUE(BossRelic))
CurrencyDefinition* DropEntry::GetItemDefinition()
{
    // An entry's key is null until it is set, so both null and empty mean there is no definition,
    // and no lookup is made.
    if (itemKey == nullptr || itemKey->get_Length() == 0)
        return nullptr;
    return CurrencyDefinition::GetByKey(itemKey);
}

int32_t DropEntry::ParseRowName(corvane::String* name)
{
    int64_t value = 0;
    // The name is matched against CurrencyId, not DropEntryId, although the method belongs to the
    // drop entry.
    if (GameDataLookup::ParseMemberName(corvane::ClassOf<CurrencyId>(), name, value))
        return static_cast<int32_t>(value);
    // A null name is shown as empty quotes in the warning.
    const std::string text =
        std::string(kUnknownNameBefore) + (name != nullptr ? name->ToUtf8() : std::string()) + kUnknownNameAfter;
    KestrumEngine::Debug::LogWarning(corvane::String::New(text.c_str()));
    return 0;
}

CORVANE_DEFINE_CLASS(DropEntry, GameAssembly, "", "DropEntry", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(groupKey, corvane::kFieldPublic),
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(target, corvane::kFieldPublic),
                     CORVANE_FIELD(subKind, corvane::kFieldPublic), CORVANE_FIELD(flag, corvane::kFieldPublic),
                     CORVANE_FIELD(tier, corvane::kFieldPublic), CORVANE_FIELD(weight, corvane::kFieldPublic),
                     CORVANE_FIELD(emitCount, corvane::kFieldPublic), CORVANE_FIELD(itemKey, corvane::kFieldPublic),
                     CORVANE_METHOD(get_ItemType), CORVANE_METHOD(GetItemDefinition), CORVANE_METHOD(ParseRowName))
CORVANE_DEFINE_CLASS(DropEntryTable, GameAssembly, "", "DropEntryTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
