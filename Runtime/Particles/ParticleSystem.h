#pragma once

#include "Runtime/ObjectModel/GameObjects/Component.h"

#include <cstdint>

// The playback state of a system: whether it counts as playing, whether the next play starts a new
// cycle, whether emission is held back, and when it was last stopped.
struct ParticleSystemRuntimeState
{
    uint8_t playing = 0;
    uint8_t stopped = 1;
    uint8_t stopEmitting = 0;
    // Particles or emission were changed from outside since the last new cycle.
    uint8_t externallyModified = 0;
    double stopTime = 0.0;
};

// The component that emits particles. It plays, stops, clears and emits by its playback flags and
// keeps the number of live particles; the particles themselves are not simulated yet, so they
// never age and a stopping system stays playing until it is cleared or deactivated.
class ParticleSystem : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 198;
    static constexpr char kClassName[] = "ParticleSystem";
    static constexpr int32_t kDefaultMaxParticles = 1000;

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;
    int32_t GetDynamicClassID() const override;
    // Leaving the active hierarchy (or being removed) ends playback and empties the system.
    void Deactivate(int32_t reason) override;

    // Nothing unless the game object is active in the hierarchy; a stopped system starts a new cycle.
    void Play();
    // Stops emitting and keeps the live particles; the system still counts as playing.
    void Stop();
    // Removes every live particle; a stopping system ends playing unless keepPlaying.
    void Clear(bool keepPlaying);
    // Adds count particles at once (below 1: nothing), up to the maximum; on an active game object
    // the system plays without emitting further.
    void Emit(int32_t count);

    bool IsPlaying() const { return m_State.playing != 0; }
    const ParticleSystemRuntimeState& GetState() const { return m_State; }
    int32_t GetParticleCount() const { return m_ParticleCount; }
    int32_t GetMaxParticles() const { return m_MaxParticles; }
    bool GetEmissionEnabled() const { return m_EmissionEnabled; }
    void SetEmissionEnabled(bool enabled);
    bool GetSubEmittersEnabled() const { return m_SubEmittersEnabled; }

private:
    ParticleSystemRuntimeState m_State;
    int32_t m_ParticleCount = 0;
    int32_t m_MaxParticles = kDefaultMaxParticles;
    bool m_EmissionEnabled = true;
    bool m_SubEmittersEnabled = false;
};
