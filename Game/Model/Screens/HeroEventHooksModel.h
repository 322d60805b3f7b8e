#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

// The progress's reactions to hero events. Keeps nothing in its store yet.
class HeroEventHooksModel : public FeatureModel
{
    CORVANE_CLASS(HeroEventHooksModel, FeatureModel)

    void Write() override {}
    void Load() override {}
    void Delete() override {}
};
