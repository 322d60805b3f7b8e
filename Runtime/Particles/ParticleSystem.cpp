#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/ObjectModel/Managers/TimeManager.h"

#include <algorithm>

namespace
{
double Now()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetCurTime() : 0.0;
}
}

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

ParticleSystem::~ParticleSystem() = default;

int32_t ParticleSystem::GetDynamicClassID() const
{
    return kClassID;
}

void ParticleSystem::Deactivate(int32_t reason)
{
    Stop();
    Clear(false);
    Super::Deactivate(reason);
}

void ParticleSystem::Play()
{
    if (!IsActive())
        return;
    m_State.stopEmitting = 0;
    m_State.playing = 1;
    if (m_State.stopped)
        m_State.externallyModified = 0;
}

void ParticleSystem::Stop()
{
    m_State.stopped = 1;
    m_State.stopEmitting = 1;
    m_State.stopTime = Now();
}

void ParticleSystem::Clear(bool keepPlaying)
{
    m_ParticleCount = 0;
    m_State.stopTime = 0.0;
    if (m_State.stopEmitting && !keepPlaying)
        m_State.playing = 0;
}

void ParticleSystem::Emit(int32_t count)
{
    if (count < 1)
        return;
    if (IsActive())
    {
        m_State.playing = 1;
        m_State.stopEmitting = 1;
        m_State.stopTime = Now();
    }
    m_ParticleCount += std::min(count, std::max(m_MaxParticles - m_ParticleCount, 0));
}

void ParticleSystem::SetEmissionEnabled(bool enabled)
{
    m_EmissionEnabled = enabled;
    m_State.externallyModified = 1;
}
