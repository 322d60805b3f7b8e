#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The groups of player stats; each has one row of the stat-factor table.
enum class StatGroup : int32_t
{
    Damage = 0,
    Gold = 1,
    Speed = 2,
    Luck = 3,
};
CORVANE_DECLARE_ENUM(StatGroup)

// The starting factor of one stat group.
class StatFactorRow : public corvane::Object
{
    CORVANE_CLASS(StatFactorRow, corvane::Object)
    StatGroup group = StatGroup::Damage;
    float startFactor = 0.0f;
};

class StatFactorTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(StatFactorTable, KestrumEngine::ScriptableObject)
    corvane::Array<StatFactorRow*>* rows = nullptr;

    // Row index, or null after the warning.
    StatFactorRow* GetByIndex(int32_t index);
};
