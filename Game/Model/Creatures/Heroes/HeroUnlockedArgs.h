#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class HeroState;

// A hero that the roster made owned, and whether it was never owned before.
class HeroUnlockedArgs : public corvane::Object
{
    CORVANE_CLASS(HeroUnlockedArgs, corvane::Object)

    static HeroUnlockedArgs* New(HeroState* hero, bool isFirstUnlock);

    HeroState* hero = nullptr;
    bool isFirstUnlock = false;
};

// Takes (the unlocked hero and whether it is its first unlock).
class HeroUnlockedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(HeroUnlockedEvent, System::MulticastDelegate)
    void Invoke(HeroUnlockedArgs* args);
};
