/*
 * Describes ProgressionValuesModel to the runtime as a public class with no fields or methods
 * listed.
 */
#include "Game/Screens/ProgressionValuesModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(ProgressionValuesModel, GameAssembly, "", "ProgressionValuesModel", corvane::kClassPublic)
