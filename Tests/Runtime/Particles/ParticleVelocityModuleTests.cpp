// The velocity limit, inherit velocity and velocity over lifetime modules within a step: the
// dampened excess, per-axis limits in either space, the emitter's velocity, the curve velocity
// and its closed form and displacement bounds.

#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Tests/Runtime/Particles/LifetimeModuleFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace particle_velocity_module_tests
{
using namespace lifetime_module_fixtures;

// The limit is 4 and the starting speed 10, so the excess is 6. The part of it that survives a
// step is (1 - dampen) raised to the number of thirtieths of a second in dt, and the rows follow
// from that: dampen 0.5 leaves 4 + 6 x 0.5 = 7 after one thirtieth and 4 + 6 x 0.25 = 5.5 after
// two. A zero dt leaves the speed at 10 whatever the dampen.
TEST(VelocityLimit, TheExcessDecaysByDampenPerThirtiethOfASecond)
{
    const struct
    {
        float dampen, dt, expected;
    } cases[] = {{1.0f, 1.0f / 30.0f, 4.0f},
                 {0.5f, 1.0f / 30.0f, 7.0f},
                 {0.0f, 1.0f / 30.0f, 10.0f},
                 {0.5f, 2.0f / 30.0f, 5.5f},
                 {0.5f, 0.0f, 10.0f}};
    ParticleSystemReadOnlyState readOnly;
    const ParticleSystemRuntimeState state = IdentityRuntimeState();
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << "dampen " << row.dampen << ", dt " << row.dt);
        ParticleBuffer particles;
        FillLifetimeParticles(particles, 1);
        // The length is sqrt(36 + 64) = 10 and y / z is 0.75, so one vector serves both checks
        // below: the length for the clamp, the ratio for a scaling that is common to the axes.
        particles.velocity[0] = Vector3f(0.0f, 6.0f, 8.0f);
        ClampVelocityModule module;
        SetCurveConstant(module.magnitude, 4.0f);
        module.dampen = row.dampen;
        module.Update(readOnly, state, particles, 0, 1, row.dt);
        EXPECT_NEAR(Magnitude(particles.velocity[0]), row.expected, 1e-4f);
        EXPECT_NEAR(particles.velocity[0].y / particles.velocity[0].z, 0.75f, 1e-5f) << "direction kept";
    }
}

TEST(VelocityLimit, LimitsActOnTheTotalAndLeaveTheAnimatedShareInPlace)
{
    ParticleSystemReadOnlyState readOnly;
    const ParticleSystemRuntimeState state = IdentityRuntimeState();
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 3);
    // The speed compared with the limit is that of velocity plus animatedVelocity, here 7 + 3 =
    // 10. Only velocity may be written, so a total of 4 means velocity drops to 4 - 3 = 1. The
    // expected value also depends on the module's default dampen removing the whole excess within
    // a thirtieth of a second.
    particles.velocity[0] = Vector3f(7.0f, 0.0f, 0.0f);
    particles.animatedVelocity[0] = Vector3f(3.0f, 0.0f, 0.0f);
    // This total is far below the limit, yet it must come out as exactly zero, hence the zero
    // tolerance in its check: a speed this small is flushed rather than kept.
    particles.velocity[1] = Vector3f(0.000001f, 0.0f, 0.0f);
    particles.velocity[2] = Vector3f(-5.0f, 0.5f, 2.0f);
    ClampVelocityModule module;
    SetCurveConstant(module.magnitude, 4.0f);
    // The range is half open, so 0, 2 leaves particle 2 untouched for the per-axis call further
    // down, which takes 2, 3.
    module.Update(readOnly, state, particles, 0, 2, 1.0f / 30.0f);
    ExpectVectorNear(particles.velocity[0], Vector3f(1.0f, 0.0f, 0.0f));
    ExpectVectorNear(particles.velocity[1], Vector3f(0.0f, 0.0f, 0.0f), 0.0f);

    module.separateAxis = true;
    SetCurveConstant(module.x, 1.0f), SetCurveConstant(module.y, 1.0f), SetCurveConstant(module.z, 1.0f);
    // Each component is held to its own limit by magnitude and keeps its sign: -5 becomes -1, 0.5
    // is under the limit and stays, 2 becomes 1. The magnitude limit of 4 set earlier plays no
    // part once separateAxis is on.
    module.Update(readOnly, state, particles, 2, 3, 1.0f / 30.0f);
    ExpectVectorNear(particles.velocity[2], Vector3f(-1.0f, 0.5f, 1.0f));
}

TEST(VelocityLimit, WorldSpaceLimitsOfALocalSystemActAlongTheWorldAxes)
{
    // Local x is world y: a local (5, 0, 0) runs along world y, limited to 3 there only.
    ParticleSystemReadOnlyState readOnly;
    // This puts the particle's velocity in the emitter's local space. The module therefore has to
    // turn it into world space, clamp, and turn it back when inWorldSpace is set.
    readOnly.moveWithTransform = 1;
    ParticleSystemRuntimeState state = IdentityRuntimeState();
    QuarterTurnAboutZ(state);
    ClampVelocityModule module;
    module.separateAxis = true;
    // The limits differ by axis so that the space matters. With local axes, 5 meets the x limit of
    // 10 and stays. With world axes the vector is (0, 5, 0), meets the y limit of 3 and returns to
    // local space as (3, 0, 0).
    SetCurveConstant(module.x, 10.0f), SetCurveConstant(module.y, 3.0f), SetCurveConstant(module.z, 10.0f);
    for (const bool world : {false, true})
    {
        SCOPED_TRACE(world ? "world axes" : "local axes");
        module.inWorldSpace = world;
        ParticleBuffer particles;
        FillLifetimeParticles(particles, 1);
        particles.velocity[0] = Vector3f(5.0f, 0.0f, 0.0f);
        module.Update(readOnly, state, particles, 0, 1, 1.0f / 30.0f);
        ExpectVectorNear(particles.velocity[0], Vector3f(world ? 3.0f : 5.0f, 0.0f, 0.0f));
    }
}

TEST(VelocityLimit, LoadedSettingsAreRepaired)
{
    ClampVelocityModule module;
    module.dampen = 1.5f;
    SetCurveConstant(module.magnitude, -2.0f);
    SetCurveConstant(module.x, 2.0f);
    // Dampen is clamped to 0..1 from both sides and a negative limit is raised to 0. A limit that
    // is already valid, such as x = 2, has to pass through unchanged.
    module.CheckConsistency();
    EXPECT_EQ(module.dampen, 1.0f);
    EXPECT_EQ(module.magnitude.GetScalar(), 0.0f);
    EXPECT_EQ(module.x.GetScalar(), 2.0f);
    module.dampen = -1.0f;
    module.CheckConsistency();
    EXPECT_EQ(module.dampen, 0.0f);
}

// Mode 1 scales the emitter's present velocity and mode 0 the one stored at birth. The two sources
// lie on different axes, (2, 0, 0) and (0, 6, 0), so reading the wrong one shows up as a value on
// the wrong axis: 0.5 gives (1, 0, 0) from the first and (0, 3, 0) from the second.
TEST(InheritVelocity, TheEmittersVelocityJoinsTheAnimatedVelocityOnlyWhereParticlesLiveInTheWorld)
{
    const struct
    {
        const char* label;
        int32_t mode;
        bool moveWithTransform;
        bool constant;
        Vector3f expected;
    } cases[] = {
        {"current velocity x 0.5", 1, false, true, Vector3f(1.0f, 0.0f, 0.0f)},
        {"moving with the transform", 1, true, true, Vector3f(0.0f, 0.0f, 0.0f)},
        {"at birth, constant: applied at birth only", 0, false, true, Vector3f(0.0f, 0.0f, 0.0f)},
        {"at birth, curve: the birth velocity x 0.5", 0, false, false, Vector3f(0.0f, 3.0f, 0.0f)},
        {"at birth, curve, moving with the transform", 0, true, false, Vector3f(0.0f, 0.0f, 0.0f)},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        ParticleSystemReadOnlyState readOnly;
        readOnly.moveWithTransform = row.moveWithTransform;
        ParticleSystemRuntimeState state = IdentityRuntimeState();
        state.emitterVelocity = Vector3f(2.0f, 0.0f, 0.0f);
        ParticleBuffer particles;
        particles.EnableEmitterVelocityAtBirth();
        FillLifetimeParticles(particles, 2);
        // The birth velocities are indexed directly, so this has to come after both the enable and
        // the fill above.
        particles.emitterVelocityAtBirth[0] = particles.emitterVelocityAtBirth[1] = Vector3f(0.0f, 6.0f, 0.0f);
        InheritVelocityModule module;
        module.mode = row.mode;
        // Both branches give 0.5 at every age; only the form of the curve differs. In mode 0 that
        // form decides the result, since a constant adds nothing during the update while a keyed
        // curve does.
        if (row.constant)
            SetCurveConstant(module.curve, 0.5f);
        else
            SetCurveShape(module.curve, {{0.0f, 0.5f}, {1.0f, 0.5f}});
        module.Update(readOnly, state, particles, 0, 2);
        ExpectVectorNear(particles.animatedVelocity[0], row.expected);
        ExpectVectorNear(particles.animatedVelocity[1], row.expected);
    }
}

// The expected x and z are rebuilt here from the seed, so the test pins the seed offset and the
// order of the draws. Changing either in the module would give existing seeds a different motion.
TEST(VelocityOverLifetime, EachAxisFollowsItsOwnStateWithThreeDrawsFromTheParticlesSeed)
{
    ParticleSystemReadOnlyState readOnly;
    readOnly.moveWithTransform = 1;
    const ParticleSystemRuntimeState state = IdentityRuntimeState();
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 8);
    // Ages run from 0 to 87.5 percent, which reaches all three segments of the z curve.
    for (size_t i = 0; i < 8; ++i)
        particles.agePercent[i] = 12.5f * float(i);
    VelocityModule module;
    SetCurveBetween(module.x, -1.0f, 1.0f);
    SetCurveConstant(module.y, 2.0f);
    // Four keys are more than SplitCubicCurve accepts, so z cannot use that form while x and y
    // hold simpler states. One update has to handle the mixture.
    SetCurveShape(module.z, {{0.0f, 0.0f}, {0.3f, 1.0f}, {0.6f, 4.0f}, {1.0f, 2.0f}});
    module.Update(readOnly, state, particles, 0, 8);
    for (size_t i = 0; i < 8; ++i)
    {
        ParticleRandom random(particles.randomSeed[i] - 520366028u);
        const float rx = random.Float01();
        // The y draw is thrown away but still has to be taken: y is constant and needs no random
        // number, yet z uses the third draw. Skipping it would hand z the second.
        random.Float01();
        const float rz = random.Float01();
        const float age = particles.agePercent[i] * 0.01f;
        ExpectVectorNear(particles.animatedVelocity[i], Vector3f(-1.0f + 2.0f * rx, 2.0f, module.z.Evaluate(age, rz)));
    }
}

TEST(VelocityOverLifetime, ZeroAddsNothingAndASpaceChangeTurnsTheVector)
{
    const struct
    {
        const char* label;
        bool moveWithTransform, inWorldSpace;
        Vector3f value, expected;
    } cases[] = {
        {"all zero", true, false, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)},
        {"both in the world", false, true, Vector3f(1.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)},
        {"local values, world particles", false, false, Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f)},
        {"world values, local particles", true, true, Vector3f(0.0f, 1.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        ParticleSystemReadOnlyState readOnly;
        readOnly.moveWithTransform = row.moveWithTransform;
        ParticleSystemRuntimeState state = IdentityRuntimeState();
        QuarterTurnAboutZ(state);
        ParticleBuffer particles;
        FillLifetimeParticles(particles, 1);
        // The value is already present before the update, so the check below also proves that the
        // module adds to animatedVelocity instead of replacing it. It lies on z, the axis of the
        // turn, and so stays apart from the x and y values being turned.
        particles.animatedVelocity[0] = Vector3f(0.0f, 0.0f, 5.0f);
        VelocityModule module;
        module.inWorldSpace = row.inWorldSpace;
        SetCurveConstant(module.x, row.value.x), SetCurveConstant(module.y, row.value.y);
        SetCurveConstant(module.z, row.value.z);
        module.Update(readOnly, state, particles, 0, 1);
        ExpectVectorNear(particles.animatedVelocity[0], row.expected + Vector3f(0.0f, 0.0f, 5.0f));
    }
}

TEST(VelocityOverLifetime, TheClosedFormIntegratesOverTheStartLifetimeAndTheBoundsHoldIt)
{
    // A linear ramp 0 -> 2 over life (fast form) and a constant: displacement L x integral.
    ParticleSystemReadOnlyState readOnly;
    readOnly.moveWithTransform = 1;
    const ParticleSystemRuntimeState state = IdentityRuntimeState();
    VelocityModule module;
    SetCurveConstant(module.x, 3.0f);
    SetCurveConstant(module.y, -1.0f);
    SetCurveConstant(module.z, 0.0f);
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 2);
    // The inverse of 0.25 is a start lifetime of 4 s, so 50 percent is 2 s of travel: 3 x 2 = 6
    // and -1 x 2 = -2. The next particle has lived all of a 2 s life, again 2 s, and must land on
    // the same position.
    particles.agePercent[0] = 50.0f, particles.invStartLifetime[0] = 0.25f;
    particles.agePercent[1] = 100.0f, particles.invStartLifetime[1] = 0.5f;
    module.UpdateClosedForm(readOnly, state, particles);
    ExpectVectorNear(particles.position[0], Vector3f(6.0f, -2.0f, 0.0f), 1e-4f);
    ExpectVectorNear(particles.animatedVelocity[0], Vector3f(3.0f, -1.0f, 0.0f));
    ExpectVectorNear(particles.position[1], Vector3f(6.0f, -2.0f, 0.0f), 1e-4f);

    Vector3f low, high;
    Matrix4x4f identity;
    identity.SetIdentity();
    // The box covers the displacement at any age up to the lifetime of 4, so it includes the
    // origin: x spans 0 to 3 x 4 = 12 and y spans -1 x 4 = -4 to 0.
    module.GetDisplacementBounds(low, high, identity, 4.0f);
    ExpectVectorNear(low, Vector3f(0.0f, -4.0f, 0.0f), 1e-4f);
    ExpectVectorNear(high, Vector3f(12.0f, 0.0f, 0.0f), 1e-4f);

    // World-space values of a turned emitter: the box turns into simulation space.
    module.inWorldSpace = true;
    ParticleSystemRuntimeState turned = IdentityRuntimeState();
    QuarterTurnAboutZ(turned);
    // World y is local x and world x is local -y here. The y span of -4..0 therefore becomes the x
    // span, and the x span of 0..12 becomes -12..0 on y. Low and high swap on that axis, so the
    // corners have to be sorted again after the turn.
    module.GetDisplacementBounds(low, high, turned.worldToLocal, 4.0f);
    ExpectVectorNear(low, Vector3f(-4.0f, -12.0f, 0.0f), 1e-4f);
    ExpectVectorNear(high, Vector3f(0.0f, 0.0f, 0.0f), 1e-4f);
}
}
