// The start values of new particles, and the initial module's share of every step.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"

namespace
{
// Lifetimes at or below this are stored as this inverse: the particle dies in its next step.
constexpr float kShortestLifetime = 1e-5f;
constexpr float kShortestLifetimeInverse = 100000.0f;
// Batches reserve room in steps of this many particles.
constexpr size_t kBatchReserveStep = 64;

// The draws every particle starts with, in the order they are taken.
struct StartDraws
{
    uint8_t color;
    float size;
    float lifetime;
    float rotation;
};

// WriteStartValues and StartBatch both draw through here, so the lifetime one tests is the
// lifetime the other writes. Reordering the calls changes the particles that a given random state
// produces.
StartDraws DrawStart(ParticleRandom& random)
{
    StartDraws draws;
    draws.color = random.Byte();
    draws.size = random.Float01();
    draws.lifetime = random.Float01();
    draws.rotation = random.Float01();
    return draws;
}

void ZeroAt(dynamic_array<float>& channel, size_t i)
{
    channel[i] = 0.0f;
}
}

float InitialModule::RotationDirectionSign(uint32_t particleSeed, float randomizeRotationDirection)
{
    return ParticleFloat01(particleSeed, kRotationDirectionSeedOffset) > randomizeRotationDirection ? 1.0f : -1.0f;
}

void InitialModule::WriteStartValues(const ParticleSystemRuntimeState& state, ParticleBuffer& particles, size_t i,
                                     float t, const Vector3f& origin, const Vector3f& heading)
{
    const StartDraws draws = DrawStart(random);
    particles.color[i] = startColor.Evaluate(t, draws.color);
    const float size = startSize.Evaluate(t, draws.size);
    // The comparison is false for NaN too, so a negative or NaN size becomes 0.
    particles.size[i] = size > 0.0f ? size : 0.0f;
    // Also catches a NaN or negative lifetime set from script: the particle dies at once.
    const float lifetime = startLifetime.Evaluate(t, draws.lifetime);
    particles.invStartLifetime[i] = lifetime > kShortestLifetime ? 1.0f / lifetime : kShortestLifetimeInverse;
    // Taken after the four start draws, so a kept particle uses five draws in all, and before the
    // sign, which is derived from it.
    const uint32_t particleSeed = random.Next();
    particles.randomSeed[i] = particleSeed;
    const float sign = RotationDirectionSign(particleSeed, randomizeRotationDirection);
    particles.rotation[i] = sign * startRotation.Evaluate(t, draws.rotation);
    if (particles.has3DRotation)
    {
        // All three axes use the same draw and the same sign, so one random value ties the angles
        // together.
        particles.rotationX[i] = rotation3D ? sign * startRotationX.Evaluate(t, draws.rotation) : 0.0f;
        particles.rotationY[i] = rotation3D ? sign * startRotationY.Evaluate(t, draws.rotation) : 0.0f;
    }
    particles.position[i] = origin;
    particles.velocity[i] = heading;
    particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    particles.agePercent[i] = 0.0f;
    if (particles.hasRotationalSpeed)
    {
        ZeroAt(particles.rotationalSpeed, i);
        if (particles.has3DRotation)
            ZeroAt(particles.rotationalSpeedX, i), ZeroAt(particles.rotationalSpeedY, i);
    }
    if (particles.hasEmitterVelocityAtBirth)
        particles.emitterVelocityAtBirth[i] = state.emitterVelocity;
    if (particles.hasAxisOfRotation)
        particles.axisOfRotation[i] = Vector3f(0.0f, 0.0f, 1.0f);
    for (int32_t k = 0; k < particles.emitAccumulatorCount; ++k)
        ZeroAt(particles.emitAccumulators[k], i);
}

void InitialModule::Start(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                          ParticleBuffer& particles, const Matrix4x4f& emission, size_t fromIndex, float time)
{
    // A moment 2 seconds into a 5 second system gives t = 0.4. The particles from fromIndex on
    // must already exist in the buffer; they share this t, and none is dropped.
    const float t = time / readOnly.lengthInSec;
    const Vector3f origin = MatrixTranslation(emission);
    const Vector3f heading = NormalizeOrZero(MatrixColumn(emission, 2));
    for (size_t i = fromIndex; i < particles.GetParticleCount(); ++i)
        WriteStartValues(state, particles, i, t, origin, heading);
}

void InitialModule::StartBatch(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                               ParticleBuffer& particles, const EmissionBatch& batch)
{
    if (batch.count <= 0)
        return;
    const size_t wanted = particles.GetParticleCount() + static_cast<size_t>(batch.count);
    // Rounds up to a multiple of 64 so that the one-by-one Resize below works within room reserved
    // once: 70 particles and a batch of 10 want 80, and (80 + 63) / 64 * 64 gives 128.
    particles.Reserve((wanted + kBatchReserveStep - 1) / kBatchReserveStep * kBatchReserveStep);
    Matrix4x4f emission;
    if (readOnly.moveWithTransform)
        emission.SetIdentity();
    else
        emission = state.localToWorld;
    const Vector3f origin = MatrixTranslation(emission);
    const Vector3f heading = MatrixColumn(emission, 2);
    const float t = batch.emissionTime / readOnly.lengthInSec;
    for (int32_t i = 0; i < batch.count; ++i)
    {
        // The same four draws a kept particle starts with: a dropped one costs exactly these.
        ParticleRandom probe = random;
        const StartDraws draws = DrawStart(random);
        const float evaluated = startLifetime.Evaluate(t, draws.lifetime);
        const float lifetime = evaluated > 0.0f ? evaluated : 0.0f;
        // The first continuousCount particles are spaced by the interval; the others have no
        // spread. The index counts dropped particles too, so a drop does not shift the rest. With
        // lifetime 1, age 0.05, offset 0.5 and interval 0.1, i = 2 has spread 0.25 and remaining
        // 0.7.
        const float spread =
            static_cast<uint64_t>(i) < batch.continuousCount ? (float(i) + batch.offset) * batch.interval : 0.0f;
        const float remaining = lifetime - batch.age - spread;
        // Written as a negation so that a NaN remaining time is dropped as well.
        if (!(remaining > 0.0f))
            continue;
        // Rewinds the four draws so that WriteStartValues takes the same ones again and the
        // particle gets the lifetime just tested.
        random = probe;
        const size_t at = particles.GetParticleCount();
        particles.Resize(at + 1);
        WriteStartValues(state, particles, at, t, origin, heading);
        // Replaces the zero age from WriteStartValues with the share of life already spent: 0.7
        // left of 1 gives 30 percent.
        particles.agePercent[at] = (1.0f - remaining / lifetime) * 100.0f;
        particles.invStartLifetime[at] = 1.0f / lifetime;
    }
}

void InitialModule::Update(const ParticleSystemRuntimeState& state, ParticleBuffer& particles, size_t from, size_t to,
                           bool clearRotationalSpeed, float dt) const
{
    const Vector3f fall = state.gravity * dt;
    // A velocity change no longer than about 0.0001 (squared, 1e-8) is skipped, which covers zero
    // gravity and a zero dt.
    if (SqrMagnitude(fall) > 1e-8f)
        for (size_t i = from; i < to; ++i)
            particles.velocity[i] = particles.velocity[i] + fall;
    // Cleared for the whole range on each update, so animated velocity from an earlier step does
    // not carry over.
    for (size_t i = from; i < to; ++i)
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
    if (!clearRotationalSpeed || !particles.hasRotationalSpeed)
        return;
    for (size_t i = from; i < to; ++i)
    {
        particles.rotationalSpeed[i] = 0.0f;
        if (particles.has3DRotation)
            particles.rotationalSpeedX[i] = particles.rotationalSpeedY[i] = 0.0f;
    }
}
