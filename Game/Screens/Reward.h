#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class Reward;

// Takes (the reward that was shown).
class RewardShownEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(RewardShownEvent, System::MulticastDelegate)
    void Invoke(Reward* reward);
};

// The base of the reward records the game grants: whether the player has been shown the reward.
class Reward : public corvane::Object
{
    CORVANE_CLASS(Reward, corvane::Object)

    // The first call sets the shown flag and raises Shown; later calls do nothing.
    void MarkShown();
    bool get_IsShown() { return shown; }

    static inline RewardShownEvent* Shown = nullptr;

    bool shown = false;
};
