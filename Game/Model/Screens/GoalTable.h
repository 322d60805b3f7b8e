#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// The goals, by row.
enum class GoalId : int32_t
{
    TapHundred = 0,
    HireThree = 1,
    ClearZone = 2,
    CollectGems = 3,
};
CORVANE_DECLARE_ENUM(GoalId)

// One goal: whether it belongs to the sequence, its order number there, its kind and target.
class GoalRow : public corvane::Object
{
    CORVANE_CLASS(GoalRow, corvane::Object)
    GoalId id = GoalId::TapHundred;
    bool inSequence = false;
    int32_t order = 0;
    int32_t kind = 0;
    double target = 0.0;
};

class GoalTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(GoalTable, KestrumEngine::ScriptableObject)
    using RowList = System::Collections::Generic::List<GoalRow*>;

    corvane::Array<GoalRow*>* rows = nullptr;

    // Row index, or null after the warning.
    GoalRow* GetByIndex(int32_t index);
    // A new list of the sequence's goals in ascending order number (equal numbers in row order).
    RowList* GetSequence();
    // A new list of the other goals, in row order.
    RowList* GetOthers();
};
