/*
 * Registers IdFlagsModel with the runtime, listing no fields or methods.
 */
#include "Game/Creatures/Progress/IdFlagsModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(IdFlagsModel, GameAssembly, "", "IdFlagsModel", corvane::kClassPublic)
