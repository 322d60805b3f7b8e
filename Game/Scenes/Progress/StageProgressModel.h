#pragma once

#include "Game/Creatures/Common/StageRef.h"
#include "Game/Creatures/Progress/FeatureModel.h"

// The player's place on the stage track: the current stage and the highest one reached. Keeps nothing in its store yet.
class StageProgressModel : public FeatureModel
{
    CORVANE_CLASS(StageProgressModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    // The current main-track stage.
    StageRef* GetCurrent() { return StageRef::New(currentStage); }

    int32_t currentStage = 1;
};
