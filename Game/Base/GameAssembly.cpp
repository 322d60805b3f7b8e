/*
 * Defines the assembly object behind GameAssembly() under its file name.
 */
#include "Game/Base/GameAssembly.h"

#include "Platform/Corvane/Assembly.h"

CORVANE_ASSEMBLY(GameAssembly, "Game.dll")
