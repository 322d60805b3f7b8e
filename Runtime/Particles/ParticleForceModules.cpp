// What the force over lifetime and external forces modules do to particles in each step, the
// force's closed form and bounds for procedural systems, and the frame's wind source records.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleCurveIntegrals.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Rendering/TreeWind/WindZone.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kWindPi = 3.14159265358979f;
// Closer to a spherical source's centre than this, a particle has no direction to be pulled in.
constexpr float kSmallestWindDistance = 0.00001f;

// The force module's space: module vectors into simulation space when the two differ.
ModuleSpaceMatrices ForceSpace(bool inWorldSpace, const ParticleSystemReadOnlyState& readOnly,
                               const ParticleSystemRuntimeState& state)
{
    // Particles that do not move with the transform are simulated in world space, hence the
    // negation.
    return SelectModuleSpaceMatrices(!readOnly.moveWithTransform, inWorldSpace, state.localToWorld, state.worldToLocal);
}

// Squared distance from the point to the box (centre, half extents) is below radius squared.
bool BoxIntersectsSphere(const Vector3f& center, const Vector3f& extent, const Vector3f& point, float radius)
{
    // Per axis, how far the point lies beyond the box, 0 where it is within. For a unit half
    // extent at the origin and a point at (3, 0, 0) this is (2, 0, 0), so a radius of 2 just
    // touches and does not count, because the comparison is strict.
    const Vector3f outside = MaxEach(
        Vector3f(std::fabs(point.x - center.x), std::fabs(point.y - center.y), std::fabs(point.z - center.z)) - extent,
        Vector3f(0.0f, 0.0f, 0.0f));
    return SqrMagnitude(outside) < radius * radius;
}

void ApplyDirectionalWind(ParticleBuffer& particles, size_t from, size_t to, const Vector3f& push)
{
    for (size_t i = from; i < to; ++i)
        particles.velocity[i] = particles.velocity[i] + push;
}

// Toward the centre, full strength there and none at the radius or beyond.
void ApplySphericalWind(ParticleBuffer& particles, size_t from, size_t to, const Vector3f& center, float radius,
                        float strengthStep)
{
    for (size_t i = from; i < to; ++i)
    {
        const Vector3f toCenter = center - particles.position[i];
        const float distance = Magnitude(toCenter);
        if (!(distance > kSmallestWindDistance))
            continue;
        const float k = std::clamp(distance / radius, 0.0f, 1.0f);
        // Dividing by distance turns toCenter into a direction, and 1 - k * k is the falloff: at
        // distance 5 of radius 10, k is 0.5 and 75% of the strength applies. strengthStep already
        // contains the time step.
        particles.velocity[i] = particles.velocity[i] + toCenter * (strengthStep * (1.0f - k * k) / distance);
    }
}
}

void ForceModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                         ParticleBuffer& particles, size_t from, size_t to, float dt)
{
    const ModuleSpaceMatrices space = ForceSpace(inWorldSpace, readOnly, state);
    // Constant forces give every particle the same gain, so the space change is done once and
    // neither ages nor random factors are read.
    if (AllCurvesConstant(x, y, z))
    {
        Vector3f force(x.GetScalar(), y.GetScalar(), z.GetScalar());
        if (space.needed)
            force = MultiplyVector3x3(space.toSimulation, force);
        const Vector3f gain = force * dt;
        for (size_t i = from; i < to; ++i)
            particles.velocity[i] = particles.velocity[i] + gain;
        return;
    }
    for (size_t i = from; i < to; ++i)
    {
        AxisFactors r;
        // Per-frame randomness draws three new factors for each particle in each step, so results
        // depend on the order of particles and steps. Otherwise the factors come from the
        // particle's seed and stay the same for its whole life.
        if (randomizePerFrame)
        {
            r.x = random.Float01();
            r.y = random.Float01();
            r.z = random.Float01();
        }
        else
            r = DrawAxisFactors(particles.randomSeed[i], kForceSeedOffset);
        const float age = particles.agePercent[i] * 0.01f;
        Vector3f force(x.Evaluate(age, r.x), y.Evaluate(age, r.y), z.Evaluate(age, r.z));
        if (space.needed)
            force = MultiplyVector3x3(space.toSimulation, force);
        particles.velocity[i] = particles.velocity[i] + force * dt;
    }
}

// Adds the force's whole effect from birth to the current age in one go, to every particle in the
// buffer. Position and velocity must hold the state without this force beforehand, and a second
// call would add it twice. It uses the seeded factors, the same ones Update draws when
// randomizePerFrame is off.
void ForceModule::ApplyClosedForm(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                                  ParticleBuffer& particles) const
{
    const ModuleSpaceMatrices space = ForceSpace(inWorldSpace, readOnly, state);
    const CurveIntegral vx(x, CurveIntegral::kOnce), vy(y, CurveIntegral::kOnce), vz(z, CurveIntegral::kOnce);
    const CurveIntegral px(x, CurveIntegral::kTwice), py(y, CurveIntegral::kTwice), pz(z, CurveIntegral::kTwice);
    for (size_t i = 0; i < particles.GetParticleCount(); ++i)
    {
        const float lifetime = 1.0f / particles.invStartLifetime[i];
        const float age = particles.agePercent[i] * 0.01f;
        const AxisFactors r = DrawAxisFactors(particles.randomSeed[i], kForceSeedOffset);
        // The curves are integrated over normalized age, so each integration brings in one factor
        // of lifetime. A constant force of 2 with lifetime 4 at age 0.5 gives a gain of 2 * 0.5 *
        // 4 = 4 and a displacement of 2 * 0.125 * 16 = 4, the same as half of 2 times 2 seconds
        // squared.
        Vector3f gain = Vector3f(vx.Evaluate(age, r.x), vy.Evaluate(age, r.y), vz.Evaluate(age, r.z)) * lifetime;
        Vector3f displacement =
            Vector3f(px.Evaluate(age, r.x), py.Evaluate(age, r.y), pz.Evaluate(age, r.z)) * (lifetime * lifetime);
        if (space.needed)
        {
            gain = MultiplyVector3x3(space.toSimulation, gain);
            displacement = MultiplyVector3x3(space.toSimulation, displacement);
        }
        particles.position[i] = particles.position[i] + displacement;
        particles.velocity[i] = particles.velocity[i] + gain;
    }
}

// Bounds only the displacement caused by the force, so the caller has to combine it with the
// particles' other movement. A world space force has its box turned into local space, while a
// local one is already there.
void ForceModule::CalculateBounds(Vector3f& low, Vector3f& high, const Matrix4x4f& worldToLocal, float lifetime) const
{
    const ValueRange rx = x.FindDoubleIntegratedRange(), ry = y.FindDoubleIntegratedRange(),
                     rz = z.FindDoubleIntegratedRange();
    const float squared = lifetime * lifetime;
    low = Vector3f(rx.first, ry.first, rz.first) * squared;
    high = Vector3f(rx.second, ry.second, rz.second) * squared;
    if (inWorldSpace)
        TransformBoxDirections(low, high, worldToLocal);
}

void ExternalForcesModule::PrepareWindSources(const ParticleSystemReadOnlyState&, ParticleSystemRuntimeState& state)
{
    // Makes one slot per wind zone but leaves the contents unwritten; UpdateWindSources must fill
    // them before Update reads them.
    state.windSources.resize_uninitialized(GetWindZoneList().size());
}

void ExternalForcesModule::UpdateWindSources(const ParticleSystemReadOnlyState&, ParticleSystemRuntimeState& state)
{
    const TimeManager* time = GetTimeManagerIfAny();
    const float now = time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
    size_t index = 0;
    for (ListNode<WindZone>& node : GetWindZoneList())
    {
        const WindZone& zone = *node.GetData();
        // The list is not grown here: zones beyond the prepared slots are left out for this frame.
        // If there are fewer zones than slots, the final resize cuts off the unwritten ones.
        if (index == state.windSources.size())
            break;
        ParticleWindSource& source = state.windSources[index++];
        Transform* transform = zone.GetGameObject().GetTransform();
        Matrix4x4f localToWorld;
        // A zone without a transform acts from the origin and blows along +Z.
        localToWorld.SetIdentity();
        if (transform != nullptr)
            localToWorld = transform->GetLocalToWorldMatrix();
        source.position = MatrixTranslation(localToWorld);
        source.direction = MatrixColumn(localToWorld, 2);
        source.mode = zone.GetMode();
        source.radius = zone.GetRadius();
        // Three cosines of different speeds make an uneven pulse, and 0.333 keeps their sum within
        // about -1 .. 1. At time 0 all are 1, so strength 2 with pulse magnitude 0.5 gives 2 * (1
        // + 0.5 * 0.999), about 3.
        const float a = now * kWindPi * zone.GetPulseFrequency();
        source.strength =
            zone.GetStrength() *
            (1.0f + zone.GetPulseMagnitude() * (std::cos(a) + std::cos(a * 0.375f) + std::cos(a * 0.05f)) * 0.333f);
    }
    state.windSources.resize_uninitialized(index);
}

void ExternalForcesModule::ReleaseWindSources(ParticleSystemRuntimeState& state)
{
    state.windSources.clear();
    // clear alone may keep the storage; this asks for it to be given back.
    state.windSources.shrink_to_fit();
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& readOnly, const ParticleSystemRuntimeState& state,
                                  ParticleBuffer& particles, size_t from, size_t to, float dt) const
{
    Matrix4x4f toSimulation;
    toSimulation.SetIdentity();
    // Wind sources are recorded in world space, so they are converted only when the particles live
    // in the transform's space.
    if (readOnly.moveWithTransform)
        toSimulation = state.worldToLocal;
    const Vector3f boundsCenter = (state.boundsMin + state.boundsMax) * 0.5f;
    const Vector3f boundsExtent = (state.boundsMax - state.boundsMin) * 0.5f;
    for (const ParticleWindSource& source : state.windSources)
    {
        const float strength = source.strength * multiplier;
        if (source.mode == WindZone::kDirectional)
            ApplyDirectionalWind(particles, from, to,
                                 MultiplyVector3x3(toSimulation, source.direction) * (strength * dt));
        else if (source.mode == WindZone::kSpherical)
        {
            // A source without a positive radius reaches nothing (and would divide by zero).
            if (!(source.radius > 0.0f))
                continue;
            const Vector3f center = MultiplyPoint3x4(toSimulation, source.position);
            // Skips the particle loop when the sphere cannot reach the system's bounds. The bounds
            // must therefore enclose the particles in simulation space, or some within the radius
            // would get no wind.
            if (BoxIntersectsSphere(boundsCenter, boundsExtent, center, source.radius))
                ApplySphericalWind(particles, from, to, center, source.radius, strength * dt);
        }
    }
}
