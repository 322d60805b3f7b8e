#include "Runtime/Particles/ParticleSystemModules.h"

#include "Runtime/Particles/ParticleSystemState.h"

namespace
{
uint32_t s_RandomSeedCounter = 4919;

uint32_t SeedFrom(const ParticleSystemReadOnlyState& readOnly)
{
    return readOnly.randomSeed != 0 ? readOnly.randomSeed : NextRandomSeed();
}

MinMaxCurve ConstantCurve(float value)
{
    MinMaxCurve curve;
    curve.SetScalar(value);
    curve.BuildSplitCubics();
    return curve;
}
}

uint32_t NextRandomSeed()
{
    return ++s_RandomSeedCounter;
}

InitialModule::InitialModule()
    : ParticleSystemModule(true),
      startLifetime(ConstantCurve(5.0f)),
      startSpeed(ConstantCurve(5.0f)),
      startSize(ConstantCurve(1.0f)),
      maxNumParticles(kDefaultMaxNumParticles),
      seed(0)
{
}

void InitialModule::Awake(const ParticleSystemReadOnlyState& readOnly)
{
    seed = SeedFrom(readOnly);
}

EmissionModule::EmissionModule() : ParticleSystemModule(true), rate(ConstantCurve(10.0f)), bursts(), burstCount(0) {}

CollisionModule::CollisionModule() : ParticleSystemModule(false), type(0), quality(0), collisionMessages(false), seed(0)
{
}

void CollisionModule::Awake(const ParticleSystemReadOnlyState& readOnly)
{
    seed = SeedFrom(readOnly);
}

ShapeModule::ShapeModule() : ParticleSystemModule(true), seed(0) {}

void ShapeModule::Awake(const ParticleSystemReadOnlyState& readOnly)
{
    seed = SeedFrom(readOnly);
}
