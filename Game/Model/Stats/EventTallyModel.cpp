/*
 * Registers EventTallyModel with the runtime; its store overrides do nothing.
 */
#include "Game/Model/Stats/EventTallyModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(EventTallyModel, GameAssembly, "", "EventTallyModel", corvane::kClassPublic)
