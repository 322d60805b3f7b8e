/*
 * Collects the coins and extra items of one reward and hands them out through two static
 * delegates. A reward starts with an empty item list, is filled through AddItems and then goes to
 * Drop, which passes the items to ItemReceiver one by one before it raises Dropped with the whole
 * reward.
 */
#include "Game/Model/Scenes/Rewards/EncounterReward.h"

#include "Game/Base/GameAssembly.h"

void EncounterRewardDropped::Invoke(EncounterReward* reward)
{
    void* arguments[] = {reward};
    MulticastDelegate::Invoke(arguments);
}

void RewardItemReceiver::Invoke(corvane::Object* item)
{
    void* arguments[] = {item};
    MulticastDelegate::Invoke(arguments);
}

EncounterReward* EncounterReward::New()
{
    auto* reward = static_cast<EncounterReward*>(corvane::NewObject(corvane::ClassOf<EncounterReward>()));
    // AddItems and Drop use the list without a null check, so it has to exist from the start.
    reward->items = ItemList::New();
    return reward;
}

void EncounterReward::AddItems(ItemList* list)
{
    if (list == nullptr)
        return;
    // The count is read anew on each pass, so the list passed in must not be this reward's own.
    for (int32_t i = 0; i < list->get_Count(); ++i)
        items->Add(list->get_Item(i));
}

void EncounterReward::Drop(EncounterReward* reward)
{
    if (reward == nullptr)
        return;
    // Corrected in the reward itself, before any listener runs: a count of -2 reaches Dropped as
    // 1.
    if (reward->coinCount <= 0)
        reward->coinCount = 1;
    // Without a receiver the items are passed over, yet Dropped is still raised.
    for (int32_t i = 0; i < reward->items->get_Count(); ++i)
        if (ItemReceiver != nullptr)
            ItemReceiver->Invoke(reward->items->get_Item(i));
    if (Dropped != nullptr)
        Dropped->Invoke(reward);
}

CORVANE_DEFINE_CLASS(EncounterRewardDropped, GameAssembly, "", "EncounterRewardDropped",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(EncounterReward*)>("Invoke"))
CORVANE_DEFINE_CLASS(RewardItemReceiver, GameAssembly, "", "RewardItemReceiver",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Object*)>("Invoke"))
CORVANE_DEFINE_CLASS(EncounterReward, GameAssembly, "", "EncounterReward", corvane::kClassPublic,
                     CORVANE_FIELD(amount, corvane::kFieldPublic), CORVANE_FIELD(coinCount, corvane::kFieldPublic),
                     CORVANE_FIELD(items, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ItemReceiver, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Dropped, corvane::kFieldPublic), CORVANE_METHOD(AddItems),
                     CORVANE_METHOD(Drop))
