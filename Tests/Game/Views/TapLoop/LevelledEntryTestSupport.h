#pragma once

class GameData;
class LevelledEntryTable;

namespace kestrum::test
{
// Installs a levelled entry table on the game data: every entry opens at stage 5, goes up to level
// 10 and costs 10, 15, 20, ... (base 10, exponent 1, addend 5), its reset paying back half.
LevelledEntryTable* InstallLevelledEntryTable(GameData* data);
}
