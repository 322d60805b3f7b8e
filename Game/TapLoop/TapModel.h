#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The player's taps: their damage and upgrade. Keeps nothing in its store yet.
class TapModel : public FeatureModel
{
    CORVANE_CLASS(TapModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
