#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// Enumerated states of the progress. Keeps nothing in its store yet.
class EnumStateModel : public FeatureModel
{
    CORVANE_CLASS(EnumStateModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
