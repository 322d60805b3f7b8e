#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// One tuning value with its list of values by level.
class TuningRow : public corvane::Object
{
    CORVANE_CLASS(TuningRow, corvane::Object)
    double value = 0.0;
    corvane::Array<double>* values = nullptr;
};

// The game's tuning values: rows read by fixed number, then the settings and value lists that the
// progression, tap, stage and interface code read directly.
class TuningTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(TuningTable, KestrumEngine::ScriptableObject)
    corvane::Array<TuningRow*>* rows = nullptr;
    float criticalHitMultiplier = 0.0f;
    float stageHealthBase = 0.0f;
    float stageHealthGrowth = 0.0f;
    corvane::Array<int32_t>* bossStageThresholds = nullptr;
    corvane::Array<double>* levelCostFactors = nullptr;
    corvane::Array<int32_t>* levelMilestones = nullptr;

    // The value of row index; an index outside the rows raises the index exception.
    double GetValueAt(int32_t index);
    // The value list of row index; an index outside the rows raises the index exception.
    corvane::Array<double>* GetListAt(int32_t index);
};
