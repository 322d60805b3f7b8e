#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// Moves its object back and forth along a direction, step units each frame: from where it starts,
// up to distance away, then back. Counted in frames rather than seconds, so the n-th frame of a run
// always shows the object at the same place (the sample's golden frame relies on it).
class SpriteMover : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SpriteMover, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    KestrumEngine::Vector3 direction{};
    float step = 0.05f;
    float distance = 1.0f;

private:
    KestrumEngine::Vector3 m_Start{};
    float m_Travelled = 0.0f;
};
}
