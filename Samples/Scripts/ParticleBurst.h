#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class ParticleSystem;
}

namespace Showcase
{
// The particle sample's tap target: each tap emits a burst of count particles at once and logs
// "ParticleBurst: emitted N".
class ParticleBurst : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ParticleBurst, KestrumEngine::CorvaneBehaviour)

    void Burst();

    KestrumEngine::ParticleSystem* particles = nullptr;
    int32_t count = 20;
};
}
