// The least simulation of a system: the cycle clock, emission by rate at the emitter, ageing,
// motion and death. Runs on the system's job between the frame's preparation and finish.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
// The emitter reserves room in steps of this many particles.
constexpr size_t kReserveStep = 64;
// Lifetimes at or below this are stored as this inverse.
constexpr float kShortestLifetime = 1e-5f;
constexpr float kShortestLifetimeInverse = 100000.0f;
// Seed offsets of the initial module's draws.
constexpr uint32_t kLifetimeSeedOffset = 0x1A2B3C4Du;
constexpr uint32_t kDirectionSeedOffset = 0x00C0FFEEu;

// The box of every particle's quad in simulation space: the positions widened by the largest
// size, and by the longest stretch for stretched quads.
AABB ComputeParticleBounds(const ParticleBuffer& buffer, const ParticleRenderSettings& settings)
{
    const size_t count = buffer.GetParticleCount();
    if (count == 0)
        return AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    Vector3f low = buffer.position[0], high = buffer.position[0];
    float reach = 0.0f;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f& p = buffer.position[i];
        low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        float particleReach = buffer.size[i];
        if (settings.renderMode == kParticleRenderStretched)
            particleReach += settings.lengthScale * buffer.size[i] +
                             settings.velocityScale * Magnitude(buffer.velocity[i] + buffer.animatedVelocity[i]);
        else if (settings.renderMode == kParticleRenderMeshParticles)
            particleReach = buffer.size[i] * (settings.maxMeshExtent + Magnitude(settings.pivot));
        reach = std::max(reach, particleReach + buffer.size[i] * Magnitude(settings.pivot));
    }
    const Vector3f margin(reach, reach, reach);
    return AABB((low + high) * 0.5f, (high - low) * 0.5f + margin);
}
}

void ParticleSystem::PrepareForUpdate(float deltaTime)
{
    m_FrameDeltaTime = deltaTime;
    m_State->gravity = m_Render.initial->GetGravity();
    if (m_ReadOnly->moveWithTransform)
        if (Kestrum::GameObject* host = GetGameObjectPtr(); host != nullptr && host->GetTransform() != nullptr)
            m_State->gravity = host->GetTransform()->InverseTransformDirection(m_State->gravity);
    if (m_State->needsInit)
    {
        ParticleRandom random(m_Render.initial->GetSeed());
        m_State->delayLeft = std::max(m_ReadOnly->startDelay.Evaluate(0.0f, random.Float01()), 0.0f);
        m_State->needsInit = 0;
    }
}

void ParticleSystem::UpdateStep(float deltaTime)
{
    const float dt = deltaTime * std::max(m_ReadOnly->speed, 0.0f);
    ParticleBuffer& buffer = *m_Render.buffer;
    const size_t count = buffer.GetParticleCount();
    const Vector3f gravityStep = m_State->gravity * dt;
    const bool falls = SqrMagnitude(gravityStep) > 1e-8f;
    for (size_t i = 0; i < count; ++i)
    {
        if (falls)
            buffer.velocity[i] = buffer.velocity[i] + gravityStep;
        buffer.agePercent[i] += dt * buffer.invStartLifetime[i] * 100.0f;
        const Vector3f v = buffer.velocity[i] + buffer.animatedVelocity[i];
        buffer.position[i] = buffer.position[i] + v * dt;
        buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    }
    KillDeadParticles();

    if (!m_State->playing || m_State->stopEmitting)
        return;
    float emitTime = dt;
    if (m_State->delayLeft > 0.0f)
    {
        const float waited = std::min(m_State->delayLeft, emitTime);
        m_State->delayLeft -= waited;
        emitTime -= waited;
    }
    if (emitTime <= 0.0f)
        return;
    const float length = std::max(m_ReadOnly->lengthInSec, 1e-4f);
    if (!m_ReadOnly->looping)
        emitTime = std::min(emitTime, std::max(length - m_State->loopTime, 0.0f));
    const float from = m_State->loopTime;
    float to = from + emitTime;
    const bool wrapped = m_ReadOnly->looping && to >= length;
    if (wrapped)
        to = std::fmod(to, length);
    if (m_Emission.GetEnabled())
    {
        // The emitter's own velocity is not tracked yet: emission over distance sees it still.
        uint32_t total = 0, continuous = 0;
        m_Emission.CalculateEmission(m_State->emissionAccumulator, total, continuous, m_Emission.GetRandom(), 0.0f,
                                     from, to, dt, length);
        EmitParticles(total);
    }
    m_State->loopTime = to;
    if (wrapped)
        ++m_State->loopCount;
    else if (!m_ReadOnly->looping && to >= length)
    {
        m_State->stopped = 1;
        m_State->stopEmitting = 1;
    }
}

void ParticleSystem::FinishUpdate()
{
    m_State->updateScheduled = 0;
    if (Kestrum::GameObject* host = GetGameObjectPtr())
        if (auto* renderer = host->QueryComponent<ParticleSystemRenderer>())
            renderer->SetLocalAABB(ComputeParticleBounds(*m_Render.buffer, renderer->GetSettings()));
}

void ParticleSystem::EmitParticles(size_t requested)
{
    ParticleBuffer& buffer = *m_Render.buffer;
    const size_t first = buffer.GetParticleCount();
    const size_t limit = static_cast<size_t>(std::max(GetMaxParticles(), 0));
    const size_t count = std::min(requested, limit > first ? limit - first : 0);
    if (count == 0)
        return;
    if (buffer.position.capacity() < first + count)
        buffer.Reserve((first + count + kReserveStep - 1) / kReserveStep * kReserveStep);
    buffer.Resize(first + count);

    const InitialModule& initial = *m_Render.initial;
    Vector3f origin(0.0f, 0.0f, 0.0f);
    if (!m_ReadOnly->moveWithTransform)
        if (Kestrum::GameObject* host = GetGameObjectPtr(); host != nullptr && host->GetTransform() != nullptr)
            origin = host->GetTransform()->GetPosition();
    const float cycle = m_State->loopTime / std::max(m_ReadOnly->lengthInSec, 1e-4f);
    ParticleRandom seeds(initial.GetSeed() + static_cast<uint32_t>(first) + static_cast<uint32_t>(m_State->loopCount));
    for (size_t i = first; i < first + count; ++i)
    {
        const uint32_t seed = seeds.Next();
        ParticleRandom random(seed + kLifetimeSeedOffset);
        const float lifetime = initial.startLifetime.Evaluate(cycle, random.Float01());
        const float speed = initial.startSpeed.Evaluate(cycle, random.Float01());
        const float size = initial.startSize.Evaluate(cycle, random.Float01());
        // Upwards within a cone of about 25 degrees, as the emitter's default shape sends them.
        ParticleRandom direction(seed + kDirectionSeedOffset);
        const float angle = direction.Float01() * 6.2831853f;
        const float spread = direction.Float01() * 0.45f;
        const Vector3f heading(std::cos(angle) * spread, 1.0f, std::sin(angle) * spread);
        buffer.position[i] = origin;
        buffer.velocity[i] = heading * (speed / std::sqrt(1.0f + spread * spread));
        buffer.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        buffer.rotation[i] = 0.0f;
        buffer.size[i] = size;
        buffer.color[i] = initial.startColor.Evaluate(cycle, random.Byte());
        buffer.randomSeed[i] = seed;
        buffer.agePercent[i] = 0.0f;
        buffer.invStartLifetime[i] = lifetime <= kShortestLifetime ? kShortestLifetimeInverse : 1.0f / lifetime;
    }
    const auto fillZero = [first, count](dynamic_array<float>& channel) {
        for (size_t i = first; i < first + count; ++i)
            channel[i] = 0.0f;
    };
    if (buffer.has3DRotation)
        fillZero(buffer.rotationX), fillZero(buffer.rotationY);
    if (buffer.hasRotationalSpeed)
    {
        fillZero(buffer.rotationalSpeed);
        if (buffer.has3DRotation)
            fillZero(buffer.rotationalSpeedX), fillZero(buffer.rotationalSpeedY);
    }
    for (int32_t k = 0; k < buffer.emitAccumulatorCount; ++k)
        fillZero(buffer.emitAccumulators[k]);
    for (size_t i = first; i < first + count; ++i)
    {
        if (buffer.hasAxisOfRotation)
            buffer.axisOfRotation[i] = Vector3f(0.0f, 1.0f, 0.0f);
        if (buffer.hasEmitterVelocityAtBirth)
            buffer.emitterVelocityAtBirth[i] = Vector3f(0.0f, 0.0f, 0.0f);
    }
}

void ParticleSystem::KillDeadParticles()
{
    // The last live particle fills each hole, and the slot is looked at again; one resize at the end.
    ParticleBuffer& buffer = *m_Render.buffer;
    size_t count = buffer.GetParticleCount();
    size_t i = 0;
    while (i < count)
    {
        if (buffer.agePercent[i] > 100.0f)
            buffer.CopyParticle(i, --count);
        else
            ++i;
    }
    if (count != buffer.GetParticleCount())
        buffer.Resize(count);
}
