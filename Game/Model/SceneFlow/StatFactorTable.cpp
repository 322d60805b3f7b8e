/*
 * Fetches the starting factor of a stat group by row position, and describes the enum, the row and
 * the table to the runtime.
 */
#include "Game/Model/SceneFlow/StatFactorTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"

StatFactorRow* StatFactorTable::GetByIndex(int32_t index)
{
    // The row's own group field is not compared, so the rows have to stand in StatGroup order:
    // index 2 must hold the Speed row.
    return GameDataLookup::RowOrWarning(rows, index, "No stat factor ", corvane::ClassOf<StatGroup>());
}

CORVANE_DEFINE_ENUM(StatGroup, GameAssembly, "", "StatGroup", corvane::kClassPublic, CORVANE_ENUM_VALUE(Damage),
                    CORVANE_ENUM_VALUE(Gold), CORVANE_ENUM_VALUE(Speed), CORVANE_ENUM_VALUE(Luck))
CORVANE_DEFINE_CLASS(StatFactorRow, GameAssembly, "", "StatFactorRow",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(group, corvane::kFieldPublic),
                     CORVANE_FIELD(startFactor, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StatFactorTable, GameAssembly, "", "StatFactorTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
