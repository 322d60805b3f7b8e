/*
 * Registers StageProgressModel with the runtime, listing currentStage as its one private field.
 */
#include "Game/Scenes/Progress/StageProgressModel.h"

#include "Game/GameAssembly.h"

CORVANE_DEFINE_CLASS(StageProgressModel, GameAssembly, "", "StageProgressModel", corvane::kClassPublic,
                     CORVANE_FIELD(currentStage, corvane::kFieldPrivate))
