/*
 * Registers EnumStateModel with the runtime as a public class.
 */
#include "Game/Model/Scenes/Progress/EnumStateModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(EnumStateModel, GameAssembly, "", "EnumStateModel", corvane::kClassPublic)
