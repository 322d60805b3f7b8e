// The battle scene's part in the stage runs and the render settings of what it shows.
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/RenderSettingsSnapshot.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Screens/StageUnlockPass.h"
#include "Game/Views/Screens/RecordRewardScreen.h"
#include "Game/Views/Screens/SceneContent.h"
#include "Game/Views/TapLoop/TapInput.h"

void TapInput::OnEnable()
{
    const corvane::Class& self = corvane::ClassOf<TapInput>();
    // The old delegate has to go before the field is overwritten: a second enable would otherwise
    // leave it attached, and one stage event would reach OnStageEntered twice.
    EventSubscription::Disconnect(StagePlay::LocationAttached, stageHandler);
    stageHandler =
        System::MulticastDelegate::New(corvane::ClassOf<StagePlayEvent>(), this, *self.FindMethod("OnStageEntered", 1));
    EventSubscription::Connect(StagePlay::LocationAttached, stageHandler);
    // Attaches the lock handler as well; ConnectStatDisplay drops its own old handler first, in
    // the same way.
    ConnectStatDisplay();
}

void TapInput::OnStageEntered(StagePlay* run)
{
    // A run raises its event once it holds its stage; one without a stage has nothing to unlock.
    if (run == nullptr || run->Stage == nullptr)
        return;
    // The world flag is brought up to date first, so it is already in place for the unlock pass
    // and the record notice below.
    UnlockByStage(run->Stage->get_Number());
    if (run->Mode == ActiveContent::kDefaultMode)
        StageUnlockPass::Run();
    if (Game::get_Progress()->get_StageProgress()->get_ShouldShowRecordNotice())
        RecordRewardScreen::Open();
}

// Sets the world-completed flag once a stage beyond the first zone is entered. With a last stage
// of 50, stage 50 leaves it unset and stage 51 sets it.
void TapInput::UnlockByStage(int32_t stage)
{
    IdFlagsModel* flags = Game::get_Progress()->get_IdFlags();
    // Once the flag is held, later stages return here without reading the zone table.
    if (flags->Contains(kWorldCompletedFlag))
        return;
    GameData* data = GameData::get_Instance();
    // A missing or empty table leaves the flag unset, and the next stage event tries again.
    if (data == nullptr || data->zoneTable == nullptr || data->zoneTable->zones == nullptr ||
        data->zoneTable->zones->get_Length() == 0)
        return;
    ZoneDefinition* firstZone = (*data->zoneTable->zones)[0];
    if (firstZone != nullptr && firstZone->get_LastStage() < stage)
        flags->Add(kWorldCompletedFlag);
}

void TapInput::ApplyDefaultRenderSettings()
{
    GameConfig* config = GameConfig::get_Instance();
    if (KestrumEngine::Object::op_Implicit(config) && config->renderSettings != nullptr)
        config->renderSettings->Apply();
}

void TapInput::OnContentVisibility(SceneContent* content, bool shown)
{
    // Hiding content, or showing content without settings of its own, applies nothing here.
    if (shown && KestrumEngine::Object::op_Implicit(content) && content->get_RenderSettings() != nullptr)
        content->get_RenderSettings()->Apply();
}
