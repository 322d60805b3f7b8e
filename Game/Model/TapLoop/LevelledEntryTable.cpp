/*
 * Finds levelled-entry definitions by name, by row index, by stage range or by product. A name is
 * parsed to its enum value, and that value is then used as the row index, so the order of
 * definitions has to follow the enum. Lookups of one row give null on a miss, while the range and
 * product searches build a new list that may be empty but is not null. The tail registers the
 * enum, the row class and the table with the Corvane runtime.
 */
#include "Game/Model/TapLoop/LevelledEntryTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Sprite.h"

namespace
{
// The null test runs first, so a null name counts as unknown and never reaches the parser.
bool TryParseEntryId(corvane::String* name, int64_t& value)
{
    return name != nullptr && System::EnumServices::TryParse(corvane::ClassOf<LevelledEntryId>(), name, false, value);
}

void LogUnknownName(corvane::String* name)
{
    KestrumEngine::Debug::LogWarning(
        corvane::String::Concat(corvane::String::New(LevelledEntryTable::kUnknownNameMessage),
                                name == nullptr ? corvane::String::New("") : name));
}
}

LevelledEntryDefinition* LevelledEntryTable::GetByName(corvane::String* name)
{
    int64_t value = 0;
    if (!TryParseEntryId(name, value))
    {
        LogUnknownName(name);
        return nullptr;
    }
    // FrostSigil parses to 1 and so reads row 1; an index without a row is dealt with by
    // GetByIndex.
    return GetByIndex(static_cast<int32_t>(value));
}

LevelledEntryDefinition* LevelledEntryTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(definitions, index, "No levelled entry ", corvane::ClassOf<LevelledEntryId>());
}

LevelledEntryTable::RowList* LevelledEntryTable::RowsInStageRange(int32_t first, int32_t last)
{
    RowList* rows = RowList::New();
    // Null rows are skipped, and a range with first above last matches nothing.
    if (definitions != nullptr)
        for (LevelledEntryDefinition* row : *definitions)
            if (row != nullptr && row->requiredStage >= first && row->requiredStage <= last)
                rows->Add(row);
    return rows;
}

LevelledEntryTable::RowList* LevelledEntryTable::RowsForProduct(int32_t product)
{
    RowList* rows = RowList::New();
    // Product 0 means that a row has no product, the same rule IsPurchaseBacked applies.
    if (definitions == nullptr || product == 0)
        return rows;
    for (LevelledEntryDefinition* row : *definitions)
        if (row != nullptr && row->IsPurchaseBacked() && row->productId == product)
            rows->Add(row);
    return rows;
}

int32_t LevelledEntryTable::ParseEntryId(corvane::String* name)
{
    int64_t value = 0;
    if (TryParseEntryId(name, value))
        return static_cast<int32_t>(value);
    LogUnknownName(name);
    // Zero is also the value of EmberSigil, so only the warning tells an unknown name from that
    // entry.
    return 0;
}

// An id added to the enum needs its value listed here too, and kLevelledEntryIdCount raised.
CORVANE_DEFINE_ENUM(LevelledEntryId, GameAssembly, "", "LevelledEntryId", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(EmberSigil), CORVANE_ENUM_VALUE(FrostSigil), CORVANE_ENUM_VALUE(StormSigil),
                    CORVANE_ENUM_VALUE(StoneSigil), CORVANE_ENUM_VALUE(GoldSigil), CORVANE_ENUM_VALUE(SpiritSigil))
CORVANE_DEFINE_CLASS(
    LevelledEntryDefinition, GameAssembly, "", "LevelledEntryDefinition",
    corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
    CORVANE_FIELD(nameKey, corvane::kFieldPublic), CORVANE_FIELD(descriptionKey, corvane::kFieldPublic),
    CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(firstStat, corvane::kFieldPublic),
    CORVANE_FIELD(hasSecondStat, corvane::kFieldPublic), CORVANE_FIELD(secondStat, corvane::kFieldPublic),
    CORVANE_FIELD(requiredStage, corvane::kFieldPublic), CORVANE_FIELD(hasMaximum, corvane::kFieldPublic),
    CORVANE_FIELD(maximumLevel, corvane::kFieldPublic), CORVANE_FIELD(baseCost, corvane::kFieldPublic),
    CORVANE_FIELD(costExponent, corvane::kFieldPublic), CORVANE_FIELD(costAddend, corvane::kFieldPublic),
    CORVANE_FIELD(resetFactor, corvane::kFieldPublic), CORVANE_FIELD(purchaseBacked, corvane::kFieldPublic),
    CORVANE_FIELD(productId, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(LevelledEntryTable, GameAssembly, "", "LevelledEntryTable", corvane::kClassPublic,
                     CORVANE_FIELD(definitions, corvane::kFieldPublic), CORVANE_METHOD(GetByName),
                     CORVANE_METHOD(GetByIndex), CORVANE_METHOD(RowsInStageRange), CORVANE_METHOD(RowsForProduct),
                     CORVANE_METHOD(ParseEntryId))
