/*
 * Splits the goals by their inSequence flag and sorts those in the sequence by order number. Both
 * lists are built anew on each call, so callers may change them without touching the table's rows.
 */
#include "Game/Model/Screens/GoalTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"

namespace
{
GoalTable::RowList* GoalsWhere(corvane::Array<GoalRow*>* rows, bool inSequence)
{
    GoalTable::RowList* found = GoalTable::RowList::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
    {
        GoalRow* row = rows->UncheckedAt(static_cast<size_t>(i));
        // Empty row entries are skipped, so positions in the list need not match row indexes and
        // must not be used with GetByIndex.
        if (row != nullptr && row->inSequence == inSequence)
            found->Add(row);
    }
    return found;
}
}

GoalRow* GoalTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, "No goal ", corvane::ClassOf<GoalId>());
}

GoalTable::RowList* GoalTable::GetSequence()
{
    RowList* sequence = GoalsWhere(rows, true);
    // Insertion sort keeps goals of one order number in row order.
    for (int32_t i = 1; i < sequence->get_Count(); ++i)
    {
        GoalRow* goal = sequence->get_Item(i);
        int32_t j = i;
        // Larger orders move up one place until the goal fits. Orders 3, 1, 2, 1 become 1, 1, 2,
        // 3; the strict comparison stops at an equal order, so the earlier row stays ahead.
        for (; j > 0 && sequence->get_Item(j - 1)->order > goal->order; --j)
            sequence->set_Item(j, sequence->get_Item(j - 1));
        sequence->set_Item(j, goal);
    }
    return sequence;
}

GoalTable::RowList* GoalTable::GetOthers()
{
    return GoalsWhere(rows, false);
}

CORVANE_DEFINE_ENUM(GoalId, GameAssembly, "", "GoalId", corvane::kClassPublic, CORVANE_ENUM_VALUE(TapHundred),
                    CORVANE_ENUM_VALUE(HireThree), CORVANE_ENUM_VALUE(ClearZone), CORVANE_ENUM_VALUE(CollectGems))
CORVANE_DEFINE_CLASS(GoalRow, GameAssembly, "", "GoalRow", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(id, corvane::kFieldPublic), CORVANE_FIELD(inSequence, corvane::kFieldPublic),
                     CORVANE_FIELD(order, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(target, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(GoalTable, GameAssembly, "", "GoalTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
