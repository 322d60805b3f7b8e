/*
 * Registers LevelledEntriesModel with the game assembly as a public class, listing no fields or
 * methods.
 */
#include "Game/TapLoop/LevelledEntriesModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(LevelledEntriesModel, GameAssembly, "", "LevelledEntriesModel", corvane::kClassPublic)
