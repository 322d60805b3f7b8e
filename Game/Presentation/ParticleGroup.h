#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class ParticleSystem;
}

// A set of particle systems that play one effect together, replayed from its start on request.
class ParticleGroup : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ParticleGroup, KestrumEngine::CorvaneBehaviour)

public:
    // Every live system of the group: emission on, then stopped and played again.
    void Replay();

    corvane::Array<KestrumEngine::ParticleSystem*>* systems = nullptr;
};
