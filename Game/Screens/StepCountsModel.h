#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// How often each guided step has run. Keeps nothing in its store yet.
class StepCountsModel : public FeatureModel
{
    CORVANE_CLASS(StepCountsModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
