#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

class DisabledPressToast;
class QuestRowView;
class RewardItem;
class Selectable;
class Slider;
class TaskEntry;
class Text;
namespace KestrumEngine
{
class Animator;
class Component;
}
namespace KestrumEngine::UI
{
class Image;
}

// Takes (the row, the reward count its claim paid).
class QuestRowClaimedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(QuestRowClaimedEvent, System::MulticastDelegate)
    void Invoke(QuestRowView* row, int32_t count);
};

// One row of the quests screen: the quest in one slot of the quest log with its description,
// reward, progress and the claim button, which can be pressed only once the quest is done; a press
// on the disabled button tells why: the quest is not done yet, or it was claimed and its slot waits
// for a new quest.
class QuestRowView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(QuestRowView, KestrumEngine::CorvaneBehaviour)

public:
    // Shows the slot's quest; the row is shown exactly when the slot holds one. The slot must lie
    // within the quest log (the screen checks that once it opens).
    void SetSlot(int32_t index);
    void Refresh();
    void OnEnable();
    void OnDisable();
    void OnQuestCompleted(TaskEntry* completed);
    void OnQuestClaimed(TaskEntry* claimed, RewardItem* reward);
    // Claims the row's quest when it can be claimed; a claim that paid a count above 0 raises
    // RewardClaimed.
    void OnClaimClicked();
    TaskEntry* get_Quest() { return quest; }

    static constexpr char kCompletedTrigger[] = "completed";
    static constexpr char kCompleteBool[] = "complete";
    static constexpr char kNotDoneReasonKey[] = "toast.quest_not_done";
    static constexpr char kClaimedReasonKey[] = "toast.quest_claimed";
    static inline QuestRowClaimedEvent* RewardClaimed = nullptr;

    KestrumEngine::Animator* animator = nullptr;
    ::Text* descriptionText = nullptr;
    ::Text* rewardText = nullptr;
    // Where the reward fly starts.
    ::Text* secondRewardText = nullptr;
    Slider* progressBar = nullptr;
    ::Text* progressText = nullptr;
    KestrumEngine::UI::Image* icon = nullptr;
    KestrumEngine::Component* marker = nullptr;
    // Drawn disabled until the quest can be claimed.
    Selectable* claimButton = nullptr;
    // The reason shown for a press on the disabled claim button.
    DisabledPressToast* claimReason = nullptr;
    TaskEntry* quest = nullptr;
    int32_t slotIndex = 0;

private:
    System::MulticastDelegate* completedHandler = nullptr;
    System::MulticastDelegate* claimedHandler = nullptr;
};
