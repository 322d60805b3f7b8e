/*
 * Registers the model's class with the runtime; its behaviour stays inline.
 */
#include "Game/Model/Screens/HeroEventHooksModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(HeroEventHooksModel, GameAssembly, "", "HeroEventHooksModel", corvane::kClassPublic)
