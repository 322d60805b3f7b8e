/*
 * Registers EventTallyModel with the game assembly as a public class, listing no fields or
 * methods.
 */
#include "Game/Stats/EventTallyModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(EventTallyModel, GameAssembly, "", "EventTallyModel", corvane::kClassPublic)
