#include "Game/Scenes/Progress/StageValuesModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(StageValuesModel, GameAssembly, "", "StageValuesModel", corvane::kClassPublic)
