#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class ParticleSystem;
}

namespace Showcase
{
// Watches a particle system through the frames of a run: on its reportFrame-th update it logs
// "ParticleFrameProbe: frame N, playing P" (P 0 or 1), what the engine reports of the system then.
class ParticleFrameProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ParticleFrameProbe, KestrumEngine::CorvaneBehaviour)

    void Update();

    KestrumEngine::ParticleSystem* particles = nullptr;
    int32_t reportFrame = 60;

private:
    int32_t m_Frames = 0;
};
}
