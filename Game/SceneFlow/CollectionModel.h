#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The player's collection. Keeps nothing in its store yet.
class CollectionModel : public FeatureModel
{
    CORVANE_CLASS(CollectionModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
