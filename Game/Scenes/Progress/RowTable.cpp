/*
 * Computes stat bonus values from table rows and fetches the rows by index. GetRow hands out a
 * row, whose own methods then give its value for a level or for a stat. A StatBonusId is a row
 * index, so the order of the rows has to match the enum.
 */
#include "Game/Scenes/Progress/RowTable.h"

#include "Game/GameAssembly.h"
#include "Game/GameData/TableRowLookup.h"

#include <algorithm>

float StatBonusRow::GetValueAt(int32_t level)
{
    // Levels below 1 count as level 1: with base 2 and increment 0.5, level 4 gives 3.5 and level
    // 0 gives 2.
    return baseValue + increment * static_cast<float>(std::max(0, level - 1));
}

float StatBonusRow::GetValueForStat(int32_t stat)
{
    // The increment plays no part here, so a match gives the level 1 value.
    return statId == stat ? baseValue : 0.0f;
}

StatBonusRow* RowTable::GetRow(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, "No stat bonus ", corvane::ClassOf<StatBonusId>());
}

CORVANE_DEFINE_ENUM(StatBonusId, GameAssembly, "", "StatBonusId", corvane::kClassPublic, CORVANE_ENUM_VALUE(KeyedBonus),
                    CORVANE_ENUM_VALUE(TapDamage), CORVANE_ENUM_VALUE(HeroDamage), CORVANE_ENUM_VALUE(CriticalChance),
                    CORVANE_ENUM_VALUE(GoldFind), CORVANE_ENUM_VALUE(UpgradeDiscount))
CORVANE_DEFINE_CLASS(
    StatBonusRow, GameAssembly, "", "StatBonusRow", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(statId, corvane::kFieldPublic),
    CORVANE_FIELD(baseValue, corvane::kFieldPublic), CORVANE_FIELD(increment, corvane::kFieldPublic),
    CORVANE_FIELD(firstTextKey, corvane::kFieldPublic), CORVANE_FIELD(secondTextKey, corvane::kFieldPublic),
    CORVANE_FIELD(hasModifier, corvane::kFieldPublic), CORVANE_FIELD(modifierKind, corvane::kFieldPublic),
    CORVANE_FIELD(displayScale, corvane::kFieldPublic), CORVANE_FIELD(displayOrder, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(RowTable, GameAssembly, "", "RowTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
