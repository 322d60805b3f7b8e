/*
 * Finds stat bonus rows by index or by name, and lets a row turn a level or a stat into a number.
 * Both lookups go through GameDataLookup with the same warning text and the StatBonusId class. A
 * miss comes back as null, so callers check the row before they ask it for a value. The
 * registrations at the end give the runtime the enum member names and the row's fields.
 */
#include "Game/Model/Scenes/Progress/RowTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"

#include <algorithm>

// Levels of 1 and below give the bare base value, because the number of steps is held at 0 or
// more. With a base of 2 and an increment of 0.5, level 4 gives 2 + 0.5 * 3 = 3.5.
float StatBonusRow::GetValueAt(int32_t level)
{
    return baseValue + increment * static_cast<float>(std::max(0, level - 1));
}

// The increment plays no part here. The 0 for another stat is neutral in a sum over several rows.
float StatBonusRow::GetValueForStat(int32_t stat)
{
    return statId == stat ? baseValue : 0.0f;
}

namespace
{
constexpr char kStatBonusTableText[] = "No stat bonus ";
}

StatBonusRow* RowTable::GetRow(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, kStatBonusTableText, corvane::ClassOf<StatBonusId>());
}

// The name leads to a row through the enum's values: "GoldFind" is 4 and so means rows[4]. The
// order of the rows and the values of StatBonusId must therefore change together.
StatBonusRow* RowTable::GetByName(corvane::String* name)
{
    return GameDataLookup::RowByNameOrWarning(rows, name, kStatBonusTableText, corvane::ClassOf<StatBonusId>());
}

// GetByName depends on these member names; after a renaming, data that spells the old name finds
// no row.
CORVANE_DEFINE_ENUM(StatBonusId, GameAssembly, "", "StatBonusId", corvane::kClassPublic, CORVANE_ENUM_VALUE(KeyedBonus),
                    CORVANE_ENUM_VALUE(TapDamage), CORVANE_ENUM_VALUE(HeroDamage), CORVANE_ENUM_VALUE(CriticalChance),
                    CORVANE_ENUM_VALUE(GoldFind), CORVANE_ENUM_VALUE(UpgradeDiscount))
CORVANE_DEFINE_ENUM(EffectTarget, GameAssembly, "", "EffectTarget", corvane::kClassPublic, CORVANE_ENUM_VALUE(Tap),
                    CORVANE_ENUM_VALUE(Hero), CORVANE_ENUM_VALUE(Encounter))
CORVANE_DEFINE_ENUM(EffectScope, GameAssembly, "", "EffectScope", corvane::kClassPublic, CORVANE_ENUM_VALUE(Self),
                    CORVANE_ENUM_VALUE(SameKind), CORVANE_ENUM_VALUE(AllHeroes))
CORVANE_DEFINE_ENUM(EffectTrigger, GameAssembly, "", "EffectTrigger", corvane::kClassPublic, CORVANE_ENUM_VALUE(Always),
                    CORVANE_ENUM_VALUE(OnTap), CORVANE_ENUM_VALUE(OnBoss))
CORVANE_DEFINE_CLASS(
    StatBonusRow, GameAssembly, "", "StatBonusRow", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(statId, corvane::kFieldPublic),
    CORVANE_FIELD(baseValue, corvane::kFieldPublic), CORVANE_FIELD(increment, corvane::kFieldPublic),
    CORVANE_FIELD(firstTextKey, corvane::kFieldPublic), CORVANE_FIELD(secondTextKey, corvane::kFieldPublic),
    CORVANE_FIELD(hasModifier, corvane::kFieldPublic), CORVANE_FIELD(modifierKind, corvane::kFieldPublic),
    CORVANE_FIELD(displayScale, corvane::kFieldPublic), CORVANE_FIELD(displayOrder, corvane::kFieldPublic),
    CORVANE_FIELD(effectKind, corvane::kFieldPublic), CORVANE_FIELD(growth, corvane::kFieldPublic),
    CORVANE_FIELD(secondaryValue, corvane::kFieldPublic), CORVANE_FIELD(valueTemplateKey, corvane::kFieldPublic),
    CORVANE_FIELD(nameKey, corvane::kFieldPublic), CORVANE_FIELD(extraKey, corvane::kFieldPublic),
    CORVANE_FIELD(durationSeconds, corvane::kFieldPublic),
    CORVANE_FIELD(durationScalesWithLevel, corvane::kFieldPublic), CORVANE_FIELD(count, corvane::kFieldPublic),
    CORVANE_FIELD(precisePercent, corvane::kFieldPublic), CORVANE_FIELD(durationScalesWithStat, corvane::kFieldPublic),
    CORVANE_FIELD(hasColor, corvane::kFieldPublic), CORVANE_FIELD(color, corvane::kFieldPublic), CORVANE_METHOD(IsKind),
    CORVANE_METHOD(get_IsKind5), CORVANE_METHOD(GetColor), CORVANE_METHOD(GetValueAt), CORVANE_METHOD(CompoundValue),
    CORVANE_METHOD(DurationAt), CORVANE_METHOD(Describe), CORVANE_METHOD(FormatValue), CORVANE_METHOD(ParseA),
    CORVANE_METHOD(ParseB))
CORVANE_DEFINE_CLASS(RowTable, GameAssembly, "", "RowTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_METHOD(GetRow), CORVANE_METHOD(GetByName))
