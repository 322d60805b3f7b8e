/*
 * Finds a boost item's definition by its id, which is also its row index, and registers the item
 * enum, the definition and the table with the class system.
 */
#include "Game/Model/Scenes/Progress/BoostItemTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"

BoostItemDefinition* BoostItemTable::GetRow(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, "No boost item ", corvane::ClassOf<BoostItemId>());
}

// A new item needs its value here and in the header's enum, and its definition at the row of the
// same number.
CORVANE_DEFINE_ENUM(BoostItemId, GameAssembly, "", "BoostItemId", corvane::kClassPublic, CORVANE_ENUM_VALUE(WhetStone),
                    CORVANE_ENUM_VALUE(WarHorn), CORVANE_ENUM_VALUE(GoldenScale))
CORVANE_DEFINE_CLASS(BoostItemDefinition, GameAssembly, "", "BoostItemDefinition",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(effectIndex, corvane::kFieldPublic), CORVANE_FIELD(maxCount, corvane::kFieldPublic),
                     CORVANE_FIELD(keptOnReset, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(BoostItemTable, GameAssembly, "", "BoostItemTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_METHOD(GetRow))
