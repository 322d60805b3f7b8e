/*
 * Tells whether the player's current stage has reached the threshold set in the tuning table.
 */
#include "Game/Scenes/Progress/StageValuesModel.h"

#include "Game/Creatures/Common/StageRef.h"
#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/GameData/GameData.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"

#include <cmath>

bool StageValuesModel::HasReachedThreshold()
{
    using corvane::Required;
    const double threshold = Required(Required(GameData::get_Instance()).tuningTable).GetValueAt(kThresholdRow);
    const int32_t stage = Required(Game::get_Progress()).get_StageProgress()->GetCurrent()->get_Number();
    // The threshold is rounded to a whole stage first, halves to even under the default rounding
    // mode: 20.5 becomes 20, so stage 20 already counts as reached.
    return stage >= static_cast<int32_t>(std::nearbyint(threshold));
}

CORVANE_DEFINE_CLASS(StageValuesModel, GameAssembly, "", "StageValuesModel", corvane::kClassPublic,
                     CORVANE_METHOD(HasReachedThreshold))
