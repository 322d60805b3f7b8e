#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"

#include <cstddef>
#include <cstdint>

class ParticleSystem;
struct ParticleSystemReadOnlyState;

// What every module of a particle system has: its "enabled" flag. The modules whose settings are
// not read by this build's simulation carry that flag alone.
class ParticleSystemModule
{
public:
    explicit ParticleSystemModule(bool enabledByDefault) : enabled(enabledByDefault) {}
    virtual ~ParticleSystemModule() = default;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool value) { enabled = value; }

protected:
    bool enabled;
};

// The settings a particle is born with, and the system's particle limit.
class InitialModule : public ParticleSystemModule
{
public:
    static constexpr int32_t kDefaultMaxNumParticles = 1000;

    InitialModule();

    // Seeds the module's own generator from "randomSeed", or from NextRandomSeed when that is 0.
    void Awake(const ParticleSystemReadOnlyState& readOnly);
    int32_t GetMaxNumParticles() const { return maxNumParticles; }
    void SetMaxNumParticles(int32_t value) { maxNumParticles = value < 0 ? 0 : value; }
    uint32_t GetSeed() const { return seed; }

    MinMaxCurve startLifetime;
    MinMaxCurve startSpeed;
    MinMaxCurve startSize;
    MinMaxGradient startColor;

private:
    int32_t maxNumParticles;
    uint32_t seed;
};

// One burst of the emission module: at time seconds into the cycle, between min and max particles.
struct ParticleSystemEmissionBurst
{
    float time;
    uint16_t minParticles;
    uint16_t maxParticles;
};

// The emission rate over the cycle and the bursts.
class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule();

    MinMaxCurve rate;
    ParticleSystemEmissionBurst bursts[kMaxBursts];
    int32_t burstCount;
};

// Whether and how particles collide: against planes (type 0) or the world (type 1), with the ray
// quality (0 high, 1 medium, 2 low) and whether contacts are delivered to scripts.
class CollisionModule : public ParticleSystemModule
{
public:
    CollisionModule();

    void Awake(const ParticleSystemReadOnlyState& readOnly);

    int32_t type;
    int32_t quality;
    bool collisionMessages;
    uint32_t seed;
};

class ParticleBuffer;

// Texture sheet animation: each particle runs through the tiles of a tilesX x tilesY sheet in row
// order (animationType 0) or along one row (1), "cycles" times over its life. The position it
// reports lies in [0, 1) over the whole sheet.
class UVModule : public ParticleSystemModule
{
public:
    // Tile counts are kept where a 15-bit row count and their product stay exact.
    static constexpr int32_t kMaxTiles = 32767;

    UVModule();

    // The sheet position of every particle in [from, to).
    void Update(const ParticleBuffer& particles, float* sheetPositions, size_t from, size_t to) const;
    // Clamps the read values into their ranges and rebuilds the curve's fast form.
    void CheckConsistency();

    MinMaxCurve frameOverTime;
    int32_t tilesX;
    int32_t tilesY;
    int32_t animationType;
    int32_t rowIndex;
    float cycles;
    bool randomRow;
};

// The shape particles are born in; the emitter's position until the shapes are built.
class ShapeModule : public ParticleSystemModule
{
public:
    ShapeModule();

    void Awake(const ParticleSystemReadOnlyState& readOnly);

    uint32_t seed;
};

#define KESTRUM_FLAG_ONLY_PARTICLE_MODULE(Name)                                                                        \
    class Name : public ParticleSystemModule                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        Name() : ParticleSystemModule(false) {}                                                                        \
    };

KESTRUM_FLAG_ONLY_PARTICLE_MODULE(SizeModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(RotationModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(ColorModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(VelocityModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(InheritVelocityModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(ForceModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(ExternalForcesModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(ClampVelocityModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(SizeBySpeedModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(RotationBySpeedModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(ColorBySpeedModule)
KESTRUM_FLAG_ONLY_PARTICLE_MODULE(SubModule)

#undef KESTRUM_FLAG_ONLY_PARTICLE_MODULE

// A seed for a module whose "randomSeed" is 0: a process-wide counter that starts at 4919 and
// hands out the next value on every call (the first call gives 4920).
uint32_t NextRandomSeed();
