#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// Records of the progress looked up by id. Keeps nothing in its store yet.
class RecordLookupModel : public FeatureModel
{
    CORVANE_CLASS(RecordLookupModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
