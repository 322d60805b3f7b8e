#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// One-time flags of the progress under integer ids. Keeps nothing in its store yet.
class IdFlagsModel : public FeatureModel
{
    CORVANE_CLASS(IdFlagsModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
