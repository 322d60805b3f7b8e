#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class PlayerStats;
namespace System
{
class Action;
}

// Takes (the number of levels just gained).
class TapLevelsGained : public System::MulticastDelegate
{
    CORVANE_CLASS(TapLevelsGained, System::MulticastDelegate)
    void Invoke(int32_t levels);
};

// The level of the player's tap and the promotions it reached: the damage of one tap at any level,
// the price of the next level in coins, buying levels (free ones up to the next promotion), and the
// per-frame damage with the stats and the fading rate of recent tap damage. The price, base damage
// and promotion steps come from the tap upgrade's hero row; the damage growth and the promotion
// levels from the value table.
class TapUpgrade : public corvane::Object
{
    CORVANE_CLASS(TapUpgrade, corvane::Object)

public:
    // Level 1, tier 0, the definition loaded.
    static TapUpgrade* New();
    // The level and the tier are kept; the rest follows from the data.
    static auto PersistedFields()
    {
        return std::tuple{Persist("level", &TapUpgrade::level), Persist("tier", &TapUpgrade::tier)};
    }

    // Copies the price and base damage from the tap upgrade's hero row; without the row (the table
    // warns of it) an error is logged and the values stay.
    void LoadDefinition();

    // The promotion levels, read once.
    static corvane::Array<int32_t>* get_Thresholds();
    // 0 below 1, else the k-th promotion level; the last one past the end.
    static int32_t GetThreshold(int32_t k);
    // The level of the next promotion; 0 when none is left.
    int32_t get_NextThreshold();
    int32_t get_PreviousThreshold() { return GetThreshold(tier); }
    // The product of the factors of promotion steps 0..t; 1 below 0.
    static double GetPromotionMultiplier(int32_t t);
    // The factor promotion step k + 1 adds; 1 past the steps.
    static double GetPromotionStepMultiplier(int32_t k);
    double get_NextPromotionMultiplier() { return GetPromotionStepMultiplier(tier); }

    // One tap's damage at the level and the current tier; 0 at level 0 or below.
    double GetDamageAt(int32_t atLevel);
    double get_LevelDamage() { return GetDamageAt(level); }
    // One tap's damage at the level with the player's tap damage stats, as a tap deals it.
    double GetStatDamageAt(int32_t atLevel, PlayerStats* stats);
    double get_LastLevelGain() { return GetDamageAt(level) - GetDamageAt(level - 1); }
    // The coins the step from the level to the next costs, rounded to the coin unit (0 once the
    // unit has outgrown it).
    double GetCost() { return GetCost(level); }
    double GetCost(int32_t atLevel);
    // How many steps from the level on cost nothing (at most kFreeLevelScanLimit).
    int32_t CountFreeLevels(int32_t atLevel);

    // Buys the next level with coins (and saves the tap model), or takes the free levels up to the
    // next promotion; false when the coins do not cover the price.
    bool Buy();
    void ApplyFreeLevels();
    void LevelUp();

    // The tap's damage with every stat, and with the base stats, at the current level; the recent
    // tap damage fades by its own value times the frame's seconds. DamageSteady when the damage did
    // not change.
    void UpdateDamage(PlayerStats* stats, float seconds);
    void AddTapDamage(double x) { tapDamageRate += x; }

    double get_Damage() { return damage; }
    void set_Damage(double value) { damage = value; }
    double get_BaseStatDamage() { return baseStatDamage; }
    void set_BaseStatDamage(double value) { baseStatDamage = value; }
    double get_TapDamageRate() { return tapDamageRate; }
    void set_TapDamageRate(double value) { tapDamageRate = value; }
    int32_t get_Level() { return level; }
    int32_t get_Tier() { return tier; }

    // The names the tap model calls them by.
    void Update(PlayerStats* stats, float seconds) { UpdateDamage(stats, seconds); }
    void AddRecentDamage(double x) { AddTapDamage(x); }
    double get_RecentDamage() { return tapDamageRate; }
    double GetLevelDamage() { return get_LevelDamage(); }

    static constexpr int32_t kDamageStat = 3;
    static constexpr int32_t kAllDamageStat = 2;
    // The stat of a promotion step's factor.
    static constexpr int32_t kPromotionStat = 5;
    // The value-table row of the damage growth per level.
    static constexpr int32_t kDamageGrowthValue = 36;
    // The most free levels counted at once.
    static constexpr int32_t kFreeLevelScanLimit = 100000;
    static constexpr char kNoDefinitionMessage[] = "The tap upgrade has no hero row: its price and damage stay 0";

    static inline corvane::Array<int32_t>* thresholds = nullptr;
    static inline TapLevelsGained* LevelsGained = nullptr;
    static inline System::Action* Promoted = nullptr;
    static inline System::Action* DamageSteady = nullptr;

    int32_t level = 1;
    int32_t tier = 0;
    double baseCost = 0.0;
    double costGrowth = 0.0;
    double baseDamage = 0.0;
    double damage = 0.0;
    double baseStatDamage = 0.0;
    double tapDamageRate = 0.0;
};
