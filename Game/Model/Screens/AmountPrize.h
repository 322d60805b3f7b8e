#pragma once

#include "Game/Model/Screens/SlotPrize.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"

class AmountPrize;
class AmountPrizeGrant;
class RewardItem;

// Takes what an amount prize paid.
class AmountPrizeGranted : public System::MulticastDelegate
{
    CORVANE_CLASS(AmountPrizeGranted, System::MulticastDelegate)
    void Invoke(AmountPrizeGrant* grant);
};

// What an amount prize paid: the prize, the rewards, the caller's flag and its mode.
class AmountPrizeGrant : public corvane::Object
{
    CORVANE_CLASS(AmountPrizeGrant, corvane::Object)
    AmountPrize* prize = nullptr;
    corvane::Array<RewardItem*>* rewards = nullptr;
    uint8_t flag = 0;
    int32_t mode = 0;
};

// A prize that pays one pick of a chest: amount names the chest's drop.
class AmountPrize : public SlotPrize
{
    CORVANE_CLASS(AmountPrize, SlotPrize)

public:
    static AmountPrize* New(bool claimed, int32_t amount);

    // Picks the chest's reward, grants it to the running game and raises Granted; mode 3 is
    // reported as 1.
    void Grant(bool flag, int32_t mode) override;
    void Claim() override { claimed = true; }

    static constexpr char kGrantSource[] = "stage prize";

    bool claimed = false;
    int32_t amount = 0;
    static inline AmountPrizeGranted* Granted = nullptr;
};
