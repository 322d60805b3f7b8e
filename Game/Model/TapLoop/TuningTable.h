#pragma once

#include "ScriptAPI/Objects/ScriptableObject.h"

// The names of the tuning rows the game reads; a name's number is its row.
enum class GameValueName : int32_t
{
    Row4 = 4,
    Row5 = 5,
    FirstBossCoins = 9,
    Row17 = 17,
    TapDamageGrowth = 36,
    ElapsedTimeCap = 44,
    Row45 = 45,
    Row50 = 50,
    QuestRefreshHours = 56,
    BoostCooldown = 58,
    FirstBoostCooldown = 59,
    RepeatedGrowthStartLevel = 60,
    DiminishingWeightFactor = 63,
};
CORVANE_DECLARE_ENUM(GameValueName)

// One tuning value with its name key, its list of values by level and an optional attached object.
class TuningRow : public corvane::Object
{
    CORVANE_CLASS(TuningRow, corvane::Object)
    corvane::String* nameKey = nullptr;
    double value = 0.0;
    corvane::Array<double>* values = nullptr;
    KestrumEngine::Object* attachedObject = nullptr;
};

// The game's value table: rows read by fixed number, then the growth factors and the settings that
// the progression, tap, stage and interface code read directly.
class TuningTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(TuningTable, KestrumEngine::ScriptableObject)
    corvane::Array<TuningRow*>* rows = nullptr;
    corvane::Array<double>* growthFactors = nullptr;
    float criticalHitMultiplier = 0.0f;
    float stageHealthBase = 0.0f;
    float stageHealthGrowth = 0.0f;
    corvane::Array<int32_t>* bossStageThresholds = nullptr;
    corvane::Array<double>* levelCostFactors = nullptr;
    corvane::Array<int32_t>* levelMilestones = nullptr;
    corvane::Array<int32_t>* stage1EnemyHealths = nullptr;
    int32_t stage1BossHealth = 0;
    int32_t stage1BossTime = 0;
    int32_t stage2BossHealth = 0;
    corvane::Array<int32_t>* stage2EnemyHealths = nullptr;
    float curveStartValue = 0.0f;
    float curveEndValue = 0.0f;
    int32_t curveStartLevel = 0;
    float curveExponent = 1.0f;
    double levelSearchFactor = 1.0;
    // The reward tiers: the least remaining-health ratio of each tier, best tier last, and the
    // secondary-currency amount each tier grants when it is first reached.
    corvane::Array<double>* tierRatios = nullptr;
    corvane::Array<int32_t>* tierRewards = nullptr;
    // The health of a tiered encounter after the first progress reset, per unit of its factor.
    double tieredEncounterHealth = 0.0;
    // How many times the stage enemy's health the player's damage must reach to sweep a stage.
    double autoAdvancePowerFactor = 1.0;
    // A stage warp is offered only across at least this many stages, and ends this many stages
    // short of the stage the roster could reach.
    int32_t warpMinimumSkip = 0;
    int32_t warpSkipMargin = 0;

    // The value of row index; an index outside the rows raises the index exception, a missing row
    // array or row the null-reference exception.
    double GetValueAt(int32_t index);
    // The value list and the attached object of row index, with the same exceptions.
    corvane::Array<double>* GetListAt(int32_t index);
    KestrumEngine::Object* GetRowObject(int32_t index);
    // The value of the row the name names; a name that is no member is one warning and 0.
    double GetValueByName(corvane::String* name);
    // The first growth factor; an empty list raises the index exception.
    double GetFirstGrowthFactor();
    // Each value as a float rounded to the nearest int32, halves to even; null for null.
    static corvane::Array<int32_t>* ToNearestInts(corvane::Array<double>* values);

    static constexpr char kUnknownNameBefore[] = "The game value ";
    static constexpr char kUnknownNameAfter[] = " is not a row of the value table; it reads as 0";
};
