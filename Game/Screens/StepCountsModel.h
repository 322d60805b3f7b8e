#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// How often each guided step has run. Keeps nothing in its store yet.
class StepCountsModel : public FeatureModel
{
    CORVANE_CLASS(StepCountsModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    // How often the step of the kind has run; 0 for one that never has.
    int32_t GetCount(int32_t kind);
    void AddCount(int32_t kind);

    System::Collections::Generic::Dictionary<int32_t, int32_t>* counts =
        System::Collections::Generic::Dictionary<int32_t, int32_t>::New();
};
