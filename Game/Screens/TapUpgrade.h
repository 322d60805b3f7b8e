#pragma once

#include "Game/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"

class PlayerStats;

// The level of the player's tap upgrade and the damage it gives: the level damage of the tap
// upgrade's hero row, scaled by stats 3 and 2, and the damage tapped lately, which fades each
// frame by its own value times the frame time.
class TapUpgrade : public corvane::Object
{
    CORVANE_CLASS(TapUpgrade, corvane::Object)

    // Level 1, its damage from the row (0 while no game data is loaded).
    static TapUpgrade* New();
    // Only the level is kept: the damage follows from it.
    static auto PersistedFields() { return std::tuple{Persist("level", &TapUpgrade::level)}; }
    double get_Damage() { return damage; }
    double get_BaseDamage() { return baseDamage; }
    double get_RecentDamage() { return recentDamage; }
    int32_t get_Level() { return level; }
    void AddRecentDamage(double amount) { recentDamage += amount; }
    // The damage recomputed with the stats; the recent damage fades over the seconds.
    void Update(PlayerStats* stats, float seconds);

    // The damage of the level before the stats; 0 while no game data is loaded.
    double GetLevelDamage();

    int32_t level = 1;
    double damage = 0.0;
    double baseDamage = 0.0;
    double recentDamage = 0.0;

    static constexpr int32_t kDamageStat = 3;
    static constexpr int32_t kAllDamageStat = 2;
};
