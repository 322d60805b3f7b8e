#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The state of the free reward offer. Keeps nothing in its store yet.
class FreeRewardModel : public FeatureModel
{
    CORVANE_CLASS(FreeRewardModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
