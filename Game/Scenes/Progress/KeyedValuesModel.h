#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// Values of the progress under keys, kept with the wallet. Keeps nothing in its store yet.
class KeyedValuesModel : public FeatureModel
{
    CORVANE_CLASS(KeyedValuesModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
