#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// Timed state of the progress, with the count of manual taps. Keeps nothing in its store yet.
class TimedStateModel : public FeatureModel
{
    CORVANE_CLASS(TimedStateModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    // One more manual tap.
    void CountTap() { ++tapCount; }
    int32_t get_TapCount() { return tapCount; }

    int32_t tapCount = 0;
};
