#pragma once

#include "Tests/Support/CorvaneTestSupport.h"

#include <cstdint>

#include <initializer_list>

class GameData;
class HeroDefinition;
class HeroRow;
class HeroTable;
class PlayerProgress;
class RowTable;
class TuningTable;

namespace kestrum::test
{
// A live game data with a value table of 64 rows (growth factor 1.25) and a main track of
// `stages` stages, a hero table of `heroes` rows and a stat-bonus table of `bonuses` rows,
// installed as the running game data while it lives; the progression's level table and the hero
// tier tables are rebuilt for it. With a progress given, that progress is the running game's too.
class InstalledGameData : public CollectorScanned
{
public:
    explicit InstalledGameData(int32_t stages = 12, int32_t heroes = 2, int32_t bonuses = 4);
    ~InstalledGameData();
    InstalledGameData(const InstalledGameData&) = delete;
    InstalledGameData& operator=(const InstalledGameData&) = delete;

    void SetGrowth(double g);
    // The milestone thresholds, the tier multipliers (value row 4) and the tier-up cost
    // multiplier (value row 5) of the heroes.
    void SetHeroTiers(std::initializer_list<int32_t> thresholds, std::initializer_list<double> tierMultipliers,
                      double tierUpCost);
    // Hero row `index`: its price (base and growth), its damage (base and per level) and the
    // stat-bonus rows of its upgrades.
    HeroRow* SetHeroRow(int32_t index, double baseCost, float costGrowth, double baseDamage, double damagePerLevel,
                        std::initializer_list<int32_t> upgrades);
    // Stat-bonus row `row` gives `value` to stat `kind`.
    void SetBonus(int32_t row, int32_t kind, float value);
    // Runs the game on the progress (null: no game runs).
    static void Run(PlayerProgress* progress);

    GameData* data = nullptr;
    TuningTable* values = nullptr;
    HeroTable* heroTable = nullptr;
    RowTable* bonusTable = nullptr;

private:
    int m_NativeStandIn = 0;
};

// A live hero definition asset with the id.
HeroDefinition* NewHeroDefinition(const char* id);

// Every model of the progress lets go of the class-wide events it listens to.
void ReleaseModels(PlayerProgress* progress);
// How many handlers listen to the progress's reset: a fixture compares it before and after its
// test, so that a handler left behind fails the test that leaves it.
int32_t CountResetHandlers();
}
