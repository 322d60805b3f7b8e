#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Rewards/Rewards.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Platform/Corvane/String.h"

namespace task_entry_reward
{
// The reward row of the task's definition; null when the data has no reward table or no such row.
DropEntry* RewardRowOf(TaskEntry& task)
{
    DropEntryTable* table = corvane::Required(GameData::get_Instance()).dropEntryTable;
    return table != nullptr ? table->GetByIndex(corvane::Required(task.get_Definition()).RewardIndex) : nullptr;
}
}

void QuestClaimedEvent::Invoke(TaskEntry* quest, RewardItem* reward)
{
    void* arguments[] = {quest, reward};
    MulticastDelegate::Invoke(arguments);
}

RewardItem* TaskEntry::GetRewards()
{
    DropEntry* row = task_entry_reward::RewardRowOf(*this);
    return row != nullptr ? RewardItem::New(row) : nullptr;
}

int32_t TaskEntry::get_RewardCount()
{
    DropEntry* row = task_entry_reward::RewardRowOf(*this);
    return row != nullptr ? row->get_Amount() : 0;
}

RewardItem* TaskEntry::Claim()
{
    if (!get_CanClaim())
        return nullptr;
    RewardItem* reward = GetRewards();
    // A task whose reward row is missing is still claimed: its slot must not stay claimable for ever.
    if (reward != nullptr)
        Rewards::GrantOne(reward, corvane::String::New(kRewardSource), true, Progress);
    IsClaimed = true;
    if (Claimed != nullptr)
        Claimed->Invoke(this, reward);
    return reward;
}

corvane::String* TaskEntry::GetDescription()
{
    return corvane::Required(get_Definition()).GetDescription();
}

CORVANE_DEFINE_CLASS(QuestClaimedEvent, GameAssembly, "", "QuestClaimedEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TaskEntry*, RewardItem*)>("Invoke"))
