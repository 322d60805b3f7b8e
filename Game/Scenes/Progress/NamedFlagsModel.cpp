/*
 * Registers the public class NamedFlagsModel with the runtime, without any member entries.
 */
#include "Game/Scenes/Progress/NamedFlagsModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(NamedFlagsModel, GameAssembly, "", "NamedFlagsModel", corvane::kClassPublic)
