#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// Timed state of the progress, with the count of manual taps. Keeps nothing in its store yet.
class TimedStateModel : public FeatureModel
{
    CORVANE_CLASS(TimedStateModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
