/*
 * Sets the defaults of the initial, emission, collision and shape modules, forces their loaded
 * values into usable ranges, seeds their random generators and works out how many particles a step
 * emits. Each module follows the same pattern: the constructor gives defaults, CheckConsistency
 * repairs values, and Awake or ResetSeed restarts the generator. The seeds come from the system's
 * own seed or, when that is 0, from a counter shared by the whole process. Emission keeps its
 * fractional remainder in an array owned by the caller, so the same array has to be passed from
 * step to step.
 */
#include "Runtime/Particles/ParticleSystemModules.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Particles/ParticleSystemState.h"

#include <algorithm>
#include <cmath>

namespace
{
uint32_t s_RandomSeedCounter = 4919;

// A fixed seed gives the same sequence on every reset. With 0, each call takes a fresh value, so
// modules seeded one after another differ and a reset does not repeat the last run.
uint32_t SeedFrom(const ParticleSystemReadOnlyState& readOnly)
{
    return readOnly.randomSeed != 0 ? readOnly.randomSeed : NextRandomSeed();
}

MinMaxCurve ConstantCurve(float value)
{
    MinMaxCurve curve;
    curve.SetScalar(value);
    // The fast form is derived from the scalar, so it has to be rebuilt after the scalar is set.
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

// The comparison is false for NaN, which therefore becomes low. An upper end of HUGE_VALF leaves
// the value without a limit.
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

Vector3f InitialModule::GetGravity() const
{
    // Leaving early also keeps systems without gravity from asking for the physics module or
    // causing the warning below.
    if (gravityModifier == 0.0f)
        return Vector3f(0.0f, 0.0f, 0.0f);
    // Without the physics module the default gravity stands for its setting, and its absence is
    // reported once.
    if (IPhysics* physics = GetPhysicsModule())
        return physics->GetGravity() * gravityModifier;
    static bool s_ReportedMissingPhysics = false;
    if (!s_ReportedMissingPhysics)
    {
        s_ReportedMissingPhysics = true;
        WarningString("The ParticleSystem uses a gravityModifier, but the Physics Module is stripped, so using a "
                      "default value for gravity. Disable stripping in Player Settings to fix this.");
    }
    return Vector3f(0.0f, -9.81f, 0.0f) * gravityModifier;
}

void InitialModule::CheckConsistency()
{
    // Only the scalar of a curve is clamped here, not its shape. The start speed is left alone, so
    // it may be negative.
    ClampScalar(startLifetime, 0.05f, 100000.0f);
    ClampScalar(startSize, 0.0f, HUGE_VALF);
    maxNumParticles = std::max(maxNumParticles, 0);
    randomizeRotationDirection = ClampValue(randomizeRotationDirection, 0.0f, 1.0f);
}

void InitialModule::ResetSeed(const ParticleSystemReadOnlyState& readOnly)
{
    seed = SeedFrom(readOnly);
    random = ParticleRandom(seed);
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
    // Runs after the count is clamped, so the index stays inside the array. A minimum of 30 with a
    // maximum of 10 becomes 30 and 30, and a NaN time becomes 0.
    for (int i = 0; i < burstCount; ++i)
    {
        bursts[i].time = bursts[i].time > 0.0f ? bursts[i].time : 0.0f;
        bursts[i].maxParticles = std::max(bursts[i].minParticles, bursts[i].maxParticles);
    }
}

void EmissionModule::ResetSeed(const ParticleSystemReadOnlyState& readOnly)
{
    random = ParticleRandom(SeedFrom(readOnly));
}

// The length must be above 0, since the loop time is divided by it to get the curve position.
// Negative results are cut to 0, because the consistency check limits only the scalar.
float EmissionModule::RateAt(float loopTime, float length, float randomFactor) const
{
    return std::max(rate.Evaluate(loopTime / length, randomFactor), 0.0f);
}

void EmissionModule::CalculateEmission(float carry[2], uint32_t& total, uint32_t& continuous, ParticleRandom& generator,
                                       float emitterSpeed, float t0, float t1, float dt, float length) const
{
    // Drawn once per call, even if nothing is emitted, and shared by both parts of a wrapped step.
    const float randomFactor = generator.Float01();
    float amount;
    // Time below 0 emits nothing: a step from -0.1 to 0.1 counts as 0.1 seconds.
    const float a = std::max(t0, 0.0f), b = std::max(t1, 0.0f);
    if (type == kOverDistance)
        amount = RateAt(t1, length, randomFactor) * dt * emitterSpeed;
    else if (b < a)
        amount = b * RateAt(b, length, randomFactor) + (length - a) * RateAt(length, length, randomFactor);
    else
        amount = (b - a) * RateAt(b, length, randomFactor);
    // Tiny amounts get 1, which avoids dividing by zero.
    carry[0] = amount >= 0.0001f ? 1.0f / amount : 1.0f;
    // An amount of 2.5 with 0.3 carried over gives 2.8: two particles now and 0.8 kept for the
    // next step. Without the remainder, low rates at short steps would never emit.
    const float owed = amount + carry[1];
    const float whole = std::trunc(owed);
    carry[1] = owed - whole;
    // 4294967040 is the largest float that fits in 32 unsigned bits; converting a larger one would
    // be undefined.
    continuous = whole > 0.0f ? static_cast<uint32_t>(std::min(whole, 4294967040.0f)) : 0u;
    total = continuous;
    if (type == kOverDistance)
        return;
    if (b < a)
        total += CountBursts(0.0f, b, generator) + CountBursts(a, length + 0.0001f, generator);
    else
        total += CountBursts(a, b, generator);
}

uint32_t EmissionModule::CountBursts(float from, float to, ParticleRandom& generator) const
{
    uint32_t sum = 0;
    for (int i = 0; i < std::min(burstCount, kMaxBursts); ++i)
    {
        const ParticleSystemEmissionBurst& burst = bursts[i];
        // With the end left out, a burst on the border of two steps fires once, in the later step.
        if (!(burst.time >= from && burst.time < to))
            continue;
        const uint32_t low = burst.minParticles, high = burst.maxParticles;
        // Equal counts must be handled first, as the remainder below would divide by zero. Counts
        // of 10 and 20 give 10 to 19.
        if (low == high)
            sum += low;
        else if (low < high)
            sum += low + generator.Next() % (high - low);
        else
            sum += low - generator.Next() % (low - high);
    }
    return sum;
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
    // All 32 bits are set, so the default mask leaves nothing out.
    collidesWith.m_Bits = 0xFFFFFFFFu;
}

void CollisionModule::CheckConsistency()
{
    ClampScalar(dampen, 0.0f, 1.0f);
    ClampScalar(bounce, 0.0f, 2.0f);
    ClampScalar(energyLossOnCollision, 0.0f, 1.0f);
    // Written so that NaN also ends up at 0.01.
    radiusScale = radiusScale > 0.01f ? radiusScale : 0.01f;
}

void CollisionModule::Awake(const ParticleSystemReadOnlyState& readOnly)
{
    seed = SeedFrom(readOnly);
    random = ParticleRandom(seed);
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
    // An unknown type moves to the nearest end of the range: 99 becomes 14 and -3 becomes 0.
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
    ResetSeed(readOnly);
}

void ShapeModule::ResetSeed(const ParticleSystemReadOnlyState& readOnly)
{
    // The seed is stored next to the generator, so the value it was started from stays known even
    // when it came from the counter.
    seed = SeedFrom(readOnly);
    random = ParticleRandom(seed);
}
