/*
 * Fetches a level bonus by its row index and registers the level bonus types with the script
 * runtime.
 */
#include "Game/Model/SceneFlow/LevelBonusTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"

LevelBonusRow* LevelBonusTable::GetByIndex(int32_t index)
{
    // A bad index gives null, so callers must test the result.
    return GameDataLookup::RowOrWarning(rows, index, "No level bonus ", corvane::ClassOf<LevelBonusId>());
}

// The enum's numbers serve as row indices, so the table's rows must keep the same order.
CORVANE_DEFINE_ENUM(LevelBonusId, GameAssembly, "", "LevelBonusId", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(VeteranDamage), CORVANE_ENUM_VALUE(VeteranGold))
CORVANE_DEFINE_CLASS(LevelBonusRow, GameAssembly, "", "LevelBonusRow",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(bonusRow, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(LevelBonusTable, GameAssembly, "", "LevelBonusTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
