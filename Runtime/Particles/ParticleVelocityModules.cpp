// What the velocity over lifetime, velocity limit and inherit velocity modules do to particles in
// each step, and the velocity module's closed form and displacement bounds for procedural systems.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleCurveIntegrals.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"

#include <cmath>

namespace
{
// Update and UpdateClosedForm both draw with this offset, so a particle gets the same three random
// factors from either, in every step of its life.
constexpr uint32_t kVelocitySeedOffset = static_cast<uint32_t>(-520366028);
// Below this total speed a particle has no direction to keep: the limit brings it to rest.
constexpr float kSmallestSpeed = 0.00001f;

// The excess of speed above limit shrinks to keep of it; a speed within the limit stays.
float DampenSpeed(float speed, float limit, float keep)
{
    // With speed 10, limit 4 and keep 0.25 the result is 4 * 0.75 + 10 * 0.25 = 5.5; keep 0 cuts
    // straight to the limit and keep 1 changes nothing.
    return speed > limit ? limit * (1.0f - keep) + speed * keep : speed;
}
}

// Adds the curves' velocity to animatedVelocity for particles in [from, to). It accumulates and
// does not overwrite, so contributions already made in the step survive.
void VelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                            ParticleBuffer& particles, size_t from, size_t to) const
{
    const ModuleSpaceMatrices space =
        SelectModuleSpaceMatrices(!readOnly.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    // Constant curves depend on neither age nor random factor, so one vector, transformed once,
    // serves the whole range.
    if (AllCurvesConstant(x, y, z))
    {
        const Vector3f value(x.GetScalar(), y.GetScalar(), z.GetScalar());
        const Vector3f added = space.needed ? MultiplyVector3x3(space.toSimulation, value) : value;
        for (size_t i = from; i < to; ++i)
            particles.animatedVelocity[i] = particles.animatedVelocity[i] + added;
        return;
    }
    for (size_t i = from; i < to; ++i)
    {
        const AxisFactors r = DrawAxisFactors(particles.randomSeed[i], kVelocitySeedOffset);
        const float age = particles.agePercent[i] * 0.01f;
        Vector3f value(x.Evaluate(age, r.x), y.Evaluate(age, r.y), z.Evaluate(age, r.z));
        // The curves are authored in the module's space. The 3x3 product turns and scales the
        // vector without the matrix's translation, which must not affect a velocity.
        if (space.needed)
            value = MultiplyVector3x3(space.toSimulation, value);
        particles.animatedVelocity[i] = particles.animatedVelocity[i] + value;
    }
}

// Adds the displacement from birth up to the current age, not that of one step, so position must
// not already contain this module's share. The current velocity is added as well, for code that
// reads animatedVelocity.
void VelocityModule::UpdateClosedForm(const ParticleSystemReadOnlyState& readOnly,
                                      const ParticleSystemRuntimeState& state, ParticleBuffer& particles) const
{
    const ModuleSpaceMatrices space =
        SelectModuleSpaceMatrices(!readOnly.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    const CurveIntegral ix(x, CurveIntegral::kOnce), iy(y, CurveIntegral::kOnce), iz(z, CurveIntegral::kOnce);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const AxisFactors r = DrawAxisFactors(particles.randomSeed[i], kVelocitySeedOffset);
        const float age = particles.agePercent[i] * 0.01f;
        // The integral runs over normalized age, so it needs the lifetime as a factor to become a
        // distance. A constant velocity of 2 at age 0.5 with lifetime 4 integrates to 1 and gives
        // 4, which is 2 units per second for 2 seconds.
        const float lifetime = 1.0f / particles.invStartLifetime[i];
        Vector3f displacement(ix.Evaluate(age, r.x), iy.Evaluate(age, r.y), iz.Evaluate(age, r.z));
        displacement = displacement * lifetime;
        Vector3f value(x.Evaluate(age, r.x), y.Evaluate(age, r.y), z.Evaluate(age, r.z));
        if (space.needed)
        {
            displacement = MultiplyVector3x3(space.toSimulation, displacement);
            value = MultiplyVector3x3(space.toSimulation, value);
        }
        particles.position[i] = particles.position[i] + displacement;
        particles.animatedVelocity[i] = particles.animatedVelocity[i] + value;
    }
}

// Scales each axis's integral extremes by the lifetime, which must not be negative or low and high
// would change places. A world-space module has the box converted to local space afterwards.
void VelocityModule::GetDisplacementBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& worldToLocal,
                                           float lifetime) const
{
    const ValueRange rx = x.FindIntegratedRange(), ry = y.FindIntegratedRange(), rz = z.FindIntegratedRange();
    low = Vector3f(rx.first, ry.first, rz.first) * lifetime;
    high = Vector3f(rx.second, ry.second, rz.second) * lifetime;
    if (inWorldSpace)
        TransformBoxDirections(low, high, worldToLocal);
}

// Limits the sum of velocity and animatedVelocity but writes only velocity. Anything added to
// animatedVelocity after this call therefore escapes the limit for the step.
void ClampVelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                                 ParticleBuffer& particles, size_t from, size_t to, float dt) const
{
    // Dampen is the share of the excess removed per 1/30 second, and the power makes it
    // independent of step length. With dampen 0.5, one step of 1/15 second keeps 0.25, the same as
    // two steps of 1/30 keeping 0.5 each.
    const float keep = std::pow(1.0f - dampen, dt * 30.0f);
    if (!separateAxis)
    {
        for (size_t i = from; i < to; ++i)
        {
            const Vector3f total = particles.velocity[i] + particles.animatedVelocity[i];
            float speed = Magnitude(total);
            // The threshold avoids dividing by a speed near zero. A zero direction makes the new
            // velocity cancel animatedVelocity exactly.
            const Vector3f direction = speed > kSmallestSpeed ? total / speed : Vector3f(0.0f, 0.0f, 0.0f);
            const float age = particles.agePercent[i] * 0.01f;
            const float limit =
                magnitude.Evaluate(age, ParticleFloat01(particles.randomSeed[i], kVelocityLimitSeedOffset));
            speed = DampenSpeed(speed, limit, keep);
            // The animated part is taken out again so that the sum has the dampened speed.
            // Velocity 6 plus animated 4 along one line, with limit 4 and keep 0.5, goes from 10
            // to 7 and stores 3.
            particles.velocity[i] = direction * speed - particles.animatedVelocity[i];
        }
        return;
    }
    const ModuleSpaceMatrices space =
        SelectModuleSpaceMatrices(!readOnly.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
    const MinMaxCurve* limits[3] = {&x, &y, &z};
    for (size_t i = from; i < to; ++i)
    {
        Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
        // Each axis has its own limit along the module's axes, so the total is expressed in that
        // space before it is split into components.
        if (space.needed)
            v = MultiplyVector3x3(space.toModule, v);
        const AxisFactors r = DrawAxisFactors(particles.randomSeed[i], kVelocityLimitSeedOffset);
        const float factors[3] = {r.x, r.y, r.z};
        float components[3] = {v.x, v.y, v.z};
        const float age = particles.agePercent[i] * 0.01f;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float limit = limits[axis]->Evaluate(age, factors[axis]);
            // The limit applies to the size of the component and the sign is put back afterwards:
            // -8 with limit 2 and keep 0.5 becomes -5.
            const float sign = components[axis] < 0.0f ? -1.0f : 1.0f;
            components[axis] = sign * DampenSpeed(std::fabs(components[axis]), limit, keep);
        }
        Vector3f own = Vector3f(components[0], components[1], components[2]) - particles.animatedVelocity[i];
        if (space.needed)
            own = MultiplyVector3x3(space.toSimulation, own);
        particles.velocity[i] = own;
    }
}

void InheritVelocityModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                                   ParticleBuffer& particles, size_t from, size_t to) const
{
    if (readOnly.moveWithTransform)
        return;
    const int16_t curveState = curve.GetState();
    // In mode 0 a curve in either of these two states adds nothing here; only the other curve
    // states go on to the loop.
    if (mode == 0 && (curveState == kMinMaxScalar || curveState == kMinMaxRandomBetweenTwoConstants))
        return;
    // Modes other than 1 index emitterVelocityAtBirth below, so they must stop here when the
    // buffer does not carry that array.
    if (mode != 1 && !particles.hasEmitterVelocityAtBirth)
        return;
    for (size_t i = from; i < to; ++i)
    {
        // Mode 1 gives all particles the emitter's present velocity; otherwise each keeps
        // following the one recorded at its own birth, scaled by the curve at its age.
        const Vector3f& source = mode == 1 ? state.emitterVelocity : particles.emitterVelocityAtBirth[i];
        const float age = particles.agePercent[i] * 0.01f;
        const float factor = curve.Evaluate(age, ParticleFloat01(particles.randomSeed[i], kInheritVelocitySeedOffset));
        particles.animatedVelocity[i] = particles.animatedVelocity[i] + source * factor;
    }
}
