#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// Integer flags of the progress under text keys. Keeps nothing in its store yet.
class NamedFlagsModel : public FeatureModel
{
    CORVANE_CLASS(NamedFlagsModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
