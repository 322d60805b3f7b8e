#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// Values of the stages kept with the progress. Keeps nothing in its store yet.
class StageValuesModel : public FeatureModel
{
    CORVANE_CLASS(StageValuesModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    // Whether the player's current stage has reached the threshold stage of the game's value
    // table (its value, rounded half to even).
    bool HasReachedThreshold();
    // The repeated growth step of the current stage as the stage labels show it.
    static corvane::String* GetCurrentStepText();

    static constexpr int32_t kThresholdRow = 60;
};
