/*
 * Drives particle systems from scene components in two unrelated ways. One component reads a
 * system's live particles into a reusable array every frame, moves them towards its own transform
 * and writes them back. The other restarts a group of systems or turns off their emission, and a
 * restart undoes what an earlier stop did to the emission switch.
 */
#include "Game/Views/Presentation/ParticleAttractor.h"

#include "Game/Base/GameAssembly.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"

using KestrumEngine::ParticleSystem;

void ParticleAttractor::EnsureBuffer()
{
    const int32_t most = system->get_maxParticles();
    // The array is replaced only when it is too short, so a frame normally allocates nothing.
    if (buffer == nullptr || static_cast<int64_t>(buffer->GetLength()) < most)
        buffer = corvane::Array<ParticleSystem::Particle>::New(most);
}

void ParticleAttractor::Update()
{
    if (!KestrumEngine::Object::op_Implicit(system))
    {
        KestrumEngine::Object::Destroy(this);
        return;
    }
    EnsureBuffer();
    const int32_t count = system->GetParticles(buffer);
    const float step = speed * KestrumEngine::Time::get_deltaTime();
    KestrumEngine::Transform* own = get_transform();
    for (int32_t i = 0; i < count; ++i)
    {
        ParticleSystem::Particle& particle = (*buffer)[static_cast<size_t>(i)];
        // The particle's lifetime here is what remains of it: a start lifetime of 4 with 3 left
        // gives an age of (4 - 3) / 4 = 0.25.
        const float age = (particle.get_startLifetime() - particle.get_lifetime()) / particle.get_startLifetime();
        const float pull = corvane::Required(pullCurve).Evaluate(age);
        particle.set_position(
            KestrumEngine::Vector3::StepTowards(particle.get_position(), own->get_position(), pull * step));
    }
    // The moves were made in the array, so they are handed back here; entries from count onwards
    // are stale and stay out.
    system->SetParticles(buffer, count);
}

void ParticleGroupTrigger::Restart()
{
    if (systems == nullptr)
        return;
    for (ParticleSystem* each : *systems)
    {
        if (!KestrumEngine::Object::op_Implicit(each))
            continue;
        // Emission may still be off from StopEmission, which disabling also runs, so it is
        // switched on before the replay.
        each->get_emission().set_enabled(true);
        const bool withChildren = each->get_subEmitterModule().get_enabled();
        each->Stop(withChildren);
        each->Play(withChildren);
    }
}

void ParticleGroupTrigger::StopEmission()
{
    if (systems == nullptr)
        return;
    for (ParticleSystem* each : *systems)
        if (KestrumEngine::Object::op_Implicit(each))
            each->get_emission().set_enabled(false);
}

CORVANE_DEFINE_CLASS(ParticleAttractor, GameAssembly, "", "ParticleAttractor", corvane::kClassPublic,
                     CORVANE_FIELD(system, corvane::kFieldPublic), CORVANE_FIELD(speed, corvane::kFieldPublic),
                     CORVANE_FIELD(pullCurve, corvane::kFieldPublic),
                     CORVANE_FIELD(buffer, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Update), CORVANE_METHOD(EnsureBuffer))
CORVANE_DEFINE_CLASS(ParticleGroupTrigger, GameAssembly, "", "ParticleGroupTrigger", corvane::kClassPublic,
                     CORVANE_FIELD(systems, corvane::kFieldPublic), CORVANE_METHOD(Restart),
                     CORVANE_METHOD(StopEmission), CORVANE_METHOD(OnDisable))
