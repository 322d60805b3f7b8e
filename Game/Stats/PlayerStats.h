#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The player's stats, summed over the active modifiers. Keeps nothing in its store yet.
class PlayerStats : public FeatureModel
{
    CORVANE_CLASS(PlayerStats, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
