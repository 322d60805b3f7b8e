/*
 * Maps a stage number to the range of stages it falls in and steps back to the range before by row
 * index. FindContaining relies on the rows being sorted by first stage, and GetPrevious on a
 * range's index matching its position in rows.
 */
#include "Game/Model/Scenes/Progress/StageRangeTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/String.h"

#include <algorithm>

// First stage 11 with 10 stages ends at 20; a count of 0 or less gives the first stage itself, so
// Covers still accepts that one stage.
int32_t StageRange::get_LastStage()
{
    return firstStage + std::max(stageCount - 1, 0);
}

corvane::String* StageRange::get_Name()
{
    if (nameKey == nullptr || nameKey->get_Length() == 0)
        return corvane::String::New("");
    return Localization::Get(nameKey);
}

bool StageRange::Covers(int32_t stage)
{
    return stage >= firstStage && stage <= get_LastStage();
}

StageRange* StageRangeTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrRaise(rows, index);
}

StageRange* StageRangeTable::FindContaining(int32_t stage)
{
    StageRange* found = GameDataLookup::RowOrRaise(rows, 0);
    for (int32_t i = 0; i < GameDataLookup::RowCount(rows); ++i)
    {
        StageRange* range = rows->UncheckedAt(static_cast<size_t>(i));
        // Sorted rows let the scan stop at the first later start: with starts 1, 11 and 21, stage
        // 15 gives the second row. The stage count is not checked, so a stage past the last range
        // gives the last row.
        if (range == nullptr || range->firstStage > stage)
            break;
        found = range;
    }
    return found;
}

StageRange* StageRangeTable::GetPrevious(StageRange* range)
{
    if (range == nullptr)
        corvane::Raise(nullptr);
    return GetPreviousByIndex(range->index);
}

StageRange* StageRangeTable::GetPreviousByIndex(int32_t index)
{
    return index <= 0 ? nullptr : GetByIndex(index - 1);
}

bool StageRangeTable::IsLast(int32_t index)
{
    return index == GameDataLookup::RowCount(rows) - 1;
}

CORVANE_DEFINE_CLASS(StageRange, GameAssembly, "", "StageRange", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(index, corvane::kFieldPublic), CORVANE_FIELD(firstStage, corvane::kFieldPublic),
                     CORVANE_FIELD(stageCount, corvane::kFieldPublic), CORVANE_FIELD(nameKey, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StageRangeTable, GameAssembly, "", "StageRangeTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))
