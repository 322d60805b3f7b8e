/*
 * Registers ScheduledEventsModel as a public runtime class, with no members listed.
 */
#include "Game/Scenes/Progress/ScheduledEventsModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(ScheduledEventsModel, GameAssembly, "", "ScheduledEventsModel", corvane::kClassPublic)
