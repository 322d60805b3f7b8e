/*
 * Runs the free reward's panel through ready, claiming and waiting. Update calls Refresh about
 * once a second to match the objects and the countdown to the model. Claim rolls the reward, parks
 * it in pendingRewards and sets busy; OnPresented, called by the presenter or directly when there
 * is none, grants it, restarts the wait and clears busy. While busy is set, neither the claim
 * state nor the waiting state is shown.
 */
#include "Game/Views/Creatures/Rewards/FreeRewardPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/TimeFormat.h"
#include "Game/Views/Scenes/Rewards/RewardFlyOut.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

using KestrumEngine::Object;

FreeRewardModel& FreeRewardPanel::Model()
{
    // Looked up on each call and not cached, so the panel follows whatever progress is current.
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(progress.get_FreeReward());
}

bool FreeRewardPanel::IsFeatureUnlocked()
{
    return Model().IsUnlocked();
}

void FreeRewardPanel::OnEnable()
{
    busy = false;
    refreshTimer = 0.0f;
    Refresh();
}

void FreeRewardPanel::Update()
{
    // The countdown text changes once a second at most.
    refreshTimer -= KestrumEngine::Time::get_deltaTime();
    if (refreshTimer > 0.0f)
        return;
    // The timer restarts at a full second and drops any overshoot, so a long frame causes one
    // refresh, not several. With frames of 0.25 seconds it runs 0.75, 0.5, 0.25, 0 and refreshes
    // on the fourth.
    refreshTimer = 1.0f;
    Refresh();
}

void FreeRewardPanel::Refresh()
{
    FreeRewardModel& model = Model();
    if (model.IsReady())
    {
        // A ready reward that is being claimed stays hidden, so a refresh during the flight cannot
        // bring the claim state back. Only the ready and idle case returns here; the others go on
        // to write the countdown.
        SetReady(!busy);
        if (!busy)
            return;
    }
    else
        SetReady(false);
    if (!Object::op_Implicit(countdownText))
        return;
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = TimeFormat::FormatClock(model.GetRemaining());
    countdownText->set_text(Localization::GetWithArgs(corvane::String::New(kCountdownKey), arguments));
}

void FreeRewardPanel::SetReady(bool ready)
{
    if (Object::op_Implicit(readyObject))
    {
        // Read before SetActive so that the trigger plays only on the change from hidden to shown,
        // not on each refresh.
        const bool wasActive = readyObject->get_activeSelf();
        readyObject->SetActive(ready);
        if (ready && !wasActive && Object::op_Implicit(animator) && animator->get_isInitialized())
            animator->SetTrigger(corvane::String::New(kReadyTrigger));
    }
    if (Object::op_Implicit(readyDetail))
        readyDetail->SetActive(ready);
    if (Object::op_Implicit(waitingObject))
        waitingObject->SetActive(!ready && !busy);
}

void FreeRewardPanel::Claim()
{
    // A second tap during the flight would roll and present another reward.
    if (busy)
        return;
    // The display can lag the model by up to a refresh, so readiness is checked again here.
    if (!Model().IsReady())
    {
        busy = false;
        Refresh();
        return;
    }
    RewardItem* item = Rewards::CreateItem(Rewards::RollLoot(kLootEntry), Game::get_Progress());
    if (item == nullptr)
    {
        // Claiming with nothing to give would only start the wait again: the player keeps the claim.
        KestrumEngine::Debug::LogError(corvane::String::New(kNoRewardMessage));
        return;
    }
    // Stored before the presentation starts, because OnPresented grants whatever is in this field.
    pendingRewards = corvane::Array<RewardItem*>::New(1);
    (*pendingRewards)[0] = item;
    // Must be set before the SetReady and Refresh below, which use it to keep both states hidden.
    busy = true;
    auto* done = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<FreeRewardPanel>().FindMethod("OnPresented", 0)));
    // The flight starts from the ready object, or from the panel itself when there is none.
    if (Object::op_Implicit(presenter))
        presenter->Present(pendingRewards,
                           Object::op_Implicit(readyObject) ? readyObject->get_transform() : get_transform(), done);
    SetReady(false);
    Refresh();
    // Without a presenter nothing flies: the reward lands at once.
    if (!Object::op_Implicit(presenter))
        OnPresented();
}

void FreeRewardPanel::OnPresented()
{
    // The field is cleared after granting, so a repeated call grants nothing more and only resets
    // the display.
    if (pendingRewards != nullptr)
    {
        if (Object::op_Implicit(presenter))
            presenter->Finish(presentSetting);
        Rewards::Grant(pendingRewards, corvane::String::New(kReason), true, Game::get_Progress());
        Model().Claim();
        pendingRewards = nullptr;
    }
    // Cleared before the refresh, which would otherwise keep the waiting object hidden.
    busy = false;
    Refresh();
}

// OnPresented has to stay listed under this name, since Claim finds it by name for the callback.
CORVANE_DEFINE_CLASS(FreeRewardPanel, GameAssembly, "", "FreeRewardPanel", corvane::kClassPublic,
                     CORVANE_FIELD(presenter, corvane::kFieldPublic), CORVANE_FIELD(animator, corvane::kFieldPublic),
                     CORVANE_FIELD(readyObject, corvane::kFieldPublic),
                     CORVANE_FIELD(readyDetail, corvane::kFieldPublic),
                     CORVANE_FIELD(waitingObject, corvane::kFieldPublic),
                     CORVANE_FIELD(countdownText, corvane::kFieldPublic),
                     CORVANE_FIELD(presentSetting, corvane::kFieldPublic), CORVANE_FIELD(busy, corvane::kFieldPrivate),
                     CORVANE_FIELD(pendingRewards, corvane::kFieldPrivate),
                     CORVANE_FIELD(refreshTimer, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(Refresh), CORVANE_METHOD(Claim),
                     CORVANE_METHOD(OnPresented), CORVANE_METHOD(IsFeatureUnlocked))
