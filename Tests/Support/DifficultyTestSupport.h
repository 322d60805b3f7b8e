#pragma once

#include "Tests/Support/CorvaneTestSupport.h"

#include <cstdint>

class DifficultyRow;
class DifficultyTable;
class GameConfig;

namespace kestrum::test
{
// A live game configuration with gameplay settings (a boss time of 30 s) and an empty difficulty
// table, installed as the running configuration while it lives; the caches are cleared after.
// Its members are the objects' only references while it is being built: it lives in scanned memory.
class InstalledDifficultyTable : public CollectorScanned
{
public:
    InstalledDifficultyTable();
    ~InstalledDifficultyTable();
    InstalledDifficultyTable(const InstalledDifficultyTable&) = delete;
    InstalledDifficultyTable& operator=(const InstalledDifficultyTable&) = delete;

    // Appends a rating of the maximum ratio, name key, red component and guidance count.
    DifficultyRow* AddRow(float maxRatio, const char* nameKey, float red, int32_t guidance);

    GameConfig* config = nullptr;
    DifficultyTable* table = nullptr;

private:
    int m_NativeStandIn = 0;
};
}
