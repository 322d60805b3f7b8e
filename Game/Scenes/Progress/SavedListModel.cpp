/*
 * Registers SavedListModel with the runtime as a public class, without member entries.
 */
#include "Game/Scenes/Progress/SavedListModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(SavedListModel, GameAssembly, "", "SavedListModel", corvane::kClassPublic)
