/*
 * Registers PlayerStats with the game assembly; its store overrides are empty, so this adds no
 * behaviour.
 */
#include "Game/Stats/PlayerStats.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(PlayerStats, GameAssembly, "", "PlayerStats", corvane::kClassPublic)
