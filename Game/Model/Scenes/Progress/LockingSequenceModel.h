#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// The state of the locking sequence. Keeps nothing in its store yet.
class LockingSequenceModel : public FeatureModel
{
    CORVANE_CLASS(LockingSequenceModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
