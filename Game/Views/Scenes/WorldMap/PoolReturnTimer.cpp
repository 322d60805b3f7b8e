/*
 * Registers the timer's class; the coroutine is a template in the header.
 */
#include "Game/Views/Scenes/WorldMap/PoolReturnTimer.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(PoolReturnTimer, GameAssembly, "", "PoolReturnTimer", corvane::kClassPublic)
