/*
 * Finds the definition of an upgrade item by its row in the table's array, and registers the id
 * enum, the definition and the table with their fields in the class system.
 */
#include "Game/Model/TapLoop/UpgradeItemTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"

UpgradeItemDefinition* UpgradeItemTable::GetByIndex(int32_t index)
{
    // An item's id doubles as the index, so HeavyArmor reads row 1; reordering the rows without
    // the enum would hand out another item's definition.
    return GameDataLookup::RowOrWarning(rows, index, "No upgrade item ", corvane::ClassOf<UpgradeItemId>());
}

CORVANE_DEFINE_ENUM(UpgradeItemId, GameAssembly, "", "UpgradeItemId", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(SharpBlade), CORVANE_ENUM_VALUE(HeavyArmor), CORVANE_ENUM_VALUE(QuickHands))
CORVANE_DEFINE_CLASS(UpgradeItemDefinition, GameAssembly, "", "UpgradeItemDefinition",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic), CORVANE_FIELD(price, corvane::kFieldPublic),
                     CORVANE_FIELD(maximumLevel, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(UpgradeItemTable, GameAssembly, "", "UpgradeItemTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
