#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// A run of stages (a world): its own row index, its first stage, its number of stages and the
// localization key of its name.
class StageRange : public corvane::Object
{
    CORVANE_CLASS(StageRange, corvane::Object)
    int32_t index = 0;
    int32_t firstStage = 0;
    int32_t stageCount = 0;
    corvane::String* nameKey = nullptr;

    // The localized name; the empty text without a key.
    corvane::String* get_Name();

    // The last stage it covers: first + max(count - 1, 0).
    int32_t get_LastStage();
    bool Covers(int32_t stage);
};

// The stage ranges, in ascending order of their first stage.
class StageRangeTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(StageRangeTable, KestrumEngine::ScriptableObject)
    corvane::Array<StageRange*>* rows = nullptr;

    // Row index; an index outside the rows raises the index exception.
    StageRange* GetByIndex(int32_t index);
    // The last row whose first stage is at most the stage; row 0 when the first row starts later.
    StageRange* FindContaining(int32_t stage);
    // The row before the given one; null for index 0 or below.
    StageRange* GetPrevious(StageRange* range);
    StageRange* GetPreviousByIndex(int32_t index);
    // Whether the index is that of the last row.
    bool IsLast(int32_t index);
};
