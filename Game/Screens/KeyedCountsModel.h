#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// Counters of the progress under integer keys. Keeps nothing in its store yet.
class KeyedCountsModel : public FeatureModel
{
    CORVANE_CLASS(KeyedCountsModel, FeatureModel)

    using CountTable = System::Collections::Generic::Dictionary<int32_t, int32_t>;

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    // 0 for a key never counted.
    int32_t GetOrDefault(int32_t key);
    // Adds one occurrence under the key.
    virtual void CountUp(int32_t key);
    // Adds one kill under the key: counted as CountUp counts, through the second entry point
    // that batched kill reports use.
    void IncrementKill(int32_t key) { CountUp(key); }

    CountTable* counts = nullptr;
};
