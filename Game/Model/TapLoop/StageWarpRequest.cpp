/*
 * Answers a warp request by checking that a warp may start, then choosing the following stage and
 * starting it. StageWarp supplies the armed, running and availability answers, and ActiveContent
 * holds the play that is replaced.
 */
#include "Game/Model/TapLoop/StageWarpRequest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/Screens/StageWarp/WarpStageChange.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

void StageWarpRequest::Answer()
{
    if (!StageWarp::IsEnabled() || StageWarp::IsRunning())
        return;
    ActiveContent* content = ActiveContent::get_Instance();
    StagePlay* current = content->get_CurrentPlay();
    // A current play that is already a WarpStageChange means the change is under way, so a second
    // request must not move the stage again.
    if (current == nullptr || KestrumEngine::detail::IsInstanceOf(current, corvane::ClassOf<WarpStageChange>()))
        return;
    PlayerProgress* progress = Game::get_Progress();
    StageProgressModel* stages = progress != nullptr ? progress->get_StageProgress() : nullptr;
    if (stages == nullptr || stages->get_CurrentStage()->get_Group() != StagePlay::kMainGroup)
        return;
    const int32_t next = stages->get_CurrentStage()->get_Number() + 1;
    // Availability is tested before anything is changed: from stage 12 the test is for 13, and a
    // refusal leaves 12 selected.
    if (!StageWarp::New(next)->get_Available())
    {
        GameLog::Warning(corvane::String::New(kNoWarpMessage));
        return;
    }
    // StartCurrentStage takes no stage argument, so the new stage has to be set first.
    stages->SetStage(StageRef::New(StagePlay::kMainGroup, next), StageRun::kWavesMode, false);
    content->StartCurrentStage();
}

CORVANE_DEFINE_CLASS(StageWarpRequest, GameAssembly, "", "StageWarpRequest", corvane::kClassPublic,
                     CORVANE_METHOD(Answer))
