/*
 * Registers LocalClockModel with the runtime; its store overrides do nothing.
 */
#include "Game/Model/Stats/LocalClockModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(LocalClockModel, GameAssembly, "", "LocalClockModel", corvane::kClassPublic)
