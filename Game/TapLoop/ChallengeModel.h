#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The state of the timed stage challenge. Keeps nothing in its store yet.
class ChallengeModel : public FeatureModel
{
    CORVANE_CLASS(ChallengeModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
