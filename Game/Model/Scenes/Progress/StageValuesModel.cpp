/*
 * Reads the player's current main-track stage from the stage progress and derives two values from
 * it: whether it has reached a tuning-table threshold, and its growth step as text. Nothing is
 * cached here, so each call follows the present stage.
 */
#include "Game/Model/Scenes/Progress/StageValuesModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <cmath>

bool StageValuesModel::HasReachedThreshold()
{
    using corvane::Required;
    const double threshold = Required(Required(GameData::get_Instance()).tuningTable).GetValueAt(kThresholdRow);
    const int32_t stage = Required(Game::get_Progress()).get_StageProgress()->GetCurrent()->get_Number();
    // In the default rounding mode nearbyint takes halves to the even number: 100.5 gives 100, so
    // stage 100 already passes, while 101.5 needs stage 102.
    return stage >= static_cast<int32_t>(std::nearbyint(threshold));
}

corvane::String* StageValuesModel::GetCurrentStepText()
{
    const int32_t stage = corvane::Required(Game::get_Progress()).get_StageProgress()->GetCurrent()->get_Number();
    return NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat),
                                     Progression::GetRepeatedGrowthStep(stage));
}

CORVANE_DEFINE_CLASS(StageValuesModel, GameAssembly, "", "StageValuesModel", corvane::kClassPublic,
                     CORVANE_METHOD(HasReachedThreshold), CORVANE_METHOD(GetCurrentStepText))
