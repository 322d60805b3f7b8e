#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Particles/ParticleSystem.h"

namespace KestrumEngine
{
class AnimationCurve;
}

// Pulls the live particles of one system towards its own world position every frame, by up to
// speed x the curve's value at the particle's normalised age x the scaled frame time (a negative
// value pushes them away). A missing or destroyed system removes the component.
class ParticleAttractor : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ParticleAttractor, KestrumEngine::CorvaneBehaviour)

public:
    void Update();
    // Makes the buffer the system's maximum particle count long when it is shorter or missing.
    void EnsureBuffer();

    KestrumEngine::ParticleSystem* system = nullptr;
    float speed = 2.0f;
    KestrumEngine::AnimationCurve* pullCurve = nullptr;
    corvane::Array<KestrumEngine::ParticleSystem::Particle>* buffer = nullptr;
};

// Particle systems restarted together, or their emission switched off together; null entries are
// skipped.
class ParticleGroupTrigger : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ParticleGroupTrigger, KestrumEngine::CorvaneBehaviour)

public:
    // Each system: emission on, then stopped and played, with its children when its sub-emitter
    // module is enabled.
    void Restart();
    // The live particles play out.
    void StopEmission();
    void OnDisable() { StopEmission(); }

    corvane::Array<KestrumEngine::ParticleSystem*>* systems = nullptr;
};
