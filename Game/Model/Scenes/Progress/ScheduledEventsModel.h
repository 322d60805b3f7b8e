#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// The scheduled game events the player has seen. Keeps nothing in its store yet.
class ScheduledEventsModel : public FeatureModel
{
    CORVANE_CLASS(ScheduledEventsModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
