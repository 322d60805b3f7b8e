#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The task board: the player's active tasks. Keeps nothing in its store yet.
class TaskBoardModel : public FeatureModel
{
    CORVANE_CLASS(TaskBoardModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
