#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The stat bonuses, by row; heroes, bonus items, level bonuses and interface texts name them by row.
enum class StatBonusId : int32_t
{
    KeyedBonus = 0,
    TapDamage = 1,
    HeroDamage = 2,
    CriticalChance = 3,
    GoldFind = 4,
    UpgradeDiscount = 5,
};
CORVANE_DECLARE_ENUM(StatBonusId)

// One stat bonus: its key and stat, its value at level 1 and per further level, its two text
// keys, the modifier it may carry and its display values.
class StatBonusRow : public corvane::Object
{
    CORVANE_CLASS(StatBonusRow, corvane::Object)
    int32_t key = 0;
    int32_t statId = 0;
    float baseValue = 0.0f;
    float increment = 0.0f;
    corvane::String* firstTextKey = nullptr;
    corvane::String* secondTextKey = nullptr;
    bool hasModifier = false;
    int32_t modifierKind = 0;
    float displayScale = 0.0f;
    int32_t displayOrder = 0;

    // The base value plus the increment for every level past the first.
    float GetValueAt(int32_t level);
    // The base value when the bonus is of the stat, else 0.
    float GetValueForStat(int32_t stat);
};

class RowTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(RowTable, KestrumEngine::ScriptableObject)
    corvane::Array<StatBonusRow*>* rows = nullptr;

    // Row index, or null after the warning.
    StatBonusRow* GetRow(int32_t index);
};
