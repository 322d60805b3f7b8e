#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

// Which store products are active, and until when. Keeps nothing in its store yet.
class PurchaseStateModel : public FeatureModel
{
    CORVANE_CLASS(PurchaseStateModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
