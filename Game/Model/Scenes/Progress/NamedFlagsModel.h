#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/GenericDictionary.h"

// Integer flags of the progress under text keys. Keeps nothing in its store yet: the flags live
// as long as the session.
class NamedFlagsModel : public FeatureModel
{
    CORVANE_CLASS(NamedFlagsModel, FeatureModel)

    using FlagTable = System::Collections::Generic::Dictionary<corvane::String*, int32_t>;

    void Write() override {}
    void Load() override {}
    void Delete() override { flags = nullptr; }

    // 0 for a key never set.
    int32_t GetFlag(corvane::String* key);
    // Stores the value under the key and returns it.
    int32_t SetFlag(corvane::String* key, int32_t value);

    FlagTable* flags = nullptr;
};
