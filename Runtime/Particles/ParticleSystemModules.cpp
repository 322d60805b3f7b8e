#include "Runtime/Particles/ParticleSystemModules.h"

#include "Runtime/Particles/ParticleSystemState.h"

#include <algorithm>
#include <cmath>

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

// Clamps a curve's scalar and rebuilds its fast form. NaN lands on the lower end.
void ClampScalar(MinMaxCurve& curve, float low, float high)
{
    const float value = curve.GetScalar();
    curve.SetScalar(value > low ? std::min(value, high) : low);
    curve.BuildSplitCubics();
}

float ClampValue(float value, float low, float high)
{
    return value > low ? std::min(value, high) : low;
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
      randomizeRotationDirection(0.0f),
      gravityModifier(0.0f),
      inheritVelocity(0.0f),
      rotation3D(false),
      maxNumParticles(kDefaultMaxNumParticles),
      seed(0)
{
}

void InitialModule::CheckConsistency()
{
    ClampScalar(startLifetime, 0.05f, 100000.0f);
    ClampScalar(startSize, 0.0f, HUGE_VALF);
    maxNumParticles = std::max(maxNumParticles, 0);
    randomizeRotationDirection = ClampValue(randomizeRotationDirection, 0.0f, 1.0f);
}

void InitialModule::Awake(const ParticleSystemReadOnlyState& readOnly)
{
    seed = SeedFrom(readOnly);
}

EmissionModule::EmissionModule()
    : ParticleSystemModule(true),
      type(kOverTime),
      rate(ConstantCurve(10.0f)),
      bursts(),
      burstCount(0)
{
    for (ParticleSystemEmissionBurst& burst : bursts)
        burst = {0.0f, 30, 30};
}

void EmissionModule::CheckConsistency()
{
    ClampScalar(rate, 0.0f, HUGE_VALF);
    // The bursts live in four slots; a larger stored count would read past them.
    burstCount = std::clamp(burstCount, 0, kMaxBursts);
    for (int i = 0; i < burstCount; ++i)
    {
        bursts[i].time = bursts[i].time > 0.0f ? bursts[i].time : 0.0f;
        bursts[i].maxParticles = std::max(bursts[i].minParticles, bursts[i].maxParticles);
    }
}

CollisionModule::CollisionModule()
    : ParticleSystemModule(false),
      type(0),
      collisionMode(0),
      dampen(ConstantCurve(0.0f)),
      bounce(ConstantCurve(1.0f)),
      energyLossOnCollision(ConstantCurve(0.0f)),
      minKillSpeed(0.0f),
      radiusScale(1.0f),
      maxCollisionShapes(256),
      quality(0),
      voxelSize(0.5f),
      collisionMessages(false),
      collidesWithDynamic(true),
      interiorCollisions(true),
      seed(0)
{
    collidesWith.m_Bits = 0xFFFFFFFFu;
}

void CollisionModule::CheckConsistency()
{
    ClampScalar(dampen, 0.0f, 1.0f);
    ClampScalar(bounce, 0.0f, 2.0f);
    ClampScalar(energyLossOnCollision, 0.0f, 1.0f);
    radiusScale = radiusScale > 0.01f ? radiusScale : 0.01f;
}

void CollisionModule::Awake(const ParticleSystemReadOnlyState& readOnly)
{
    seed = SeedFrom(readOnly);
}

ShapeModule::ShapeModule()
    : ParticleSystemModule(true),
      type(kCone),
      radius(1.0f),
      angle(25.0f),
      length(5.0f),
      boxX(1.0f),
      boxY(1.0f),
      boxZ(1.0f),
      arc(360.0f),
      placementMode(0),
      meshMaterialIndex(0),
      meshNormalOffset(0.0f),
      useMeshMaterialIndex(false),
      useMeshColors(true),
      randomDirection(false),
      seed(0)
{
}

void ShapeModule::CheckConsistency()
{
    type = std::clamp(type, static_cast<int32_t>(kSphere), static_cast<int32_t>(kSkinnedMeshRenderer));
    radius = ClampValue(radius, 0.01f, HUGE_VALF);
    angle = ClampValue(angle, 0.0f, 90.0f);
    length = ClampValue(length, 0.0f, HUGE_VALF);
    boxX = ClampValue(boxX, 0.0f, HUGE_VALF);
    boxY = ClampValue(boxY, 0.0f, HUGE_VALF);
    boxZ = ClampValue(boxZ, 0.0f, HUGE_VALF);
    arc = ClampValue(arc, 0.0f, 360.0f);
    placementMode = std::clamp(placementMode, 0, 2);
    meshMaterialIndex = std::max(meshMaterialIndex, 0);
}

void ShapeModule::Awake(const ParticleSystemReadOnlyState& readOnly)
{
    seed = SeedFrom(readOnly);
}
