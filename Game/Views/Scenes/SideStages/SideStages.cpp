/*
 * Connects stage group 1 to the running game. SideStageModel counts changes of the active content
 * between Subscribe and Unsubscribe, while the static functions of SideStages move the game to the
 * first side stage or pass content creation on to StagePlay and ActiveContent.
 */
#include "Game/Views/Scenes/SideStages/SideStages.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/PopupService.h"
#include "Game/Model/Screens/SpecialSequencePlay.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Platform/Corvane/System/Action.h"

SideStageModel* SideStageModel::New(KeyValueStore* store, bool passive)
{
    return FeatureModel::Create<SideStageModel>(store, passive);
}

void SideStageModel::Subscribe()
{
    // The stored handler marks the model as joined. Connecting twice would raise contentChanges by
    // 2 for a single change.
    if (changedHandler != nullptr)
        return;
    changedHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnContentChanged", 0);
    EventSubscription::Connect(ActiveContent::ContentChanged, changedHandler);
}

void SideStageModel::Unsubscribe()
{
    // Hands back the delegate that Subscribe stored, as that is the one connected to the event.
    EventSubscription::Disconnect(ActiveContent::ContentChanged, changedHandler);
}

bool SideStages::Enter()
{
    // Asked while no game runs, the progress getter logs and raises: the running game is checked
    // first.
    PlayerProgress* progress = Game::progress;
    // Returns before the stage or the popup is touched, so false means that nothing changed.
    if (progress == nullptr)
        return false;
    StageProgressModel* stages = progress->get_StageProgress();
    // Passing the current mode back in changes the stage to group 1, stage 1 and leaves the mode
    // as it was.
    stages->SetStage(StageRef::New(kGroup, kFirstStage), stages->get_Mode(), true);
    PopupService::get_Instance()->ShowFirst(nullptr);
    // True says that the stage was set; the outcome of the popup call is not checked.
    return true;
}

StagePlay* SideStages::CreateSecondStageContent()
{
    // The special mode is fixed here, whatever mode the stage progress is in.
    return StagePlay::CreateForStage(nullptr, StageRef::New(kGroup, kSecondStage), SpecialSequencePlay::kSpecialMode);
}

Encounter* SideStages::CreateContent(EncounterDefinition* definition)
{
    return ActiveContent::get_Instance()->CreateContent(definition);
}

CORVANE_DEFINE_CLASS(SideStageModel, GameAssembly, "", "SideStageModel", corvane::kClassPublic,
                     CORVANE_FIELD(contentChanges, corvane::kFieldPrivate),
                     CORVANE_FIELD(changedHandler, corvane::kFieldPrivate), CORVANE_METHOD(Subscribe),
                     CORVANE_METHOD(Unsubscribe), CORVANE_METHOD(OnContentChanged))
CORVANE_DEFINE_CLASS(SideStages, GameAssembly, "", "SideStages", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(CreateNoContent), CORVANE_METHOD(CreateSecondStageContent),
                     CORVANE_METHOD(CreateContent), CORVANE_METHOD(Enter), CORVANE_METHOD(get_IsAvailable))
CORVANE_DEFINE_CLASS(SideStageBehaviour, GameAssembly, "", "SideStageBehaviour", corvane::kClassPublic)
