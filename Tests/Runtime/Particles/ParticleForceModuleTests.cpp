// The force over lifetime module within a step, in closed form and as bounds, and the wind
// sources the external forces module pushes particles with.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/TreeWind/WindZone.h"
#include "Tests/Runtime/Particles/LifetimeModuleFixtures.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace particle_force_module_tests
{
using namespace lifetime_module_fixtures;

// A force is turned only when its space differs from the particles' space. In one step -9.81 x
// 0.02 = -0.1962 is gained; the quarter turn takes that from the y axis to +0.1962 on x.
TEST(ForceOverLifetime, AConstantForceAcceleratesEveryParticleAndTurnsWithALocalEmitter)
{
    const struct
    {
        const char* label;
        bool moveWithTransform, inWorldSpace;
        Vector3f expected;
    } cases[] = {
        {"local force, local particles", true, false, Vector3f(0.0f, -0.1962f, 0.0f)},
        {"world force, world particles", false, true, Vector3f(0.0f, -0.1962f, 0.0f)},
        {"local force, world particles: turned", false, false, Vector3f(0.1962f, 0.0f, 0.0f)},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        ParticleSystemReadOnlyState readOnly;
        readOnly.moveWithTransform = row.moveWithTransform;
        ParticleSystemRuntimeState state = IdentityRuntimeState();
        // The emitter is turned in every row, so the first two rows also show that a force already
        // in the particles' space is left unturned.
        QuarterTurnAboutZ(state);
        ForceModule module;
        module.inWorldSpace = row.inWorldSpace;
        SetCurveConstant(module.x, 0.0f), SetCurveConstant(module.y, -9.81f), SetCurveConstant(module.z, 0.0f);
        ParticleBuffer particles;
        FillLifetimeParticles(particles, 3);
        module.Update(readOnly, state, particles, 0, 3, 0.02f);
        for (size_t i = 0; i < 3; ++i)
            ExpectVectorNear(particles.velocity[i], row.expected);
    }
}

// By default a particle's three factors follow from its seed and stay the same in each step. With
// randomizePerFrame they come from a generator the module owns, so the order of particles and axes
// becomes part of the result.
TEST(ForceOverLifetime, FactorsComeFromTheParticlesSeedOrEachStepFromTheModulesGenerator)
{
    ParticleSystemReadOnlyState readOnly;
    readOnly.moveWithTransform = 1;
    const ParticleSystemRuntimeState state = IdentityRuntimeState();
    ForceModule module;
    // With curves between 0 and 10 and a step of 1 second, an axis gains exactly 10 x its factor.
    SetCurveBetween(module.x, 0.0f, 10.0f), SetCurveBetween(module.y, 0.0f, 10.0f);
    SetCurveBetween(module.z, 0.0f, 10.0f);
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 4);
    for (int step = 0; step < 3; ++step)
    {
        module.Update(readOnly, state, particles, 0, 4, 1.0f);
        for (size_t i = 0; i < 4; ++i)
        {
            const AxisFactors r = DrawAxisFactors(particles.randomSeed[i], 0x12460F3Bu);
            // The factors are the same in each step, so the velocity grows in a straight line: 10
            // r, 20 r, 30 r.
            ExpectVectorNear(particles.velocity[i], Vector3f(r.x, r.y, r.z) * (10.0f * float(step + 1)), 1e-4f);
        }
    }

    // Per frame: three draws per particle per step from a generator seeded 0, x first.
    module.randomizePerFrame = true;
    // Refilling brings the particles back to their starting state before the second mode is
    // checked.
    FillLifetimeParticles(particles, 4);
    // This generator runs alongside the module's and is not reset between steps. It matches from
    // seed 0 only because the steps above took nothing from the module's generator.
    ParticleRandom expected(0);
    for (int step = 0; step < 2; ++step)
    {
        // The factors change with each step, so only the gain of the current step can be compared,
        // not the total.
        const std::vector<Vector3f> before(particles.velocity.begin(), particles.velocity.end());
        module.Update(readOnly, state, particles, 0, 4, 1.0f);
        for (size_t i = 0; i < 4; ++i)
        {
            // The draws are named variables because their initialisers run from left to right; as
            // arguments of one constructor call their order would be unspecified and could swap
            // the axes.
            const float rx = expected.Float01(), ry = expected.Float01(), rz = expected.Float01();
            ExpectVectorNear(particles.velocity[i] - before[i], Vector3f(rx, ry, rz) * 10.0f, 1e-4f);
        }
    }
}

// The closed form replaces stepping for a particle of known age. The age t is a fraction of the
// lifetime L, so L x t seconds have passed: the velocity gains c x Lt and the position c x (Lt)
// squared / 2. For L = 4 and t = 0.25 that is one second, giving c and c / 2.
TEST(ForceOverLifetime, TheClosedFormGainsLctAndMovesLSquaredCtSquaredOverTwo)
{
    ParticleSystemReadOnlyState readOnly;
    readOnly.moveWithTransform = 1;
    const ParticleSystemRuntimeState state = IdentityRuntimeState();
    ForceModule module;
    SetCurveConstant(module.x, 2.0f), SetCurveConstant(module.y, -9.81f), SetCurveConstant(module.z, 0.5f);
    const Vector3f c(2.0f, -9.81f, 0.5f);
    const struct
    {
        // The rows include a full life and an age of 0, where neither velocity nor position may
        // change.
        float lifetime, age;
    } cases[] = {{1.0f, 0.5f}, {4.0f, 0.25f}, {3.0f, 1.0f}, {0.5f, 0.0f}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << "L " << row.lifetime << ", t " << row.age);
        ParticleBuffer particles;
        FillLifetimeParticles(particles, 1);
        particles.invStartLifetime[0] = 1.0f / row.lifetime;
        particles.agePercent[0] = row.age * 100.0f;
        module.ApplyClosedForm(readOnly, state, particles);
        const float L = row.lifetime, t = row.age;
        ExpectVectorNear(particles.velocity[0], c * (L * t), 1e-4f);
        ExpectVectorNear(particles.position[0], c * (L * L * t * t * 0.5f), 1e-4f);
    }

    Vector3f low, high;
    Matrix4x4f identity;
    identity.SetIdentity();
    // Each axis spans from 0 to 2c: x reaches 4 and z reaches 1, while the negative y goes down to
    // -19.62. Zero stays inside the bounds because a particle starts there.
    module.CalculateBounds(low, high, identity, 2.0f);
    ExpectVectorNear(low, Vector3f(0.0f, -9.81f * 2.0f, 0.0f), 1e-4f);
    ExpectVectorNear(high, Vector3f(4.0f, 0.0f, 1.0f), 1e-4f);
}

// One source record of strength 4 (a directional one blows along (0, 0, 2)).
ParticleWindSource WindRecord(int32_t mode, const Vector3f& position, float radius)
{
    ParticleWindSource source;
    source.position = position;
    // The direction has length 2 rather than 1, so a result shows whether the length counts. For a
    // directional source it does: 2 x 4 x 0.5 x 2 = 16.
    source.direction = Vector3f(0.0f, 0.0f, 2.0f);
    source.mode = mode;
    source.radius = radius;
    source.strength = 4.0f;
    return source;
}

// The pull fades with the square of the distance: at 5 of 10 it is 1 - 0.25 = 0.75. Strength 4,
// multiplier 0.5 and a step of 2 seconds then give a velocity of 3 toward the centre. A
// directional source has neither fading nor radius.
TEST(ExternalForces, SphericalSourcesPullTowardTheirCentreWithinTheirRadius)
{
    const struct
    {
        const char* label;
        ParticleWindSource source;
        Vector3f particle;
        Vector3f expected;
    } cases[] = {
        {"distance 5 of 10: three quarters", WindRecord(1, Vector3f(5.0f, 0.0f, 0.0f), 10.0f), Vector3f(0, 0, 0),
         Vector3f(0.75f * 4.0f * 0.5f * 2.0f, 0.0f, 0.0f)},
        {"at the radius: nothing", WindRecord(1, Vector3f(10.0f, 0.0f, 0.0f), 10.0f), Vector3f(0, 0, 0),
         Vector3f(0, 0, 0)},
        {"at the centre: no direction", WindRecord(1, Vector3f(0.0f, 0.0f, 0.0f), 10.0f), Vector3f(0, 0, 0),
         Vector3f(0, 0, 0)},
        {"far from the bounds: nothing", WindRecord(1, Vector3f(0.0f, 50.0f, 0.0f), 45.0f), Vector3f(0, 0, 0),
         Vector3f(0, 0, 0)},
        {"radius 0: skipped", WindRecord(1, Vector3f(0.5f, 0.0f, 0.0f), 0.0f), Vector3f(0, 0, 0), Vector3f(0, 0, 0)},
        {"negative radius: skipped", WindRecord(1, Vector3f(0.5f, 0.0f, 0.0f), -3.0f), Vector3f(0, 0, 0),
         Vector3f(0, 0, 0)},
        {"directional, anywhere", WindRecord(0, Vector3f(0.0f, 900.0f, 0.0f), 0.0f), Vector3f(0, 0, 0),
         Vector3f(0.0f, 0.0f, 2.0f * 4.0f * 0.5f * 2.0f)},
        {"another mode: ignored", WindRecord(7, Vector3f(1.0f, 0.0f, 0.0f), 10.0f), Vector3f(0, 0, 0),
         Vector3f(0, 0, 0)},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        ParticleSystemReadOnlyState readOnly;
        readOnly.moveWithTransform = 0;
        ParticleSystemRuntimeState state = IdentityRuntimeState();
        // Sources are also weighed against the system's bounds, which must therefore be set. The
        // sphere at y = 50 with radius 45 reaches down to 5 and misses the box that ends at 1.
        state.boundsMin = Vector3f(-1.0f, -1.0f, -1.0f);
        state.boundsMax = Vector3f(1.0f, 1.0f, 1.0f);
        state.windSources.push_back(row.source);
        ParticleBuffer particles;
        FillLifetimeParticles(particles, 1);
        particles.position[0] = row.particle;
        ExternalForcesModule module;
        module.multiplier = 0.5f;
        module.Update(readOnly, state, particles, 0, 1, 2.0f);
        // A particle at the centre has no direction to normalise, and a radius of 0 cannot be
        // divided by. Either would put NaN or infinity into the velocity, where it would stay for
        // good.
        EXPECT_TRUE(std::isfinite(particles.velocity[0].x));
        ExpectVectorNear(particles.velocity[0], row.expected);
    }
}

TEST(ExternalForces, WithoutSourcesNothingMovesAndLocalParticlesSeeTheSourceInTheirSpace)
{
    ParticleSystemReadOnlyState readOnly;
    readOnly.moveWithTransform = 1;
    ParticleSystemRuntimeState state = IdentityRuntimeState();
    QuarterTurnAboutZ(state);
    state.boundsMin = Vector3f(-1.0f, -1.0f, -1.0f);
    state.boundsMax = Vector3f(1.0f, 1.0f, 1.0f);
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 1);
    ExternalForcesModule module;
    module.Update(readOnly, state, particles, 0, 1, 1.0f);
    // The tolerance of 0 asks for no change at all, not just a small one.
    ExpectVectorNear(particles.velocity[0], Vector3f(0, 0, 0), 0.0f);

    // A world source at world (0, 5, 0) sits at local (5, 0, 0).
    state.windSources.push_back(WindRecord(1, Vector3f(0.0f, 5.0f, 0.0f), 10.0f));
    module.Update(readOnly, state, particles, 0, 1, 1.0f);
    // The distance in local space is still 5 of 10, so 0.75 x 4 = 3, with the multiplier left
    // alone and a step of 1. The pull is along x because the velocity of local particles is local
    // too.
    ExpectVectorNear(particles.velocity[0], Vector3f(3.0f, 0.0f, 0.0f));
}

class ExternalForcesSourcesTest : public kestrum::test::SceneGraphTest
{
};

TEST_F(ExternalForcesSourcesTest, TheFramesRecordsFollowTheZonesInListOrderWithThePulse)
{
    Kestrum::GameObject* still = kestrum::test::NewGameObject("StillWind", true);
    Kestrum::GameObject* pulsing = kestrum::test::NewGameObject("PulsingWind", true);
    m_Roots.push_back(still), m_Roots.push_back(pulsing);
    still->GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    {
        // The zones live in this inner block so that they are gone before the fixture tears down
        // the game objects they were built on.
        WindZone steady(*still, WindZone::kSpherical, 6.0f, 2.0f);
        WindZone gusty(*pulsing, WindZone::kDirectional, 0.0f, 3.0f);
        gusty.SetPulseMagnitude(0.5f);
        // Frequency 0 holds the pulse at phase 0, which makes the strength independent of the time
        // at which the test runs.
        gusty.SetPulseFrequency(0.0f);
        ParticleSystemReadOnlyState readOnly;
        ParticleSystemRuntimeState state;
        // The records are prepared first and updated second; the modules then read the state's
        // list and not the zones themselves.
        ExternalForcesModule::PrepareWindSources(readOnly, state);
        ExternalForcesModule::UpdateWindSources(readOnly, state);
        ASSERT_EQ(state.windSources.size(), 2u);
        // The records keep the order in which the zones were created: index 0 is the steady one,
        // index 1 the pulsing one.
        const ParticleWindSource& first = state.windSources[0];
        ExpectVectorNear(first.position, Vector3f(1.0f, 2.0f, 3.0f));
        // An object that was not rotated blows along its forward axis, +z.
        ExpectVectorNear(first.direction, Vector3f(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(first.mode, 1);
        EXPECT_EQ(first.radius, 6.0f);
        EXPECT_FLOAT_EQ(first.strength, 2.0f) << "pulse magnitude 0: the main strength";
        // At a = 0 every cosine is 1: main x (1 + 0.5 x 3 x 0.333).
        EXPECT_FLOAT_EQ(state.windSources[1].strength, 3.0f * (1.0f + 0.5f * 3.0f * 0.333f));
        // Releasing empties the list, so records of one frame cannot push particles in a later one
        // after their zones are gone.
        ExternalForcesModule::ReleaseWindSources(state);
        EXPECT_TRUE(state.windSources.empty());
    }
}
}
