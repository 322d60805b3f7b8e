/*
 * Keeps the main screen's quest panel in step with the player's progress and decides when it may
 * be tapped. Connected while enabled, it answers new log entries and started challenges with the
 * same full Refresh, which deals the log out over the slots and rebinds the challenge widget. What
 * can be claimed and whether an encounter blocks the panel are polled in Update instead, and
 * OnClick applies the same encounter rule. PlayIntro and OnIntroDone are the two ends of one
 * animation, joined by introCallback.
 */
#include "Game/Views/Screens/Quests/QuestButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Screens/Quests/ChallengeWidget.h"
#include "Game/Views/Screens/Quests/QuestSlotView.h"
#include "Game/Views/Screens/Quests/QuestsScreen.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/UI/CanvasGroup.h"

void QuestButton::OnEnable()
{
    const corvane::Class& klass = corvane::ClassOf<QuestButton>();
    // Handlers are found by name and parameter count, and the result is dereferenced at once, so
    // renaming OnQuestAssigned or OnChallengeStarted means changing these strings too. The
    // delegates stay in fields because OnDisable has to disconnect the ones connected here.
    assignedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<QuestEvent>(), this, *klass.FindMethod("OnQuestAssigned", 1));
    challengeHandler = System::MulticastDelegate::New(corvane::ClassOf<ChallengeEvent>(), this,
                                                      *klass.FindMethod("OnChallengeStarted", 1));
    EventSubscription::Connect(TaskBoardModel::EntryAdded, assignedHandler);
    EventSubscription::Connect(Challenge::Started, challengeHandler);
    // Events raised while the panel was disabled did not reach it, so it catches up here.
    Refresh();
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kIntroducedBool),
                          corvane::Required(progress.get_IdFlags()).Contains(kIntroducedFlag));
}

void QuestButton::OnDisable()
{
    EventSubscription::Disconnect(TaskBoardModel::EntryAdded, assignedHandler);
    EventSubscription::Disconnect(Challenge::Started, challengeHandler);
}

void QuestButton::Refresh()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    if (slots != nullptr)
    {
        // Slot i takes entry i, so three slots read entries 0, 1 and 2; a log shorter than the
        // panel would be read past its end.
        TaskBoardModel::EntryList& quests = corvane::Required(corvane::Required(progress.get_QuestLog()).get_Entries());
        // The log always holds as many quests as the panel has slots.
        for (int32_t i = 0; i < slots->get_Length(); ++i)
            corvane::Required((*slots)[static_cast<size_t>(i)]).SetQuest(quests.get_Item(i));
    }
    if (!KestrumEngine::Object::op_Implicit(challengeWidget))
        return;
    Challenge* current = corvane::Required(progress.get_Challenge()).get_Current();
    // The widget is given its challenge before it is switched on; with no current challenge it is
    // only switched off and Show is not called.
    if (current != nullptr)
        challengeWidget->Show(current);
    challengeWidget->get_gameObject()->SetActive(current != nullptr);
}

bool QuestButton::ClaimableNow()
{
    // Either source is enough: a claimable quest in the log, or a current challenge that is done.
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(progress.get_QuestLog()).AnyClaimable() ||
           corvane::Required(progress.get_Challenge()).IsCurrentDone();
}

void QuestButton::Update()
{
    if (ClaimableNow() && KestrumEngine::Object::op_Implicit(marker))
        marker->ShowActivate(true);
    const bool allowed = CanOpenQuests();
    if (!KestrumEngine::Object::op_Implicit(canvasGroup))
        return;
    // During a boss encounter this gives alpha 0.5 with both input switches off; the first frame
    // after it restores 1.0 and turns them on again.
    canvasGroup->set_alpha(allowed ? 1.0f : kBlockedAlpha);
    canvasGroup->set_interactable(allowed);
    canvasGroup->set_blocksRaycasts(allowed);
}

bool QuestButton::CanOpenQuests()
{
    Encounter* encounter = ActiveContent::get_Instance()->Query();
    // No encounter counts as free. A boss blocks the panel whether or not it is busy, any other
    // encounter only while it is busy.
    if (encounter == nullptr)
        return true;
    if (encounter->get_IsBoss())
        return false;
    return !encounter->IsBusy();
}

void QuestButton::OnClick()
{
    // Asked again at the tap, since the canvas group is optional and only mirrors the answer of
    // the last Update.
    if (CanOpenQuests())
        QuestsScreen::Open(QuestsScreenArgs::New());
}

void QuestButton::PlayIntro(System::Action* callback)
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kIntroTrigger));
    // Replaces whatever an earlier call stored, so passing null drops the old callback and
    // OnIntroDone then does nothing.
    introCallback = callback;
}

void QuestButton::OnIntroDone()
{
    if (introCallback != nullptr)
        introCallback->Invoke();
}

CORVANE_DEFINE_CLASS(QuestButton, GameAssembly, "", "QuestButton", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(slots, corvane::kFieldPublic),
                     CORVANE_FIELD(challengeWidget, corvane::kFieldPublic),
                     CORVANE_FIELD(marker, corvane::kFieldPublic), CORVANE_FIELD(canvasGroup, corvane::kFieldPublic),
                     CORVANE_FIELD(introCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(assignedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(challengeHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Refresh), CORVANE_METHOD(OnQuestAssigned),
                     CORVANE_METHOD(OnChallengeStarted), CORVANE_METHOD(Update), CORVANE_METHOD(OnClick),
                     CORVANE_METHOD(PlayIntro), CORVANE_METHOD(OnIntroDone))
