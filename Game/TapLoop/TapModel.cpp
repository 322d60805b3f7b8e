/*
 * Registers TapModel with the class system, listing no fields or methods.
 */
#include "Game/TapLoop/TapModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(TapModel, GameAssembly, "", "TapModel", corvane::kClassPublic)
