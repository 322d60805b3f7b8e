/*
 * Registers OfflineStateModel as a public runtime class without member entries.
 */
#include "Game/Scenes/Progress/OfflineStateModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(OfflineStateModel, GameAssembly, "", "OfflineStateModel", corvane::kClassPublic)
