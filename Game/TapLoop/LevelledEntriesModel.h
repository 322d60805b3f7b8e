#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The levels of the player's levelled entries. Keeps nothing in its store yet.
class LevelledEntriesModel : public FeatureModel
{
    CORVANE_CLASS(LevelledEntriesModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
