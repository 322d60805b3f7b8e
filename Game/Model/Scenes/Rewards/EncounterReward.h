#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"

class EncounterReward;

// Takes the reward that was dropped.
class EncounterRewardDropped : public System::MulticastDelegate
{
    CORVANE_CLASS(EncounterRewardDropped, System::MulticastDelegate)
    void Invoke(EncounterReward* reward);
};

// Takes one extra item of a dropped reward.
class RewardItemReceiver : public System::MulticastDelegate
{
    CORVANE_CLASS(RewardItemReceiver, System::MulticastDelegate)
    void Invoke(corvane::Object* item);
};

// What a defeated encounter pays: an amount of coins spread over a number of coins, and extra
// reward items.
class EncounterReward : public corvane::Object
{
    CORVANE_CLASS(EncounterReward, corvane::Object)

    using ItemList = System::Collections::Generic::List<corvane::Object*>;

    // Amount 0, one coin, no items.
    static EncounterReward* New();
    // Adds every item of the list; a null list adds nothing.
    void AddItems(ItemList* list);
    // Hands the extra items to the receiver and announces the reward; at least one coin drops.
    // A null reward does nothing.
    static void Drop(EncounterReward* reward);

    double amount = 0.0;
    int32_t coinCount = 1;
    ItemList* items = nullptr;

    static inline RewardItemReceiver* ItemReceiver = nullptr;
    static inline EncounterRewardDropped* Dropped = nullptr;
};
