#pragma once

#include "Game/Model/Screens/SlotPrize.h"
#include "Platform/Corvane/System/Delegate.h"

class OneShotSignal;

// Takes the prize that fired.
class OneShotSignalFired : public System::MulticastDelegate
{
    CORVANE_CLASS(OneShotSignalFired, System::MulticastDelegate)
    void Invoke(OneShotSignal* prize);
};

// A prize that tells once that it was claimed.
class OneShotSignal : public SlotPrize
{
    CORVANE_CLASS(OneShotSignal, SlotPrize)

public:
    // Claims the prize and raises Fired; nothing the second time.
    void Fire();
    void Claim() override { Fire(); }

    bool claimed = false;
    static inline OneShotSignalFired* Fired = nullptr;
};
