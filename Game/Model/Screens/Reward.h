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

    // Five constant facts each kind of reward answers, in declaration order. The game's data
    // gives their values per kind but not what they stand for, so they are named by their place;
    // the base answers zero and false.
    virtual int32_t get_FirstNumber() { return 0; }
    virtual int32_t get_SecondNumber() { return 0; }
    virtual bool get_FirstFlag() { return false; }
    virtual int32_t get_ThirdNumber() { return 0; }
    virtual bool get_SecondFlag() { return false; }

    static inline RewardShownEvent* Shown = nullptr;

    bool shown = false;
};
