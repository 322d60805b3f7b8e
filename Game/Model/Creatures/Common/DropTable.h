#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The drops, in the order of their rows.
enum class DropId : int32_t
{
    CommonChest = 0,
    RareChest = 1,
    BossChest = 2,
};
CORVANE_DECLARE_ENUM(DropId)

// One drop: the group of its entries and the weight of each tier.
class DropTableRow : public corvane::Object
{
    CORVANE_CLASS(DropTableRow, corvane::Object)
    int32_t groupKey = 0;
    corvane::Array<float>* tierWeights = nullptr;
};

class DropTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(DropTable, KestrumEngine::ScriptableObject)
    corvane::Array<DropTableRow*>* rows = nullptr;

    // Row index, or null after the warning.
    DropTableRow* GetByIndex(int32_t index);
};
