#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// Times of this device's clock. Keeps nothing in its store yet.
class LocalClockModel : public FeatureModel
{
    CORVANE_CLASS(LocalClockModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
