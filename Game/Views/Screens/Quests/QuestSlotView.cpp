/*
 * Shows one quest in a slot of the main screen's panel and follows it while enabled. SetQuest
 * binds the quest and draws everything through Refresh; after that, progress events redraw only
 * the counter and done state, and completion redraws all and restarts the effect. The events are
 * static and fire for any quest, so both handlers compare with the bound one first.
 */
#include "Game/Views/Screens/Quests/QuestSlotView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Views/Presentation/ParticleAttractor.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

namespace quest_slot_view
{
// Both subscriptions share the one-argument QuestEvent, so only the method name varies; it must
// name a registered method of the view.
QuestEvent* HandlerOn(QuestSlotView* view, const char* method)
{
    return static_cast<QuestEvent*>(System::MulticastDelegate::New(
        corvane::ClassOf<QuestEvent>(), view, *corvane::ClassOf<QuestSlotView>().FindMethod(method, 1)));
}
}

void QuestSlotView::SetQuest(TaskEntry* shown)
{
    // Compared before the new quest is stored. QuestButton::Refresh hands every slot its quest on
    // each change of the log, so without this test unchanged slots would play the animation too; a
    // slot's first quest does not play it either.
    if (quest != nullptr && quest != shown && KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kReplacedTrigger));
    quest = shown;
    Refresh();
}

void QuestSlotView::Refresh()
{
    if (quest == nullptr)
        return;
    // Icon and marker are drawn here and not in ShowProgress, so a progress step does not set them
    // again.
    if (KestrumEngine::Object::op_Implicit(icon))
        icon->set_sprite(corvane::Required(quest->get_Definition()).Icon);
    if (KestrumEngine::Object::op_Implicit(marker))
        marker->get_gameObject()->SetActive(quest->get_ShowsMarker());
    ShowProgress();
}

void QuestSlotView::ShowProgress()
{
    if (quest == nullptr)
        return;
    if (KestrumEngine::Object::op_Implicit(progressText))
        progressText->set_text(quest->GetShortProgressText());
    // Set in both directions, so a fresh quest taking over from a finished one clears the done
    // state.
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kDoneBool), quest->get_IsComplete());
}

void QuestSlotView::OnEnable()
{
    progressHandler = quest_slot_view::HandlerOn(this, "OnQuestProgress");
    completedHandler = quest_slot_view::HandlerOn(this, "OnQuestCompleted");
    // Connecting draws nothing by itself; the content comes from SetQuest, which the panel calls
    // when it is enabled.
    EventSubscription::Connect(TaskEntry::ProgressChanged, progressHandler);
    EventSubscription::Connect(TaskEntry::Completed, completedHandler);
}

void QuestSlotView::OnDisable()
{
    EventSubscription::Disconnect(TaskEntry::ProgressChanged, progressHandler);
    EventSubscription::Disconnect(TaskEntry::Completed, completedHandler);
}

void QuestSlotView::OnQuestProgress(TaskEntry* changed)
{
    // The counter follows every step, not only the completion: "3/5" after the third.
    if (changed == quest)
        ShowProgress();
}

void QuestSlotView::OnQuestCompleted(TaskEntry* completed)
{
    if (completed != quest)
        return;
    // The slot shows its finished state before the effect restarts.
    Refresh();
    if (KestrumEngine::Object::op_Implicit(completionEffect))
        completionEffect->Restart();
}

// OnQuestProgress and OnQuestCompleted must stay listed, as HandlerOn finds them by name.
CORVANE_DEFINE_CLASS(QuestSlotView, GameAssembly, "", "QuestSlotView", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(progressText, corvane::kFieldPublic),
                     CORVANE_FIELD(completionEffect, corvane::kFieldPublic),
                     CORVANE_FIELD(marker, corvane::kFieldPublic), CORVANE_FIELD(quest, corvane::kFieldPublic),
                     CORVANE_FIELD(progressHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(completedHandler, corvane::kFieldPrivate), CORVANE_METHOD(SetQuest),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
                     CORVANE_METHOD(OnQuestProgress), CORVANE_METHOD(OnQuestCompleted))
