/*
 * Registers a feature model that lists no fields or methods.
 */
#include "Game/Model/Screens/ProgressionValuesModel.h"

#include "Game/Base/GameAssembly.h"

CORVANE_DEFINE_CLASS(ProgressionValuesModel, GameAssembly, "", "ProgressionValuesModel", corvane::kClassPublic)
