/*
 * Registers SavedListModel with GameAssembly; there is no logic of its own here.
 */
#include "Game/Model/Scenes/Progress/SavedListModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(SavedListModel, GameAssembly, "", "SavedListModel", corvane::kClassPublic)
