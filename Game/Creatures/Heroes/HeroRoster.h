#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The player's heroes: who is hired, at which level. Keeps nothing in its store yet.
class HeroRoster : public FeatureModel
{
    CORVANE_CLASS(HeroRoster, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
