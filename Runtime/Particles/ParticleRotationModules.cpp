// What the rotation over lifetime and rotation by speed modules add to the particles' angular
// velocities each step, and the rotation module's integral for procedural systems. Both turn the
// way the particle's start rotation was turned.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleCurveIntegrals.h"
#include "Runtime/Particles/ParticleSystemModules.h"

#include <algorithm>

namespace
{
// Samples a module's curves per particle and turns the result into rotation in one of two ways.
// The two Update methods add to the rotational speeds through AddAngularVelocity, one reading the
// curves by age and the other by speed, and ParticleSystem::Integrate later turns the particles by
// the sum. RotationModule::Integrate instead adds the whole angle since birth straight to the
// rotation channels. Blend and direction come from the particle's seed, so both ways pick the same
// curve and sign for it.
constexpr uint32_t kRotationSeedOffset = 0x6AED452Eu;
constexpr uint32_t kRotationBySpeedSeedOffset = 0xDEC4AEA1u;

// The three axes' curves: their own with separate axes, else the one curve for all.
struct AxisCurves
{
    const MinMaxCurve* x;
    const MinMaxCurve* y;
    const MinMaxCurve* z;
};

// The field named curve drives z in both cases. Used alone, it gives a buffer with 3D rotation the
// same rate about all three axes.
AxisCurves CurvesOf(const RotationModule& module)
{
    if (module.separateAxes)
        return {&module.x, &module.y, &module.curve};
    return {&module.curve, &module.curve, &module.curve};
}

template<class TimeOf>
void AddAngularVelocity(const RotationModule& module, uint32_t seedOffset, ParticleBuffer& particles, size_t from,
                        size_t to, float randomizeRotationDirection, TimeOf timeOf)
{
    if (!particles.hasRotationalSpeed)
        return;
    const AxisCurves curves = CurvesOf(module);
    const bool threeAxes = particles.has3DRotation != 0;
    for (size_t i = from; i < to; ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float sign = InitialModule::RotationDirectionSign(seed, randomizeRotationDirection);
        const float blend = ParticleFloat01(seed, seedOffset);
        const float t = timeOf(i);
        // Added rather than assigned, because both modules may write this channel in the same
        // step.
        particles.rotationalSpeed[i] += sign * curves.z->Evaluate(t, blend);
        if (threeAxes)
        {
            particles.rotationalSpeedX[i] += sign * curves.x->Evaluate(t, blend);
            particles.rotationalSpeedY[i] += sign * curves.y->Evaluate(t, blend);
        }
    }
}

// The integral runs over the 0 to 1 life, so dividing by invStartLifetime turns it into seconds. A
// constant 2 at half of a 4 s life gives 2 * 0.5 / 0.25 = 4.
void IntegrateAxis(const MinMaxCurve& curve, dynamic_array<float>& rotation, ParticleBuffer& particles,
                   float randomizeRotationDirection)
{
    const CurveIntegral integral(curve, CurveIntegral::kOnce);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const uint32_t seed = particles.randomSeed[i];
        const float sign = InitialModule::RotationDirectionSign(seed, randomizeRotationDirection);
        const float blend = ParticleFloat01(seed, kRotationSeedOffset);
        const float turned = integral.Evaluate(particles.agePercent[i] * 0.01f, blend);
        rotation[i] += sign * turned / particles.invStartLifetime[i];
    }
}
}

void RotationModule::Update(ParticleBuffer& particles, size_t from, size_t to, float randomizeRotationDirection) const
{
    AddAngularVelocity(*this, kRotationSeedOffset, particles, from, to, randomizeRotationDirection,
                       [&](size_t i) { return particles.agePercent[i] * 0.01f; });
}

void RotationModule::Integrate(ParticleBuffer& particles, float randomizeRotationDirection) const
{
    IntegrateAxis(curve, particles.rotation, particles, randomizeRotationDirection);
    if (!separateAxes)
        return;
    // The x and y channels have to exist before IntegrateAxis adds to them.
    if (!particles.has3DRotation)
        particles.Enable3DRotation();
    IntegrateAxis(x, particles.rotationX, particles, randomizeRotationDirection);
    IntegrateAxis(y, particles.rotationY, particles, randomizeRotationDirection);
}

void RotationBySpeedModule::Update(ParticleBuffer& particles, size_t from, size_t to,
                                   float randomizeRotationDirection) const
{
    // With scale 0.25 and offset -0.25, speed 3 reads the curve at 0.5, while speed 9 gives 2 and
    // is clamped to 1.
    const ScaleOffset map = RangeToScaleOffset(range.x, range.y);
    AddAngularVelocity(*this, kRotationBySpeedSeedOffset, particles, from, to, randomizeRotationDirection,
                       [&](size_t i) {
                           const float speed = Magnitude(particles.velocity[i] + particles.animatedVelocity[i]);
                           return std::clamp(speed * map.scale + map.offset, 0.0f, 1.0f);
                       });
}
