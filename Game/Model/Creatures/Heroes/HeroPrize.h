#pragma once

#include "Game/Model/Screens/OneShotSignal.h"

class HeroDefinition;

// A prize that unlocks a hero.
class HeroPrize : public OneShotSignal
{
    CORVANE_CLASS(HeroPrize, OneShotSignal)

public:
    static HeroPrize* New(HeroDefinition* hero);

    // The hero joins the running game's roster for free.
    void Grant(bool flag, int32_t mode) override;

    HeroDefinition* hero = nullptr;
};
