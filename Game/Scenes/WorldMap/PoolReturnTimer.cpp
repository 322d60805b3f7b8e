/*
 * Registers PoolReturnTimer as a public script class of the game assembly.
 */
#include "Game/Scenes/WorldMap/PoolReturnTimer.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(PoolReturnTimer, GameAssembly, "", "PoolReturnTimer", corvane::kClassPublic)
