#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The boost items; an item's id is its row in the boost item table.
enum class BoostItemId : int32_t
{
    WhetStone = 0,
    WarHorn = 1,
    GoldenScale = 2,
};
CORVANE_DECLARE_ENUM(BoostItemId)

// One boost item: the effect row whose base value it adds per unit, the most units a player can
// own, and whether the units survive a progress reset.
class BoostItemDefinition : public corvane::Object
{
    CORVANE_CLASS(BoostItemDefinition, corvane::Object)
    int32_t effectIndex = 0;
    int32_t maxCount = 0;
    bool keptOnReset = false;
};

class BoostItemTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(BoostItemTable, KestrumEngine::ScriptableObject)
    corvane::Array<BoostItemDefinition*>* rows = nullptr;

    // Row index, or null after the warning.
    BoostItemDefinition* GetRow(int32_t index);
};
