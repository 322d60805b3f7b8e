/*
 * Carries a stage warp through the StagePlay steps. New builds the request at the warp's first
 * stage; Tick or RunAction reaches Run, and Begin hands the warp its two handlers. AdvanceStage
 * moves Stage on during the count, Complete pays the reward and reports the state change, and
 * CreateNext supplies the play at the warp's last stage.
 */
#include "Game/Model/Screens/StageWarp/WarpStageChange.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"
#include "Game/Model/Screens/RunStagePlay.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

WarpStageChange* WarpStageChange::New(StageWarp* warp)
{
    auto* change = static_cast<WarpStageChange*>(corvane::NewObject(corvane::ClassOf<WarpStageChange>()));
    change->warp = &corvane::Required(warp);
    change->Stage = StageRef::New(kMainGroup, warp->get_FromStage());
    change->Mode = kWarpMode;
    change->State = kCompletedState;
    change->Tag = nullptr;
    change->Extra = kFollowUpFlag;
    // GetZone looks the zone up by Stage, so Stage has to be set before this call. Without a zone
    // the request carries no location scene.
    ZoneDefinition* zone = change->GetZone();
    change->LocationScene = zone != nullptr ? zone->LocationSceneFor(RunStagePlay::kRegularPhase) : nullptr;
    return change;
}

WarpStageChange* WarpStageChange::ForStage(StageRef* stage, int32_t mode)
{
    // Modes 1 and 3 can warp. Both tests come before a StageWarp is made.
    if (!StageWarp::IsEnabled() || (mode != 1 && mode != kWarpMode))
        return nullptr;
    StageWarp* warp = StageWarp::New(corvane::Required(stage).get_Number());
    return warp->get_Available() ? New(warp) : nullptr;
}

ZoneDefinition* WarpStageChange::GetZone()
{
    return StageProgressModel::ZoneOf(Stage);
}

StagePlay* WarpStageChange::CreateNext(int32_t)
{
    return CreateFollowUp();
}

void WarpStageChange::Tick(float)
{
    Run();
}

bool WarpStageChange::Run()
{
    if (!begun)
        Begin();
    return true;
}

void WarpStageChange::Begin()
{
    // Set before Start, so a Run reached while the warp is starting does not start it again.
    begun = true;
    // Handlers are looked up by method name and parameter count, so these texts must match the
    // methods registered at the end.
    auto* perStage = static_cast<WarpStageCounted*>(
        EventSubscription::HandlerOf(corvane::ClassOf<WarpStageCounted>(), this, "AdvanceStage", 1));
    auto* done = static_cast<System::Action*>(
        EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Complete", 0));
    warp->Start(perStage, done);
}

void WarpStageChange::AdvanceStage(int32_t)
{
    // A new reference replaces the old one, whose number stays as it was: three counts from stage
    // 40 lead to 43.
    Stage = StageRef::New(Stage->get_Group(), Stage->get_Number() + 1);
}

// The count is over: the reward's coins go to the wallet (once: the warp finishes once), then the
// change completes.
void WarpStageChange::Complete()
{
    StageWarpReward* reward = warp->get_Reward();
    PlayerProgress* progress = Game::get_Progress();
    if (reward != nullptr && reward->coins > 0.0 && progress != nullptr)
        progress->get_Wallet()->get_Coins()->Add(corvane::String::New(kRewardReason), reward->coins);
    // Raised last, so listeners find the coins credited; it is raised without a reward too.
    RaiseStateChanged();
}

StagePlay* WarpStageChange::CreateFollowUp()
{
    // The target comes from the warp, not from the counted Stage.
    return StagePlay::CreateForStage(nullptr, StageRef::New(kMainGroup, warp->get_ToStage()), 0);
}

CORVANE_DEFINE_CLASS(WarpStageChange, GameAssembly, "", "WarpStageChange", corvane::kClassPublic,
                     CORVANE_FIELD(warp, corvane::kFieldPrivate), CORVANE_FIELD(begun, corvane::kFieldPrivate),
                     CORVANE_METHOD(AdvanceStage), CORVANE_METHOD(Complete), CORVANE_METHOD(Run))
