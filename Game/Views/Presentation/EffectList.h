#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class ParticleSystem;
}

// Particle systems that play together as one effect and start over together.
class EffectList : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EffectList, KestrumEngine::CorvaneBehaviour)

public:
    // Clears and plays every live system (its children too); dead ones are skipped.
    void Restart();

    corvane::Array<KestrumEngine::ParticleSystem*>* systems = nullptr;
};
