#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// Tallies of game events. Keeps nothing in its store yet.
class EventTallyModel : public FeatureModel
{
    CORVANE_CLASS(EventTallyModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
