#pragma once

#include <string>

// The data folder built once from the game's description (Samples/Game/Game.json) by the data
// builder, removed at exit; empty when the builder failed.
const std::string& GameDataFolder();
