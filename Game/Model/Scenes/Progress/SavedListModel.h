#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// A saved list of the progress. Keeps nothing in its store yet.
class SavedListModel : public FeatureModel
{
    CORVANE_CLASS(SavedListModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
