/*
 * Looks up rows of drop data by index and registers the drop types with the runtime.
 */
#include "Game/Model/Creatures/Common/DropTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"

DropTableRow* DropTable::GetByIndex(int32_t index)
{
    // The row's position in the array is its key, so reordering rows changes which drop an index
    // means.
    return GameDataLookup::RowOrWarning(rows, index, "No drop ", corvane::ClassOf<DropId>());
}

// Lists the enum values by name, so a new DropId has to be added here as well as in the enum.
CORVANE_DEFINE_ENUM(DropId, GameAssembly, "", "DropId", corvane::kClassPublic, CORVANE_ENUM_VALUE(CommonChest),
                    CORVANE_ENUM_VALUE(RareChest), CORVANE_ENUM_VALUE(BossChest))
CORVANE_DEFINE_CLASS(DropTableRow, GameAssembly, "", "DropTableRow",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(groupKey, corvane::kFieldPublic), CORVANE_FIELD(tierWeights, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(DropTable, GameAssembly, "", "DropTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
