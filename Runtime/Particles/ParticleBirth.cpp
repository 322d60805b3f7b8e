// The birth of particles within a step: how many the emission asks for, their start values and
// shape, and the pre-advance that places each one where and when it was born inside the step.
// Also the procedural batches, which record emission and rebuild the particles in closed form.

#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>

namespace
{
constexpr size_t kReserveStep = 64;

// 1 gives 64, 64 stays 64 and 65 gives 128, so a slowly growing buffer does not reallocate at each
// birth.
size_t RoundUpToReserveStep(size_t count)
{
    return (count + kReserveStep - 1) / kReserveStep * kReserveStep;
}

// Particles that move with the transform are kept in the emitter's own space, so their births need
// no transform; the others are placed in the world at once.
Matrix4x4f EmissionMatrix(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state)
{
    if (!readOnly.moveWithTransform)
        return state.localToWorld;
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}
}

uint32_t ParticleSystem::CountEmission(float accumulator[2], uint32_t& continuousCount, const Vector3f& emitterVelocity,
                                       float fromLoopTime, float toLoopTime, float step)
{
    // Cleared before the early return, so a disabled emission leaves the caller with 0 for both
    // counts.
    continuousCount = 0;
    if (!m_Emission.GetEnabled())
        return 0;
    uint32_t total = 0;
    m_Emission.CalculateEmission(accumulator, total, continuousCount, m_Emission.GetRandom(),
                                 Magnitude(emitterVelocity), fromLoopTime, toLoopTime, step, m_ReadOnly->lengthInSec);
    return total;
}

// Returns the index of the first new particle. With 90 particles, a maximum of 100 and a count of
// 20, it resizes to 100 and returns 90, so ten are born. With the maximum lowered to 50 it cuts
// the buffer to 50 and returns 50, so none are. The new slots are uninitialized until
// BirthParticles fills them.
size_t ParticleSystem::ReserveAndGrow(ParticleBuffer& particles, size_t count)
{
    const size_t before = particles.GetParticleCount();
    const size_t limit = static_cast<size_t>(std::max(GetMaxParticles(), 0));
    const size_t after = std::min(limit, before + count);
    particles.Reserve(RoundUpToReserveStep(after));
    particles.Resize(after);
    return std::min(after, before);
}

void ParticleSystem::EmitParticles(ParticleBuffer& particles, uint32_t continuousCount, uint32_t count, float loopTime,
                                   float step, float remainingSteps)
{
    if (count == 0)
        return;
    // The limit may admit fewer than count. Rate particles come first in the new range, so bursts
    // are the first to be cut.
    const size_t first = ReserveAndGrow(particles, count);
    BirthParticles(particles, EmissionMatrix(*m_ReadOnly, *m_State), first, step, loopTime, remainingSteps,
                   continuousCount, m_State->emissionAccumulator, m_State->emitterVelocity);
}

// remainingSteps is how many steps of the frame are still to run after this one. With t = 0.5, two
// steps left and a step of 0.02, a particle is moved back by 2.5 * 0.02 = 0.05 seconds of emitter
// motion.
void ParticleSystem::BirthParticles(ParticleBuffer& particles, const Matrix4x4f& emission, size_t first, float step,
                                    float loopTime, float remainingSteps, uint32_t continuousCount,
                                    const float accumulator[2], const Vector3f& emitterVelocity)
{
    ParticleSystemRuntimeState& state = *m_State;
    // The order matters: Start gives the new slots their values, the shape then works on them, and
    // ApplyStartSpeed multiplies the velocity those two left behind.
    m_Render.initial->Start(*m_ReadOnly, state, particles, emission, first, loopTime);
    if (m_Shape.GetEnabled())
        m_Shape.Start(state, particles, emission, first, true);
    ApplyStartSpeed(particles, first, loopTime);

    // Each particle spread by the rate was born a fraction t of the step ago (the carry's reciprocal
    // of the step's amount, then its remainder); bursts are born at the step's end.
    size_t count = particles.GetParticleCount();
    for (size_t i = first; i < count;)
    {
        const size_t k = i - first;
        float t = 0.0f;
        // With an accumulator of {0.25, 0.5}, particles 0 to 3 get t = 0.125, 0.375, 0.625 and
        // 0.875, evenly spaced over the step.
        if (k < continuousCount)
            t = std::clamp((float(k) + accumulator[1]) * accumulator[0], 0.0f, 1.0f);
        const float advance = t * step;
        // Called for one particle at a time because each has its own advance, and before the move
        // below, which uses the velocity the modules leave.
        UpdateModules(particles, i, i + 1, advance);
        // The emitter matrix is the frame's end: move the particle back to where the emitter was.
        particles.position[i] = particles.position[i] - emitterVelocity * ((t + remainingSteps) * step);
        particles.agePercent[i] += advance * 100.0f * particles.invStartLifetime[i];
        if (particles.agePercent[i] > 100.0f)
        {
            // i is not advanced, since slot i must be looked at again after the removal. The
            // channels keep their size until the Resize after the loop.
            KillParticle(particles, i, count);
            continue;
        }
        const Vector3f velocity = particles.velocity[i] + particles.animatedVelocity[i];
        particles.position[i] = particles.position[i] + velocity * advance;
        if (particles.hasRotationalSpeed)
        {
            particles.rotation[i] += advance * particles.rotationalSpeed[i];
            if (particles.has3DRotation)
            {
                particles.rotationX[i] += advance * particles.rotationalSpeedX[i];
                particles.rotationY[i] += advance * particles.rotationalSpeedY[i];
            }
        }
        ++i;
    }
    particles.Resize(count);
}

void ParticleSystem::ApplyStartSpeed(ParticleBuffer& particles, size_t first, float loopTime)
{
    const MinMaxCurve& speed = m_Render.initial->startSpeed;
    const float t = loopTime / m_ReadOnly->lengthInSec;
    // The random factor depends only on the particle's seed and a fixed offset. RebuildFromBatches
    // uses the same expression, so both paths give a seed the same start speed at the same t.
    for (size_t i = first; i < particles.GetParticleCount(); ++i)
        particles.velocity[i] =
            particles.velocity[i] * speed.Evaluate(t, ParticleFloat01(particles.randomSeed[i], kStartSpeedSeedOffset));
    const InheritVelocityModule& inherit = *m_InheritVelocity;
    const int16_t curveState = inherit.curve.GetState();
    // Only a constant share, in mode 0 and for particles that do not move with the transform, is
    // added once here.
    if (m_ReadOnly->moveWithTransform || !inherit.GetEnabled() || inherit.mode != 0 ||
        (curveState != kMinMaxScalar && curveState != kMinMaxRandomBetweenTwoConstants))
        return;
    // Curve-shaped inheritance goes through the velocity-at-birth channel and the module's update.
    for (size_t i = first; i < particles.GetParticleCount(); ++i)
    {
        const float share =
            inherit.curve.Evaluate(t, ParticleFloat01(particles.randomSeed[i], kInheritVelocitySeedOffset));
        particles.velocity[i] = particles.velocity[i] + m_State->emitterVelocity * share;
    }
}

void ParticleSystem::RecordBatch(uint32_t continuousCount, uint32_t count, float emissionTime, float step)
{
    dynamic_array<EmissionBatch>& batches = m_State->emissionBatches;
    uint64_t recorded = 0;
    for (const EmissionBatch& batch : batches)
        recorded += static_cast<uint64_t>(batch.count);
    const uint64_t limit = static_cast<uint64_t>(std::max(GetMaxParticles(), 0));
    // Particles of earlier batches count against the maximum: with 90 recorded, a maximum of 100
    // and a count of 20, the new batch gets 10. The sums are 64-bit, so they cannot wrap.
    const uint64_t kept = std::min(limit, recorded + count);
    if (kept <= recorded)
        return;
    const float* accumulator = m_State->emissionAccumulator;
    // The age starts at 0. The interval is the time between two rate births: 0.25 of a 0.02 step
    // is 0.005 seconds. The offset is counted in intervals, not seconds.
    batches.push_back(EmissionBatch{emissionTime, 0.0f, accumulator[1], accumulator[0] * step,
                                    static_cast<int32_t>(kept - recorded), continuousCount, 0u});
}

void ParticleSystem::RebuildFromBatches(ParticleBuffer& particles)
{
    dynamic_array<EmissionBatch>& batches = m_State->emissionBatches;
    size_t total = 0;
    for (const EmissionBatch& batch : batches)
        total += static_cast<size_t>(std::max(batch.count, 0));
    // Nothing carries over from the previous rebuild; the batches are the lasting state and the
    // particles are derived from them.
    particles.Resize(0);
    particles.Reserve(total);
    const Matrix4x4f emission = EmissionMatrix(*m_ReadOnly, *m_State);
    const Vector3f gravity = m_State->gravity;
    const MinMaxCurve& speed = m_Render.initial->startSpeed;
    for (size_t b = 0; b < batches.size();)
    {
        const EmissionBatch batch = batches[b];
        const size_t first = particles.GetParticleCount();
        m_Render.initial->StartBatch(*m_ReadOnly, *m_State, particles, batch);
        if (m_Shape.GetEnabled())
            m_Shape.Start(*m_State, particles, emission, first, true);
        const float t = batch.emissionTime / m_ReadOnly->lengthInSec;
        for (size_t i = first; i < particles.GetParticleCount(); ++i)
        {
            const size_t k = i - first;
            Vector3f& velocity = particles.velocity[i];
            velocity = velocity * speed.Evaluate(t, ParticleFloat01(particles.randomSeed[i], kStartSpeedSeedOffset));
            // Seconds since birth. With age 1, interval 0.005 and offset 0.5, rate particle 3 gets
            // 1 + 0.005 * 3.5 = 1.0175; a burst particle gets the batch's age.
            const float tau =
                k < batch.continuousCount ? batch.age + batch.interval * (batch.offset + float(k)) : batch.age;
            // Must come before the velocity update, as it needs the launch velocity. With speed 5,
            // gravity -10 and tau = 2 the particle moves 10 - 20 = -10 and ends at speed -15.
            particles.position[i] = particles.position[i] + velocity * tau + gravity * (0.5f * tau * tau);
            velocity = velocity + gravity * tau;
        }
        if (particles.GetParticleCount() == first)
        {
            // A batch that yields no particles is dropped by moving the last one into its place. b
            // stays, so the moved batch is handled next; batch order is not kept.
            batches[b] = batches.back();
            batches.resize_uninitialized(batches.size() - 1);
            continue;
        }
        ++b;
    }
    // What the lifetime modules did since each particle's birth, over all particles at once.
    if (m_Render.rotation->GetEnabled())
        m_Render.rotation->Integrate(particles, m_Render.initial->randomizeRotationDirection);
    if (m_Velocity->GetEnabled())
        m_Velocity->UpdateClosedForm(*m_ReadOnly, *m_State, particles);
    if (m_Force->GetEnabled())
        m_Force->ApplyClosedForm(*m_ReadOnly, *m_State, particles);
}
