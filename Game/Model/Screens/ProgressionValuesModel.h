#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// Values of the progression kept with the progress. Keeps nothing in its store yet.
class ProgressionValuesModel : public FeatureModel
{
    CORVANE_CLASS(ProgressionValuesModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
