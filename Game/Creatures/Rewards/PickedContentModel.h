#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// The content picked for the player, kept on this device. Keeps nothing in its store yet.
class PickedContentModel : public FeatureModel
{
    CORVANE_CLASS(PickedContentModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
