#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// Counters of the progress under integer keys. Keeps nothing in its store yet.
class KeyedCountsModel : public FeatureModel
{
    CORVANE_CLASS(KeyedCountsModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
