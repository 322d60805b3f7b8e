#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// Values of the stages kept with the progress. Keeps nothing in its store yet.
class StageValuesModel : public FeatureModel
{
    CORVANE_CLASS(StageValuesModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
