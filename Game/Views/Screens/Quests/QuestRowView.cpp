/*
 * Draws one slot of the quest log as a row and turns a press on its claim button into a claim. The
 * row keeps a slot index rather than a fixed quest: Refresh reads the log again each time, so a
 * quest that takes over the slot appears by itself. Completed and Claimed are static events that
 * concern all quests, so a row hears about the others' too and decides itself how to react.
 * RewardClaimed carries the news of a paid claim outwards.
 */
#include "Game/Views/Screens/Quests/QuestRowView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Views/Screens/DisabledPressToast.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

namespace quest_row_view
{
// The event class is a parameter because the two subscriptions differ in shape: completion hands
// over one argument, a claim two. Method name and arity must match a registered method of the row.
System::MulticastDelegate* HandlerOn(QuestRowView* row, const corvane::Class& event, const char* method, int arity)
{
    return System::MulticastDelegate::New(event, row, *corvane::ClassOf<QuestRowView>().FindMethod(method, arity));
}

void SetText(::Text* label, corvane::String* text)
{
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(text);
}
}

void QuestRowClaimedEvent::Invoke(QuestRowView* row, int32_t count)
{
    // The row is an object and goes in as its own pointer, while the count is a plain value and
    // goes in by address; the local stays alive for the whole call.
    void* arguments[] = {row, &count};
    MulticastDelegate::Invoke(arguments);
}

void QuestRowView::SetSlot(int32_t index)
{
    // The order matters: Refresh reads slotIndex and sets quest, and only then is it known whether
    // the row has anything to show.
    slotIndex = index;
    Refresh();
    get_gameObject()->SetActive(quest != nullptr);
}

void QuestRowView::Refresh()
{
    quest = corvane::Required(Game::get_Progress()).get_TaskBoard()->get_Entries()->get_Item(slotIndex);
    // An empty slot ends here, before any label or control is touched.
    if (quest == nullptr)
        return;
    quest_row_view::SetText(descriptionText, quest->GetDescription());
    // Both reward labels get the same text, formatted once.
    corvane::String* reward = System::Int32::ToString(quest->get_RewardCount());
    quest_row_view::SetText(rewardText, reward);
    quest_row_view::SetText(secondRewardText, reward);
    if (KestrumEngine::Object::op_Implicit(progressBar))
        progressBar->set_value(quest->GetProgressFraction());
    const int32_t target = quest->get_Target();
    if (KestrumEngine::Object::op_Implicit(progressText))
    {
        // A target of 5 shows the counter; a target of 0 hides the label and leaves its text
        // alone.
        progressText->get_gameObject()->SetActive(target > 0);
        if (target >= 1)
            progressText->set_text(quest->GetProgressText());
    }
    if (KestrumEngine::Object::op_Implicit(icon))
        icon->set_sprite(corvane::Required(quest->get_Definition()).Icon);
    if (KestrumEngine::Object::op_Implicit(marker))
        marker->get_gameObject()->SetActive(quest->get_ShowsMarker());
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(corvane::String::New(kCompleteBool), quest->get_IsComplete());
    if (KestrumEngine::Object::op_Implicit(claimButton))
        claimButton->set_interactable(quest->get_CanClaim());
    // The not-done text is also set while the quest can be claimed; that does no harm, as the
    // reason belongs to presses on the disabled button.
    if (KestrumEngine::Object::op_Implicit(claimReason))
        claimReason->messageKey = corvane::String::New(quest->IsClaimed ? kClaimedReasonKey : kNotDoneReasonKey);
}

void QuestRowView::OnEnable()
{
    completedHandler = quest_row_view::HandlerOn(this, corvane::ClassOf<QuestEvent>(), "OnQuestCompleted", 1);
    claimedHandler = quest_row_view::HandlerOn(this, corvane::ClassOf<QuestClaimedEvent>(), "OnQuestClaimed", 2);
    // These connections last only while the row is enabled; the fields keep the delegates for
    // OnDisable.
    EventSubscription::Connect(TaskEntry::Completed, completedHandler);
    EventSubscription::Connect(TaskEntry::Claimed, claimedHandler);
}

void QuestRowView::OnDisable()
{
    EventSubscription::Disconnect(TaskEntry::Completed, completedHandler);
    EventSubscription::Disconnect(TaskEntry::Claimed, claimedHandler);
}

void QuestRowView::OnQuestCompleted(TaskEntry* completed)
{
    // Without the null test an empty row would match an event that carries no quest, since null
    // equals null.
    if (completed != quest || completed == nullptr)
        return;
    // The trigger plays the moment of completion; the lasting "complete" state is set by the
    // Refresh that follows.
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(kCompletedTrigger));
    // The claim button comes alive.
    Refresh();
}

// Any claim refreshes the row: the claimed quest may be this row's, and the log may have moved on.
void QuestRowView::OnQuestClaimed(TaskEntry*, RewardItem*)
{
    Refresh();
}

// A quest that cannot be claimed (not complete, or claimed already) pays nothing, so nothing flies.
void QuestRowView::OnClaimClicked()
{
    // Tested here as well, because the button shows only what the last Refresh found.
    if (quest == nullptr || !quest->get_CanClaim())
        return;
    quest->Claim();
    const int32_t count = quest->get_RewardCount();
    // RewardClaimed is static, shared by all rows and null while nobody listens, which is why the
    // row passes itself along.
    if (count > 0 && RewardClaimed != nullptr)
        RewardClaimed->Invoke(this, count);
}

// The signature given for Invoke has to follow the C++ method, as a handler receives its arguments
// in this order: row, then count.
CORVANE_DEFINE_CLASS(QuestRowClaimedEvent, GameAssembly, "", "QuestRowClaimedEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(QuestRowView*, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(
    QuestRowView, GameAssembly, "", "QuestRowView", corvane::kClassPublic,
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(descriptionText, corvane::kFieldPublic),
    CORVANE_FIELD(rewardText, corvane::kFieldPublic), CORVANE_FIELD(secondRewardText, corvane::kFieldPublic),
    CORVANE_FIELD(progressBar, corvane::kFieldPublic), CORVANE_FIELD(progressText, corvane::kFieldPublic),
    CORVANE_FIELD(icon, corvane::kFieldPublic), CORVANE_FIELD(marker, corvane::kFieldPublic),
    CORVANE_FIELD(claimButton, corvane::kFieldPublic), CORVANE_FIELD(claimReason, corvane::kFieldPublic),
    CORVANE_FIELD(quest, corvane::kFieldPublic), CORVANE_FIELD(slotIndex, corvane::kFieldPublic),
    CORVANE_FIELD(completedHandler, corvane::kFieldPrivate), CORVANE_FIELD(claimedHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(RewardClaimed, corvane::kFieldPublic), CORVANE_METHOD(SetSlot), CORVANE_METHOD(Refresh),
    CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnQuestCompleted),
    CORVANE_METHOD(OnQuestClaimed), CORVANE_METHOD(OnClaimClicked))
