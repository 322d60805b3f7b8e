#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// Keyed records, each a value and a count. Keeps nothing in its store yet.
class ExtraRecordModel : public FeatureModel
{
    CORVANE_CLASS(ExtraRecordModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
