#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// A battle test's fixture: the running player has unlocked the sweep (id flag 15, as after a first
// progress reset) and stands at `powerRatio` of the current stage's strength, as a stronger team
// of heroes would put it.
class SweepPowerProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SweepPowerProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    float powerRatio = 0.0f;
};
}
