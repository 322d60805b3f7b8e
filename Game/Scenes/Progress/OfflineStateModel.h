#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// Whether the game has offline time still to settle, kept on this device. Keeps nothing in its store yet.
class OfflineStateModel : public FeatureModel
{
    CORVANE_CLASS(OfflineStateModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
