/*
 * Keeps the warp offer in step with the player's stats and turns a press into armed warps. Each
 * stats change leads through OnProgressChanged to Refresh, which works out whether stages can be
 * skipped and sets the root, label, highlight and hint to match. The shown flag carries that
 * decision over to OnClick, which ignores presses while nothing is offered. StageWarp holds the
 * armed state that both sides read, and the tutorial step takes over the widgets while it runs.
 */
#include "Game/Views/Screens/StageWarp/WarpButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StageWarp/StageWarp.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/WarpRequestEvent.h"
#include "Game/Views/SceneFlow/AnimatedElement.h"
#include "Game/Views/Screens/StageWarp/WarpTutorialStep.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Text/Text.h"

void WarpButton::OnEnable()
{
    if (statsHandler != nullptr)
        return;
    statsHandler = EventSubscription::HandlerOf(corvane::ClassOf<System::Action>(), this, "OnProgressChanged", 0);
    // Connected before the first refresh, so no change can fall between the two.
    EventSubscription::Connect(PlayerStats::Changed, statsHandler);
    // The stats may have last changed before the battle opened: the button starts from what the
    // roster can skip now.
    if (Game::progress != nullptr)
        OnProgressChanged();
}

void WarpButton::OnDisable()
{
    EventSubscription::Disconnect(PlayerStats::Changed, statsHandler);
    StopAllCoroutines();
}

void WarpButton::OnProgressChanged()
{
    shown = false;
    Refresh();
}

void WarpButton::Refresh()
{
    // A running tutorial sets the root, label and highlight itself; going on would overwrite its
    // texts.
    if (KestrumEngine::Object::op_Implicit(tutorial) && tutorial->get_IsRunning())
        return;
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    const int32_t current = corvane::Required(progress.get_StageProgress()).currentStage;
    // Counting starts at the stage after the current one: on stage 40 the question is how many can
    // be skipped from 41 on. A result of 3 offers the button with 3 in its label, 0 hides it.
    int32_t skippable = StageWarp::GetSkippableStages(current + 1);
    bool show = skippable >= 1;
    if (show && !StepBehaviour::IsDone(WarpTutorialStep::kKind) && KestrumEngine::Object::op_Implicit(tutorial))
    {
        // The tutorial shows the button and waits for its press, so the button counts as offered:
        // a press it ignored would hold the player in the tutorial for good.
        shown = true;
        tutorial->TryStart();
        return;
    }
    // Once warps are armed there is nothing left to offer, even if stages could still be skipped.
    if (show)
        show = !StageWarp::IsEnabled();
    shown = show;
    if (KestrumEngine::Object::op_Implicit(root))
        root->SetActive(shown);
    if (shown)
    {
        if (KestrumEngine::Object::op_Implicit(label))
        {
            auto* arguments = corvane::Array<corvane::Object*>::New(1);
            (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &skippable);
            label->set_text(Localization::GetWithArgs(corvane::String::New(kLabelKey), arguments));
        }
        SetHighlight(true);
    }
    else
    {
        // With no offer the highlight stands for a warp in progress, so it stays lit until a
        // refresh finds none running.
        SetHighlight(StageWarp::IsRunning());
    }
    if (KestrumEngine::Object::op_Implicit(hint))
        hint->get_gameObject()->SetActive(shown);
}

void WarpButton::OnClick()
{
    if (!shown)
        return;
    // Read before Enable, which would hide the difference. The shown flag stays set after a press
    // until the next refresh, so a second press can still get here; it must not pulse the element
    // or raise the request again.
    const bool wasEnabled = StageWarp::IsEnabled();
    StageWarp::Enable();
    if (wasEnabled)
        return;
    if (KestrumEngine::Object::op_Implicit(root))
        root->SetActive(false);
    if (KestrumEngine::Object::op_Implicit(element))
        element->Pulse();
    ActiveContent* content = ActiveContent::get_Instance();
    if (content->QueryA())
        content->ExtraOperation();
    // Raised last, so listeners run after Enable and after the button has been hidden.
    WarpRequestEvent::Raise();
}

void WarpButton::SetHighlight(bool value)
{
    if (KestrumEngine::Object::op_Implicit(element))
        element->SetHighlight(value);
}

CORVANE_DEFINE_CLASS(WarpButton, GameAssembly, "", "WarpButton", corvane::kClassPublic,
                     CORVANE_FIELD(root, corvane::kFieldPublic), CORVANE_FIELD(label, corvane::kFieldPublic),
                     CORVANE_FIELD(element, corvane::kFieldPublic), CORVANE_FIELD(hint, corvane::kFieldPublic),
                     CORVANE_FIELD(tutorial, corvane::kFieldPublic), CORVANE_FIELD(shown, corvane::kFieldPrivate),
                     CORVANE_FIELD(statsHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnProgressChanged), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(OnClick))
