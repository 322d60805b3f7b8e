#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class PlayerProgress;
class RewardItem;

// A reward on its way to the player, at a multiplier: what a reward popup shows and, once, pays.
class RewardGrant : public corvane::Object
{
    CORVANE_CLASS(RewardGrant, corvane::Object)

public:
    static RewardGrant* New(RewardItem* reward, double multiplier);

    // The reward's amount at the multiplier.
    double GetAmount();
    // Pays the reward at the multiplier to the progress (null: the running game's); later calls
    // pay nothing.
    void Grant(PlayerProgress* progress);
    bool get_IsGranted() { return granted; }

    static constexpr char kGrantSource[] = "reward popup";

    RewardItem* reward = nullptr;
    double multiplier = 1.0;
    bool granted = false;
};
