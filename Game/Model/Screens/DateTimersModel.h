#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// Timers of the progress against calendar dates. Keeps nothing in its store yet.
class DateTimersModel : public FeatureModel
{
    CORVANE_CLASS(DateTimersModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
