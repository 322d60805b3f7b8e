#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class CoinGrant;
class StageRef;
class PlayerProgress;
namespace corvane
{
template<class T>
class Array;
}

// A double that may be absent: the value and its has-value flag.
struct OptionalDouble
{
    CORVANE_VALUE_TYPE(OptionalDouble)
    double value;
    bool hasValue;
};

// The numbers of a stage: the level value (a normal enemy's health, what the game is balanced on),
// the boss value, coin rewards, boss time, the starting coins after a reset, the slowly growing
// series of repeated purchases and the derived answers. Inputs are read afresh at each call from
// the game data's value and stage tables, the configuration and the running game's stats.
class Progression : public corvane::Object
{
    CORVANE_CLASS(Progression, corvane::Object)

    // The level value, the level clamped to the table built on first use.
    static double GetLevelValue(int32_t level);
    static double ComputeLevelValue(int32_t n);
    static double GetBossValue(int32_t level);
    // Stages 1 and 2 read their fixed healths (an empty list raises the index exception).
    static double GetEnemyHealth(int32_t stage, int32_t index, bool isBoss);
    static double CoinsForHealth(double x);
    // Side tracks pay nothing; the first boss pays the value table's first boss coins.
    static double GetCoinReward(StageRef* stage, bool isBoss, OptionalDouble health);
    static double GetCoinRewardAtStage(int32_t stageNumber, bool isBoss, OptionalDouble health);
    static double GetBaseBossTime(int32_t stage);
    static double GetStartingCoins();
    static double GrowOnce(double x);
    static double GetRepeatedGrowth(int32_t count);
    // The level the repeated growth starts at: the rounded value of its tuning row.
    static int32_t GetRepeatedGrowthStart();
    static double GetRepeatedGrowthForLevel(int32_t level);
    static double GetRepeatedGrowthStep(int32_t level);
    // The coins a grant pays, never less than one coin of the unit tier of p's coins (1 without p).
    static double GetGrantCoinAmount(CoinGrant* w, PlayerProgress* p);
    // The last level from fromLevel on whose value, times the search factor, is below the amount.
    static int32_t FindLevelForAmount(int32_t fromLevel, double amount);
    // The strength class of a tap worth `ratio` of the stage's level value: 0 (strong) to 4.
    static uint8_t TapStrengthClassOf(double ratio);
    // The strength class of the running game's tap damage against the current stage's level value.
    static uint8_t GetTapStrengthClass();
    // p null means the running game's progress.
    static double GetElapsedTimeCap(PlayerProgress* p);
    static float GetCurveValue(int32_t level);
    // ceil(x / 10).
    static double TenthRoundedUp(double x);

    static constexpr int32_t kFirstBossCoinsRow = 9;
    static constexpr int32_t kElapsedTimeCapRow = 44;
    static constexpr int32_t kRepeatedGrowthStartRow = 60;

    static inline corvane::Array<double>* levelValues = nullptr;
};
