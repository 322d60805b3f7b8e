/*
 * Looks up random-pick rows by index and draws one by weight. The two public picks differ only in
 * the test they give to PickAmong, which gathers the qualifying rows, draws a position and answers
 * with that row's id. The table is only read, so an earlier pick does not affect which rows
 * qualify.
 */
#include "Game/Creatures/Common/RandomPickTable.h"

#include "Game/GameAssembly.h"
#include "Game/GameData/TableRowLookup.h"
#include "Platform/Corvane/System/GenericList.h"

RandomPickRow* RandomPickTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, "No random pick ", corvane::ClassOf<RandomPickId>());
}

// The qualifying rows with their table weights (0 for a row the weight list does not reach), then
// one weighted pick among them.
template<class Qualifies>
int32_t RandomPickTable::PickAmong(Qualifies qualifies)
{
    using System::Collections::Generic::List;
    // The two lists grow together, so a position in one is the same row in the other.
    List<RandomPickRow*>* candidates = List<RandomPickRow*>::New();
    List<float>* candidateWeights = List<float>::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
    {
        RandomPickRow* row = rows->UncheckedAt(static_cast<size_t>(i));
        // The pick value only admits a row and does not affect its odds. Written as a negated
        // comparison, the test also turns away a NaN.
        if (row == nullptr || !(row->pickValue > 0.0f) || !qualifies(*row))
            continue;
        candidates->Add(row);
        // The weight is looked up by table row, not by candidate position. With weights 5 and 3
        // and a first row that does not qualify, rows 1 and 2 enter with 3 and 0.
        candidateWeights->Add(i < GameDataLookup::RowCount(weights) ? weights->UncheckedAt(static_cast<size_t>(i))
                                                                    : 0.0f);
    }
    // Answers before the draw, which needs at least one candidate; 0 is RandomPickId::None.
    if (candidates->get_Count() == 0)
        return 0;
    const int32_t position =
        GameDataLookup::PickWeightedPosition(candidateWeights->ToArray(), GameDataLookup::NextRandomValue());
    // The position counts candidates, so it must index this list and not rows.
    return candidates->get_Item(position)->id;
}

int32_t RandomPickTable::PickExcluding(IdSet* excluded)
{
    return PickAmong([excluded](RandomPickRow& row) { return excluded == nullptr || !excluded->Contains(row.id); });
}

int32_t RandomPickTable::PickWithFlag(bool flag)
{
    // False is a choice too: it picks among the rows whose flag is off, not among all rows.
    return PickAmong([flag](RandomPickRow& row) { return row.flag == flag; });
}

CORVANE_DEFINE_ENUM(RandomPickId, GameAssembly, "", "RandomPickId", corvane::kClassPublic, CORVANE_ENUM_VALUE(None),
                    CORVANE_ENUM_VALUE(CoinPouch), CORVANE_ENUM_VALUE(GemShard), CORVANE_ENUM_VALUE(PowerScroll),
                    CORVANE_ENUM_VALUE(HeroToken))
CORVANE_DEFINE_CLASS(RandomPickRow, GameAssembly, "", "RandomPickRow",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(id, corvane::kFieldPublic),
                     CORVANE_FIELD(group, corvane::kFieldPublic), CORVANE_FIELD(flag, corvane::kFieldPublic),
                     CORVANE_FIELD(amount, corvane::kFieldPublic), CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     CORVANE_FIELD(pickValue, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(displayFlags, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(RandomPickTable, GameAssembly, "", "RandomPickTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic), CORVANE_FIELD(weights, corvane::kFieldPublic))
