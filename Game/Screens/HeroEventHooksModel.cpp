/*
 * Registers HeroEventHooksModel with the runtime, listing no fields or methods.
 */
#include "Game/Screens/HeroEventHooksModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(HeroEventHooksModel, GameAssembly, "", "HeroEventHooksModel", corvane::kClassPublic)
