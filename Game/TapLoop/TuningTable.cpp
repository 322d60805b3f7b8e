/*
 * Gives access to tuning rows by index, each row offering a single value and a list. Both getters
 * go through one checked lookup, so a missing row raises instead of being read.
 */
#include "Game/TapLoop/TuningTable.h"

#include "Game/GameAssembly.h"
#include "Game/GameData/TableRowLookup.h"

namespace
{
TuningRow& RowAt(corvane::Array<TuningRow*>* rows, int32_t index)
{
    // The lookup checks the index, but the slot it finds may be empty, hence the second check.
    TuningRow* row = GameDataLookup::RowOrRaise(rows, index);
    if (row == nullptr)
        corvane::Raise(nullptr);
    return *row;
}
}

double TuningTable::GetValueAt(int32_t index)
{
    return RowAt(rows, index).value;
}

corvane::Array<double>* TuningTable::GetListAt(int32_t index)
{
    // Hands out the row's own array, not a copy, so a caller that writes to it changes the table.
    return RowAt(rows, index).values;
}

CORVANE_DEFINE_CLASS(TuningRow, GameAssembly, "", "TuningRow", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(values, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    TuningTable, GameAssembly, "", "TuningTable", corvane::kClassPublic, CORVANE_FIELD(rows, corvane::kFieldPublic),
    CORVANE_FIELD(criticalHitMultiplier, corvane::kFieldPublic), CORVANE_FIELD(stageHealthBase, corvane::kFieldPublic),
    CORVANE_FIELD(stageHealthGrowth, corvane::kFieldPublic), CORVANE_FIELD(bossStageThresholds, corvane::kFieldPublic),
    CORVANE_FIELD(levelCostFactors, corvane::kFieldPublic), CORVANE_FIELD(levelMilestones, corvane::kFieldPublic))
