/*
 * Registers EnumStateModel with the runtime as a public class, with no members listed.
 */
#include "Game/Scenes/Progress/EnumStateModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(EnumStateModel, GameAssembly, "", "EnumStateModel", corvane::kClassPublic)
