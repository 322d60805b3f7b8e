/*
 * Registers the public class KeyedValuesModel with the runtime, listing no members.
 */
#include "Game/Scenes/Progress/KeyedValuesModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(KeyedValuesModel, GameAssembly, "", "KeyedValuesModel", corvane::kClassPublic)
