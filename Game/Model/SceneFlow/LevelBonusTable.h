#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The level bonuses, by row.
enum class LevelBonusId : int32_t
{
    VeteranDamage = 0,
    VeteranGold = 1,
};
CORVANE_DECLARE_ENUM(LevelBonusId)

// One level bonus: the stat-bonus row it scales.
class LevelBonusRow : public corvane::Object
{
    CORVANE_CLASS(LevelBonusRow, corvane::Object)
    int32_t bonusRow = 0;
};

class LevelBonusTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(LevelBonusTable, KestrumEngine::ScriptableObject)
    corvane::Array<LevelBonusRow*>* rows = nullptr;

    // Row index, or null after the warning.
    LevelBonusRow* GetByIndex(int32_t index);
};
