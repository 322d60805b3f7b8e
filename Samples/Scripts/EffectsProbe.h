#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Animator;
class ParticleSystem;
}

namespace Showcase
{
// The target of the effects sample's tap: a burst of particles, the systems played with their
// children, and a state played on the animator after its trigger, each step logged with what the
// engine reports back.
class EffectsProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EffectsProbe, KestrumEngine::CorvaneBehaviour)

    // Logs "EffectsProbe: burst playing B, child playing C, state S matches M" (B, C, M 0 or 1).
    void Fire();

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::ParticleSystem* particles = nullptr;
    KestrumEngine::ParticleSystem* childParticles = nullptr;
    int32_t burst = 5;
    corvane::String* triggerName = nullptr;
    corvane::String* stateName = nullptr;
};
}
