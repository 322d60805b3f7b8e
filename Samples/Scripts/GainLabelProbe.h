#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Transform;
}

namespace Showcase
{
// The gain label sample's witness: it logs what the game configuration gave the gain settings
// ("GainLabelProbe: 3 tiers, a label prefab"), claims a coin reward at the anchor on the first
// frame, the way the reward code does, and logs "GainLabelProbe: label shown" once the label is
// up.
class GainLabelProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GainLabelProbe, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    double coins = 1.0;
    KestrumEngine::Transform* anchor = nullptr;
    bool claimed = false;
    bool seenLabel = false;
};
}
