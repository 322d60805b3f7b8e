#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// Moves its object back and forth along a direction each frame: from where it starts, up to
// distance away at speed units per second, then back.
class SpriteMover : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SpriteMover, KestrumEngine::CorvaneBehaviour)

    void Start();
    void Update();

    KestrumEngine::Vector3 direction{};
    float speed = 1.0f;
    float distance = 1.0f;

private:
    KestrumEngine::Vector3 m_Start{};
    float m_Travelled = 0.0f;
};
}
