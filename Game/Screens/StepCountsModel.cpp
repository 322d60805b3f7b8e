#include "Game/Screens/StepCountsModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(StepCountsModel, GameAssembly, "", "StepCountsModel", corvane::kClassPublic)
