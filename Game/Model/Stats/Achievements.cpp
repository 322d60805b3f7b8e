/*
 * Measures each configured achievement on the player's progress and sends the result to Game
 * Center. ReportAll walks the definitions and TryMeasure picks the counter by the prefix of the
 * id. A definition that cannot be measured is skipped and the others are still reported.
 */
#include "Game/Model/Stats/Achievements.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Configuration/GameCenterConfig.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Platform/Corvane/String.h"

namespace
{
bool StartsWith(corvane::String* id, const char* prefix)
{
    return id != nullptr && id->StartsWith(corvane::String::New(prefix));
}
}

void Achievements::ReportAll(PlayerProgress* progress)
{
    GameConfig* config = GameConfig::get_Instance();
    GameCenterConfig* gameCenter = config != nullptr ? config->gameCenterConfig : nullptr;
    // Without progress, configuration or a list there is nothing to report, and the call ends
    // silently.
    if (progress == nullptr || !KestrumEngine::Object::op_Implicit(gameCenter) || gameCenter->achievements == nullptr)
        return;
    for (AchievementDefinition* definition : *gameCenter->achievements)
    {
        int64_t value = 0;
        // The null test must stay first, because TryMeasure reads the definition's id.
        if (definition == nullptr || !TryMeasure(progress, definition, value))
            continue;
        // A reached target sends the fixed 100 instead of relying on the computed percentage.
        GameCenterService::ReportProgress(definition->Id,
                                          definition->IsReached(value) ? kComplete : definition->GetPercent(value));
    }
}

bool Achievements::TryMeasure(PlayerProgress* progress, AchievementDefinition* definition, int64_t& value)
{
    // An id with the stage prefix but no stage progress fails the taps test as well and ends in
    // the warning, with value left unchanged.
    if (StartsWith(definition->Id, kStagePrefix) && progress->get_StageProgress() != nullptr)
        value = progress->get_StageProgress()->get_HighestStage();
    else if (StartsWith(definition->Id, kTapsPrefix) && progress->get_TimedState() != nullptr)
        value = progress->get_TimedState()->get_TapCount();
    else
    {
        GameLog::Warning(
            corvane::String::Concat(corvane::String::New(kNoMeasureMessage),
                                    definition->Id != nullptr ? definition->Id : corvane::String::Empty()));
        return false;
    }
    return true;
}

CORVANE_DEFINE_CLASS(Achievements, GameAssembly, "", "Achievements", corvane::kClassPublic, CORVANE_METHOD(ReportAll))
