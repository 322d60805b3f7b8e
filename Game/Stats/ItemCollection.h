#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The upgrade items the player owns. Keeps nothing in its store yet.
class ItemCollection : public FeatureModel
{
    CORVANE_CLASS(ItemCollection, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
