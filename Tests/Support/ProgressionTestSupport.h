#pragma once

#include <cstdint>

class GameData;
class PlayerProgress;
class TuningTable;

namespace kestrum::test
{
// A live game data with a value table of 64 rows (growth factor 1.25) and a main track of
// `stages` stages, installed as the running game data while it lives; the progression's level
// table is rebuilt for it. With a progress given, that progress is the running game's too.
class InstalledGameData
{
public:
    explicit InstalledGameData(int32_t stages = 12);
    ~InstalledGameData();
    InstalledGameData(const InstalledGameData&) = delete;
    InstalledGameData& operator=(const InstalledGameData&) = delete;

    void SetGrowth(double g);
    // Runs the game on the progress (null: no game runs).
    static void Run(PlayerProgress* progress);

    GameData* data = nullptr;
    TuningTable* values = nullptr;

private:
    int m_NativeStandIn = 0;
};
}
