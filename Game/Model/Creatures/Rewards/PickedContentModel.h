#pragma once

#include "Game/Base/SaveData/StoredDictionary.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"

// The contents picked for the player, by content id, kept on this device: a set that is written,
// read and deleted whole under the model's key.
class PickedContentModel : public FeatureModel
{
    CORVANE_CLASS(PickedContentModel, FeatureModel)

public:
    using PickedSet = StoredDictionary<int32_t, bool>;

    void Write() override;
    void Load() override;
    void Delete() override;

    bool Contains(int32_t id);
    // Kept in memory until the next write.
    void Set(int32_t id);

    // Bound to the model's store under kStoreKey on first use.
    PickedSet* get_Picked();

    static constexpr char kStoreKey[] = "picked_content";

    PickedSet* picked = nullptr;
};
