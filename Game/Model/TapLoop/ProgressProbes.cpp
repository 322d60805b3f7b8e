/*
 * Reads the running player progress and writes a line about stage milestones to the log, and
 * provides a boxed integer. LogStageMilestones fetches the current stage and hands it to
 * CountMilestones, which can also be called directly with any stage.
 */
#include "Game/Model/TapLoop/ProgressProbes.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace
{
// The stages that count as milestones; none are defined.
constexpr int32_t kMilestoneStages[] = {0};
// A C++ array cannot have zero elements, so this separate count keeps the single element out of
// the loop. Defining milestones means changing both.
constexpr int32_t kMilestoneStageCount = 0;
}

IntBox* IntBox::New(int32_t value)
{
    auto* box = static_cast<IntBox*>(corvane::NewObject(corvane::ClassOf<IntBox>()));
    box->value = value;
    return box;
}

bool ProgressProbes::CheckFirstCount()
{
    // The count is read and dropped, but the progress and its keyed counts are still required to
    // exist.
    corvane::Required(corvane::Required(Game::get_Progress()).get_KeyedCounts()).GetOrDefault(0);
    return false;
}

void ProgressProbes::LogStageMilestones()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    CountMilestones(corvane::Required(progress.get_StageProgress()).currentStage);
}

void ProgressProbes::CountMilestones(int32_t stage)
{
    int32_t reached = 0;
    // A milestone equal to the stage counts as reached. With a count of 0 the loop never runs, and
    // stage 12 logs "Stage milestones: 0 reached by stage 12."
    for (int32_t i = 0; i < kMilestoneStageCount; ++i)
        reached += kMilestoneStages[i] <= stage ? 1 : 0;
    GameLog::Info(corvane::String::New(
        (kMilestonesBefore + std::to_string(reached) + kMilestonesMiddle + std::to_string(stage) + kMilestonesAfter)
            .c_str()));
}

// The runtime is told that value is private, and the two accessors are registered beside it.
CORVANE_DEFINE_CLASS(IntBox, GameAssembly, "", "IntBox", corvane::kClassPublic,
                     CORVANE_FIELD(value, corvane::kFieldPrivate), CORVANE_METHOD(get_Value), CORVANE_METHOD(set_Value))
CORVANE_DEFINE_CLASS(ProgressProbes, GameAssembly, "", "ProgressProbes", corvane::kClassPublic,
                     CORVANE_METHOD(CheckFirstCount), CORVANE_METHOD(LogStageMilestones),
                     CORVANE_METHOD(CountMilestones))
