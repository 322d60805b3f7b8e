/*
 * Shows or hides the stage value through animator triggers. Refresh does the work: OnEnable and
 * Start call it directly, and the highest-stage event calls it through a handler. The stage values
 * and their text come from the progress model.
 */
#include "Game/Views/SceneFlow/StageValuePanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageValuesModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "UISystem/Text/Text.h"

void StageValuePanel::OnEnable()
{
    if (progressHandler == nullptr)
    {
        // The handler finds its method by the string "Refresh", so renaming the method means
        // changing the string as well.
        progressHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "Refresh", 0);
        EventSubscription::Connect(StageProgressModel::HighestStageChanged, progressHandler);
    }
    Refresh();
}

void StageValuePanel::Start()
{
    Refresh();
}

void StageValuePanel::OnDisable()
{
    // Passes the delegate kept in progressHandler, the one that was connected.
    EventSubscription::Disconnect(StageProgressModel::HighestStageChanged, progressHandler);
}

void StageValuePanel::Refresh()
{
    // A panel of the first scene wakes before the game session has started.
    PlayerProgress* progress = Game::progress;
    // Neither trigger is fired here, so the animator stays as it was until a later refresh finds
    // the progress.
    if (progress == nullptr)
        return;
    if (progress->get_StageValues()->HasReachedThreshold())
    {
        // The text is set before the show trigger, so the panel comes in with the current step.
        corvane::Required(label).set_text(StageValuesModel::GetCurrentStepText());
        corvane::Required(animator).SetTrigger(corvane::String::New(kShowTrigger));
    }
    else
        corvane::Required(animator).SetTrigger(corvane::String::New(kHideTrigger));
}

CORVANE_DEFINE_CLASS(StageValuePanel, GameAssembly, "", "StageValuePanel", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(label, corvane::kFieldPublic),
                     CORVANE_FIELD(progressHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh))
