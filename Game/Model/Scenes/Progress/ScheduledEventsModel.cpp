/*
 * Registers ScheduledEventsModel with GameAssembly; there is no logic of its own here.
 */
#include "Game/Model/Scenes/Progress/ScheduledEventsModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(ScheduledEventsModel, GameAssembly, "", "ScheduledEventsModel", corvane::kClassPublic)
