/*
 * Works out the tap's price and damage from the game data and moves its level and tier on. Buy
 * either spends coins and calls LevelUp, or takes free levels through ApplyFreeLevels; both raise
 * the static events once level and tier are final. Tier is the shared link: it picks the next
 * promotion level and sets how many promotion factors GetDamageAt multiplies in. UpdateDamage then
 * applies the player's stats to that damage and stores the result.
 */
#include "Game/Model/Screens/TapUpgrade.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

#include <algorithm>
#include <cmath>

namespace
{
GameData& TapData()
{
    return corvane::Required(GameData::get_Instance());
}

// The tap upgrade's hero row; null (after the table's warning) when the table lacks it.
HeroRow* TapRow()
{
    return corvane::Required(TapData().heroTable).GetByIndex(HeroTable::kTapUpgradeRow);
}

// The bonus rows of the promotion steps, in step order; null without the hero row.
corvane::Array<int32_t>* PromotionSteps()
{
    HeroRow* row = TapRow();
    return row != nullptr ? row->bonuses : nullptr;
}

// 1 + the promotion amount of step i; 1 for a step whose bonus row is missing (the table warns).
double StepFactor(int32_t i)
{
    // The step is read without a bounds check, so callers must pass an index inside
    // PromotionSteps; both callers limit it first.
    StatBonusRow* bonus =
        corvane::Required(TapData().rowTable).GetRow(PromotionSteps()->UncheckedAt(static_cast<size_t>(i)));
    return bonus != nullptr ? 1.0 + static_cast<double>(bonus->GetValueForStat(TapUpgrade::kPromotionStat)) : 1.0;
}

Currency& Coins()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(corvane::Required(progress.get_Wallet()).get_Coins());
}

void RaiseAction(System::Action* event)
{
    if (event != nullptr)
        event->Invoke();
}

void RaiseLevels(int32_t levels)
{
    if (TapUpgrade::LevelsGained != nullptr)
        TapUpgrade::LevelsGained->Invoke(levels);
}

// A tap's damage at a level with the player's tap damage stats, as a tap deals it.
double WithTapStats(double levelDamage, PlayerStats& values)
{
    return levelDamage * static_cast<double>(values.GetStat(TapUpgrade::kDamageStat)) *
           static_cast<double>(values.GetStat(TapUpgrade::kAllDamageStat));
}
}

void TapLevelsGained::Invoke(int32_t levels)
{
    // The number is passed by its address, which stays valid for the length of the call.
    void* arguments[] = {&levels};
    MulticastDelegate::Invoke(arguments);
}

TapUpgrade* TapUpgrade::New()
{
    auto* upgrade = static_cast<TapUpgrade*>(corvane::NewObject(corvane::ClassOf<TapUpgrade>()));
    upgrade->level = 1;
    upgrade->tier = 0;
    upgrade->LoadDefinition();
    return upgrade;
}

void TapUpgrade::LoadDefinition()
{
    // Instance and table are tested first because TapRow requires both; missing data then ends in
    // the logged error below.
    HeroRow* row = GameData::get_Instance() != nullptr && TapData().heroTable != nullptr ? TapRow() : nullptr;
    if (row == nullptr)
    {
        GameLog::Error(corvane::String::New(kNoDefinitionMessage));
        return;
    }
    baseCost = row->baseCost;
    costGrowth = static_cast<double>(row->costGrowth);
    baseDamage = row->baseDamage;
}

corvane::Array<int32_t>* TapUpgrade::get_Thresholds()
{
    // The array is static, so all TapUpgrade objects share it, and a tuning table put in place
    // later is not read.
    if (thresholds == nullptr)
        thresholds = corvane::Required(TapData().tuningTable).levelMilestones;
    return thresholds;
}

int32_t TapUpgrade::GetThreshold(int32_t k)
{
    if (k < 1)
        return 0;
    corvane::Array<int32_t>* levels = get_Thresholds();
    const int32_t count = GameDataLookup::RowCount(levels);
    // k counts from 1. With five levels, k = 1 reads row 0 and k = 9 is cut to 5 and reads row 4.
    return GameDataLookup::RowOrRaise(levels, std::min(k, count) - 1);
}

int32_t TapUpgrade::get_NextThreshold()
{
    corvane::Array<int32_t>* levels = get_Thresholds();
    // The tier doubles as the index of the next promotion level: tier 0 waits for the first one.
    // The range test must come before the unchecked read.
    return tier >= 0 && tier < GameDataLookup::RowCount(levels) ? levels->UncheckedAt(static_cast<size_t>(tier)) : 0;
}

double TapUpgrade::GetPromotionStepMultiplier(int32_t k)
{
    // Widened to 64 bits so that adding 1 to the largest k cannot overflow.
    const int64_t step = static_cast<int64_t>(k) + 1;
    return step >= 0 && step < GameDataLookup::RowCount(PromotionSteps()) ? StepFactor(static_cast<int32_t>(step))
                                                                          : 1.0;
}

double TapUpgrade::GetPromotionMultiplier(int32_t t)
{
    if (t < 0)
        return 1.0;
    // Steps past the data's end add nothing: the data keeps one more step than promotion levels.
    const int32_t last = std::min(t, GameDataLookup::RowCount(PromotionSteps()) - 1);
    double multiplier = 1.0;
    // Step 0 counts at tier 0 already; t = 2 multiplies steps 0, 1 and 2. If last is -1 the loop
    // does not run and the result is 1.
    for (int32_t i = 0; i <= last; ++i)
        multiplier *= StepFactor(i);
    return multiplier;
}

double TapUpgrade::GetDamageAt(int32_t atLevel)
{
    if (atLevel <= 0)
        return 0.0;
    const double growth = corvane::Required(TapData().tuningTable).GetValueAt(kDamageGrowthValue);
    // Rounded up once, after the whole product: base 5, growth 1.1 and multiplier 1 at level 3
    // give 6.05, so 7. The tier is the current one whatever the level asked for, so
    // get_LastLevelGain compares two levels under the same promotions.
    return std::ceil(GetPromotionMultiplier(tier) * baseDamage * std::pow(growth, atLevel - 1));
}

double TapUpgrade::GetCost(int32_t atLevel)
{
    // The lower bound of 1 keeps the price from falling under baseCost: growth 1.5 at level 0
    // would give a factor of about 0.67. At level 3 the factor is 2.25.
    const double raw = baseCost * std::max(1.0, std::pow(costGrowth, atLevel - 1));
    return Coins().RoundToCoins(raw);
}

int32_t TapUpgrade::CountFreeLevels(int32_t atLevel)
{
    // A price that never outgrows the coin unit (no growth, or no price at all) would make every
    // level free: the count stops at a bound instead of running on for ever.
    int32_t free = 0;
    // Counts the unbroken run of free steps: prices 0, 0, 5 give 2, even if a later price were 0
    // again.
    while (free < kFreeLevelScanLimit && GetCost(atLevel + free) <= 0.0)
        ++free;
    return free;
}

bool TapUpgrade::Buy()
{
    const double cost = GetCost();
    if (cost == 0.0)
    {
        ApplyFreeLevels();
        return true;
    }
    // Payment comes first, so a refused one leaves level and tier as they were.
    if (!Coins().TrySpend(cost))
        return false;
    LevelUp();
    corvane::Required(corvane::Required(Game::get_Progress()).get_TapModel()).Save();
    return true;
}

void TapUpgrade::ApplyFreeLevels()
{
    const int32_t free = CountFreeLevels(level);
    const int32_t next = get_NextThreshold();
    const int32_t room = next - level;
    // At level 8 with the next promotion at 10, room is 2: five free levels give 2 and a
    // promotion, one gives 1 and none. The inner max keeps the upper bound at 0 or more, as
    // std::clamp needs bounds in order. With no promotion left, all free levels are taken.
    const int32_t gained = next != 0 ? std::clamp(free, 0, std::max(room, 0)) : free;
    level += gained;
    // Needs room from before the level changed. A level already at the threshold has room 0 and is
    // promoted with 0 gained.
    const bool promoted = next != 0 && gained == room;
    if (promoted)
        ++tier;
    RaiseLevels(gained);
    if (promoted)
        RaiseAction(Promoted);
}

void TapUpgrade::LevelUp()
{
    ++level;
    // The threshold is read with the old tier, so the comparison must come before the tier moves
    // on. Once no promotion is left it is 0, which a level counted up from 1 does not meet.
    if (level == get_NextThreshold())
    {
        ++tier;
        RaiseAction(Promoted);
    }
    // Raised after Promoted here, while ApplyFreeLevels raises it before.
    RaiseLevels(1);
}

double TapUpgrade::GetStatDamageAt(int32_t atLevel, PlayerStats* stats)
{
    return WithTapStats(GetDamageAt(atLevel), corvane::Required(stats));
}

void TapUpgrade::UpdateDamage(PlayerStats* stats, float seconds)
{
    PlayerStats& values = corvane::Required(stats);
    const double levelDamage = GetDamageAt(level);
    const double old = damage;
    damage = WithTapStats(levelDamage, values);
    baseStatDamage = levelDamage * static_cast<double>(values.GetBaseValue(kDamageStat)) *
                     static_cast<double>(values.GetBaseValue(kAllDamageStat));
    // A rate of 100 loses 2 in a frame of 0.02 seconds and stands at 98.
    tapDamageRate -= tapDamageRate * static_cast<double>(seconds);
    // Raised at each update that leaves the damage about equal, not once when it settles.
    if (NumberFormat::ApproximatelyEqual(old, damage))
        RaiseAction(DamageSteady);
}

CORVANE_DEFINE_CLASS(TapLevelsGained, GameAssembly, "", "TapLevelsGained",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(
    TapUpgrade, GameAssembly, "", "TapUpgrade", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(level, corvane::kFieldPublic), CORVANE_FIELD(tier, corvane::kFieldPublic),
    CORVANE_FIELD(baseCost, corvane::kFieldPrivate), CORVANE_FIELD(costGrowth, corvane::kFieldPrivate),
    CORVANE_FIELD(baseDamage, corvane::kFieldPrivate), CORVANE_FIELD(damage, corvane::kFieldPrivate),
    CORVANE_FIELD(baseStatDamage, corvane::kFieldPrivate), CORVANE_FIELD(tapDamageRate, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(thresholds, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(LevelsGained, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Promoted, corvane::kFieldPublic), CORVANE_STATIC_FIELD(DamageSteady, corvane::kFieldPublic),
    CORVANE_METHOD(get_Damage), CORVANE_METHOD(AddTapDamage), CORVANE_METHOD(Buy), CORVANE_METHOD(GetDamageAt),
    CORVANE_METHOD(GetStatDamageAt), CORVANE_METHOD(CountFreeLevels), CORVANE_METHOD(get_NextThreshold))
