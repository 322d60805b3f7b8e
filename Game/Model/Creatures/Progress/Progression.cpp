/*
 * Derives the game's balance numbers from the tuning tables, the configuration and the player's
 * stats. Most of them rest on the level value: boss values multiply it, and coin rewards take a
 * tenth of a health, rounded up. Grants, starting coins and the tap strength class build on these
 * in turn. The level values are kept in a static table that the first GetLevelValue call fills, so
 * the game data has to be in place by then; the other inputs are looked up at each call.
 */
#include "Game/Model/Creatures/Progress/Progression.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Rewards/CoinGrant.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Math/Mathf.h"

#include <algorithm>
#include <cmath>

using corvane::Required;
using System::Math;

namespace
{
TuningTable& Values()
{
    return Required(Required(GameData::get_Instance()).tuningTable);
}

int32_t StageCount()
{
    return Required(Required(GameData::get_Instance()).stageTable).get_Count();
}

double Stat(PlayerProgress* progress, int32_t id)
{
    return Required(Required(progress).get_Stats()).GetStat(id);
}

double Stat(int32_t id)
{
    return Stat(Game::get_Progress(), id);
}

// The element at the index clamped to the list; an empty list has no valid index and raises.
double ClampedHealth(corvane::Array<int32_t>* healths, int32_t index)
{
    // An empty list makes last -1, so the clamped index is -1 as well and the lookup raises.
    const int32_t last = Required(healths).get_Length() - 1;
    return GameDataLookup::RowOrRaise(healths, std::min(std::max(index, 0), last));
}
}

// The table holds entries 0 to the stage count: with 100 stages, level 150 reads entry 100 and
// level -3 reads entry 0. Once built it stays, so a later change of the growth factor or the stage
// count does not reach it here.
double Progression::GetLevelValue(int32_t level)
{
    if (levelValues == nullptr)
    {
        const int32_t count = StageCount();
        // Widened before the addition, so that the extra entry cannot overflow a 32-bit count.
        levelValues = corvane::Array<double>::New(static_cast<int64_t>(count) + 1);
        for (int32_t i = 0; i <= count; ++i)
            levelValues->UncheckedAt(static_cast<size_t>(i)) = ComputeLevelValue(i);
    }
    const int32_t last = levelValues->get_Length() - 1;
    return levelValues->UncheckedAt(static_cast<size_t>(std::min(std::max(level, 0), last)));
}

double Progression::ComputeLevelValue(int32_t n)
{
    // A tuned factor below 1.25 is lifted to it.
    const double growth = std::max(Values().GetFirstGrowthFactor(), 1.25);
    return Math::Ceiling(10.0 * (n - 1) + 10.0 * Math::Pow(growth, n - 1.0));
}

// Level 10 still multiplies by 10, level 11 is the first to multiply by 12.
double Progression::GetBossValue(int32_t level)
{
    return (level > 10 ? 12.0 : 10.0) * GetLevelValue(level);
}

// The index picks among the fixed healths of normal enemies in stages 1 and 2; bosses and later
// stages ignore it.
double Progression::GetEnemyHealth(int32_t stage, int32_t index, bool isBoss)
{
    TuningTable& values = Values();
    if (stage == 1)
        return isBoss ? values.stage1BossHealth : ClampedHealth(values.stage1EnemyHealths, index);
    if (stage == 2)
        return isBoss ? values.stage2BossHealth : ClampedHealth(values.stage2EnemyHealths, index);
    return isBoss ? GetBossValue(stage) : GetLevelValue(stage);
}

double Progression::CoinsForHealth(double x)
{
    return Math::Ceiling(x / 10.0);
}

// The order of the checks matters: a group other than 0 pays nothing even for its first boss, and
// the first boss pays its fixed coins whatever health is passed. Without a health the level or
// boss value stands in, also for stages 1 and 2, whose fixed healths are not read here. At growth
// 1.25 a normal enemy of stage 2 then pays 23 / 10, rounded up to 3.
double Progression::GetCoinReward(StageRef* stage, bool isBoss, OptionalDouble health)
{
    if (corvane::Required(stage).group != 0)
        return 0.0;
    if (stage->number == 1 && isBoss)
        return Values().GetValueAt(kFirstBossCoinsRow);
    const double x =
        health.hasValue ? health.value : (isBoss ? GetBossValue(stage->number) : GetLevelValue(stage->number));
    return CoinsForHealth(x);
}

double Progression::GetCoinRewardAtStage(int32_t stageNumber, bool isBoss, OptionalDouble health)
{
    return GetCoinReward(StageRef::New(stageNumber), isBoss, health);
}

double Progression::GetBaseBossTime(int32_t stage)
{
    if (stage == 1)
        return Values().stage1BossTime;
    return Required(Required(GameConfig::get_Instance()).gameplaySettings).bossTime;
}

// Pays for nine normal enemies and one boss of the start stage, times a factor in which stat 37
// counts squared and stat 34 linearly. Starting at stage 2 with growth 1.25 and both stats at 0
// gives (9 * 3 + 23) * 4.333 = 216.65; the result is not rounded.
double Progression::GetStartingCoins()
{
    // The stage a reset starts at: one past the stages stat 35 skips.
    StageRef* start = StageRef::New(1 + corvane::ConvertToInt32(Stat(35)));
    if (start->number < 2)
        return 0.0;
    const OptionalDouble none{0.0, false};
    const double normal = GetCoinReward(start, false, none);
    const double boss = GetCoinReward(start, true, none);
    const double a = Stat(37);
    const double b = Stat(34);
    return (9.0 * normal + boss) * (a * a * 0.105 + 4.333 + b * 0.236);
}

double Progression::GrowOnce(double x)
{
    return Math::Ceiling(Math::Pow(x, 1.005) + 20.0);
}

// A count of 0 gives the base 90 and a count of 1 gives 113, each times stat 39. The stat is
// applied after the loop, so it does not compound with the growth.
double Progression::GetRepeatedGrowth(int32_t count)
{
    if (count < 0)
        return 0.0;
    double x = 90.0;
    for (int32_t i = 0; i < count; ++i)
        x = GrowOnce(x);
    return x * Stat(39);
}

int32_t Progression::GetRepeatedGrowthStart()
{
    return KestrumEngine::Mathf::RoundToInt(static_cast<float>(Values().GetValueAt(kRepeatedGrowthStartRow)));
}

double Progression::GetRepeatedGrowthForLevel(int32_t level)
{
    return GetRepeatedGrowth(level - GetRepeatedGrowthStart());
}

// Grows the already multiplied value once more. With stat 39 at 1 the start level gives 113 - 90 =
// 23; below the start level the base is 0 and the step is 20.
double Progression::GetRepeatedGrowthStep(int32_t level)
{
    const double base = GetRepeatedGrowthForLevel(level);
    return GrowOnce(base) - base;
}

double Progression::GetGrantCoinAmount(CoinGrant* w, PlayerProgress* p)
{
    if (w == nullptr || w->record == nullptr)
        return 0.0;
    double amount = w->record->fixedAmount;
    // With a positive divisor and a valid stage the computed amount replaces the fixed one. Stage
    // 24 with divisor 10 pays like stage 2; stage 3 rounds to 0 and is lifted to 1.
    if (w->record->stageDivisor > 0 && w->stageNumber >= 1)
    {
        const float stageShare = static_cast<float>(w->stageNumber) / static_cast<float>(w->record->stageDivisor);
        const int32_t stage = std::max(1, KestrumEngine::Mathf::RoundToInt(stageShare));
        const double multiplier = std::max(static_cast<double>(w->multiplier), 1.0);
        // Passed on explicitly so that stages 1 and 2 pay by their first fixed health rather than
        // by the level value.
        const double health = GetEnemyHealth(stage, 0, false);
        const double coins = GetCoinRewardAtStage(stage, false, OptionalDouble{health, true});
        amount = NumberFormat::TruncateToDisplayPrecision(multiplier * coins);
    }
    const double unit = p != nullptr ? Required(Required(p->get_Wallet()).get_Coins()).get_Unit() : 1.0;
    // An amount of 0 or less stays as it is and is not raised to the unit.
    return amount > 0.0 ? std::max(amount, unit) : amount;
}

// The loop stops at the first level that is not below the amount, and the answer is the one before
// it, which can be fromLevel - 1. With factor 1 and values 10, 23 and 36, an amount of 30 from
// level 1 stops at 3 and answers 2. The answer never exceeds the stage count less one.
int32_t Progression::FindLevelForAmount(int32_t fromLevel, double amount)
{
    const double factor = Values().levelSearchFactor;
    const int32_t count = StageCount();
    int32_t level = fromLevel;
    while (level < count && factor * GetLevelValue(level) < amount)
        ++level;
    return std::min(level - 1, count - 1);
}

double Progression::TenthRoundedUp(double x)
{
    return std::ceil(x / 10.0);
}

// The bounds are strict: a ratio of exactly 0.1 falls in class 1. A ratio that is not a number
// fails each comparison and ends in class 4.
uint8_t Progression::TapStrengthClassOf(double ratio)
{
    if (ratio > 0.1)
        return 0;
    if (ratio > 0.01)
        return 1;
    if (ratio > 0.003)
        return 2;
    if (ratio > 0.00001)
        return 3;
    return 4;
}

uint8_t Progression::GetTapStrengthClass()
{
    PlayerProgress* progress = Game::get_Progress();
    const double tap = progress->get_TapModel()->get_TapUpgrade()->get_Damage();
    return TapStrengthClassOf(tap / GetLevelValue(progress->get_StageProgress()->GetCurrent()->number));
}

double Progression::GetElapsedTimeCap(PlayerProgress* p)
{
    PlayerProgress* progress = p != nullptr ? p : Game::get_Progress();
    // The row and the stat share the number 44 but index different sources: the tuning table and
    // the stats of the chosen progress.
    return Values().GetValueAt(kElapsedTimeCapRow) + Stat(progress, 44);
}

// Levels are held to 0 to 100, and those below the start level give 0. From there the value runs
// from the start value to the end value, bent by the exponent: with start level 20, level 60 lies
// 40 / 80 = 0.5 of the way.
float Progression::GetCurveValue(int32_t level)
{
    TuningTable& values = Values();
    const auto clamped = static_cast<float>(std::min(std::max(level, 0), 100));
    const auto start = static_cast<float>(values.curveStartLevel);
    if (clamped < start)
        return 0.0f;
    const float along = (clamped - start) / (100.0f - start);
    return values.curveStartValue + (values.curveEndValue - values.curveStartValue) * powf(along, values.curveExponent);
}

CORVANE_DEFINE_VALUE_TYPE(OptionalDouble, 16, GameAssembly, "", "OptionalDouble", corvane::kClassPublic,
                          CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(hasValue, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(Progression, GameAssembly, "", "Progression", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(levelValues, corvane::kFieldPrivate), CORVANE_METHOD(GetLevelValue),
                     CORVANE_METHOD(GetBossValue), CORVANE_METHOD(GetEnemyHealth), CORVANE_METHOD(GetCoinReward),
                     CORVANE_METHOD(GetStartingCoins), CORVANE_METHOD(GetRepeatedGrowth),
                     CORVANE_METHOD(FindLevelForAmount), CORVANE_METHOD(GetCurveValue), CORVANE_METHOD(TenthRoundedUp))
