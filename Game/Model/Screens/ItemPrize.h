#pragma once

#include "Game/Model/Screens/OneShotSignal.h"

class ItemPrize;
class ItemPrizeGrant;
class UpgradeItem;

// Takes what an item prize handed out.
class ItemPrizeGranted : public System::MulticastDelegate
{
    CORVANE_CLASS(ItemPrizeGranted, System::MulticastDelegate)
    void Invoke(ItemPrizeGrant* grant);
};

// What an item prize handed out: the prize, the item and the caller's flag and count.
class ItemPrizeGrant : public corvane::Object
{
    CORVANE_CLASS(ItemPrizeGrant, corvane::Object)
    ItemPrize* Prize = nullptr;
    UpgradeItem* Item = nullptr;
    bool Flag = false;
    int32_t Count = 0;
};

// A prize that hands the player an item.
class ItemPrize : public OneShotSignal
{
    CORVANE_CLASS(ItemPrize, OneShotSignal)

public:
    static ItemPrize* New(UpgradeItem* item);

    // An item not owned yet is taken into the running game's collection for free; Granted is raised
    // in either case. Nothing without an item.
    void Grant(bool flag, int32_t count) override;

    UpgradeItem* Item = nullptr;
    static inline ItemPrizeGranted* Granted = nullptr;
};
