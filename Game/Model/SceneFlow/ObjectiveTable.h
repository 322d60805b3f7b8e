#pragma once

#include "Platform/Corvane/System/GenericDictionary.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

// The objectives; an objective's id is its row.
enum class ObjectiveId : int32_t
{
    FirstTap = 0,
    ReachStage10 = 1,
    HireHero = 2,
    DefeatBoss = 3,
};
CORVANE_DECLARE_ENUM(ObjectiveId)

// One objective: its id, order number, kind and grouping key.
class ObjectiveRow : public corvane::Object
{
    CORVANE_CLASS(ObjectiveRow, corvane::Object)
    ObjectiveId id = ObjectiveId::FirstTap;
    int32_t order = 0;
    int32_t kind = 0;
    int32_t groupKey = 0;
};

class ObjectiveTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(ObjectiveTable, KestrumEngine::ScriptableObject)
    using CountMap = System::Collections::Generic::Dictionary<int32_t, int32_t>;

    corvane::Array<ObjectiveRow*>* rows = nullptr;

    // Row index, or null after the warning.
    ObjectiveRow* GetByIndex(int32_t index);
    // The row of the objective the text names; null, without a warning, when it names none.
    ObjectiveRow* GetById(corvane::String* id);
    // A new map from every grouping key to the number of rows that carry it.
    CountMap* CountByKey();
};
