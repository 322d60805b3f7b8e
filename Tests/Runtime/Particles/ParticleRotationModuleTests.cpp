// The rotation modules: angular velocity by age or speed on the axes the buffer carries, the
// direction shared with the start rotation, and the procedural integral.

#include "Tests/Runtime/Particles/LifetimeModuleFixtures.h"

#include <gtest/gtest.h>

namespace particle_rotation_module_tests
{
using namespace lifetime_module_fixtures;

// Tests the rotation modules on buffers filled by hand, with no particle system around them.
// Update writes angular speeds for a range of particles, while Integrate adds the angle turned so
// far to the rotations. This helper prepares buffers for Update: it enables the speed channels,
// and on request the 3D ones, before filling, then zeroes the speeds so that whatever a test reads
// afterwards is the work of that one Update.
void FillSpinningParticles(ParticleBuffer& particles, size_t count, bool threeAxes)
{
    particles.EnableRotationalSpeed();
    if (threeAxes)
        particles.Enable3DRotation();
    FillLifetimeParticles(particles, count);
    for (size_t i = 0; i < count; ++i)
    {
        particles.rotationalSpeed[i] = 0.0f;
        if (threeAxes)
            particles.rotationalSpeedX[i] = particles.rotationalSpeedY[i] = 0.0f;
    }
}

TEST(RotationOverLifetime, SpeedsFollowTheStartRotationsDirectionAndFullRandomizationNegatesThem)
{
    RotationModule module;
    // The speed lies between the two constants: a blend of 0.25 gives 1 + 2 x 0.25 = 1.5.
    SetCurveBetween(module.curve, 1.0f, 3.0f);
    const float shares[] = {0.0f, 0.5f, 1.0f};
    for (const float share : shares)
    {
        SCOPED_TRACE(share);
        ParticleBuffer particles;
        FillSpinningParticles(particles, 16, false);
        module.Update(particles, 0, 16, share);
        for (size_t i = 0; i < 16; ++i)
        {
            const uint32_t seed = particles.randomSeed[i];
            // Sign and blend are worked out again from the particle's own seed with two different
            // constants, so each particle has its own expected value. The sign must use the same
            // draw as the start rotation, or a particle would start turned one way and spin the
            // other.
            const float sign = ParticleFloat01(seed, 0xFF2BB1A4u) > share ? 1.0f : -1.0f;
            const float blend = ParticleFloat01(seed, 0x6AED452Eu);
            EXPECT_FLOAT_EQ(particles.rotationalSpeed[i], sign * (1.0f + 2.0f * blend)) << i;
            // The two end shares are also checked without the formula: at 0 no particle is
            // reversed, at 1 all are.
            if (share == 0.0f)
            {
                EXPECT_GT(particles.rotationalSpeed[i], 0.0f);
            }
            if (share == 1.0f)
            {
                EXPECT_LT(particles.rotationalSpeed[i], 0.0f);
            }
        }
    }
}

TEST(RotationOverLifetime, SeparateAxesDriveXAndYWhileOneCurveDrivesAllThreeOtherwise)
{
    RotationModule module;
    // Three different values show which curve reached which axis; the plain curve belongs to z.
    SetCurveConstant(module.x, 1.0f), SetCurveConstant(module.y, 2.0f), SetCurveConstant(module.curve, 3.0f);
    const struct
    {
        bool separate, threeAxes;
        float x, y, z;
    } cases[] = {{true, true, 1.0f, 2.0f, 3.0f}, {false, true, 3.0f, 3.0f, 3.0f}, {true, false, 0.0f, 0.0f, 3.0f}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << "separate " << row.separate << ", 3D " << row.threeAxes);
        module.separateAxes = row.separate;
        ParticleBuffer particles;
        FillSpinningParticles(particles, 1, row.threeAxes);
        module.Update(particles, 0, 1, 0.0f);
        EXPECT_FLOAT_EQ(particles.rotationalSpeed[0], row.z);
        // Without 3D rotation the X and Y channels were never enabled, so they must not be
        // indexed, and the zeros in the third row go unread.
        if (row.threeAxes)
        {
            EXPECT_FLOAT_EQ(particles.rotationalSpeedX[0], row.x);
            EXPECT_FLOAT_EQ(particles.rotationalSpeedY[0], row.y);
        }
    }

    // A scalar of 0 leaves the speeds the initial module cleared; a buffer without speeds is left.
    SetCurveConstant(module.curve, 0.0f);
    module.separateAxes = false;
    ParticleBuffer particles;
    FillSpinningParticles(particles, 1, false);
    module.Update(particles, 0, 1, 0.0f);
    EXPECT_EQ(particles.rotationalSpeed[0], 0.0f);
    // Filled without enabling rotational speeds: Update must neither create the channel nor write
    // to it.
    ParticleBuffer still;
    FillLifetimeParticles(still, 1);
    module.Update(still, 0, 1, 0.0f);
    EXPECT_TRUE(still.rotationalSpeed.empty());
}

TEST(RotationOverLifetime, TheProceduralPassIntegratesEachNamedAxisOverTheStartLifetime)
{
    // Constant speeds c over a life of L seconds turn c x t x L by normalized age t; a ramp
    // 0 -> 2 (fast form) turns t^2 x L.
    RotationModule module;
    module.separateAxes = true;
    SetCurveConstant(module.x, 1.5f), SetCurveConstant(module.curve, -2.0f);
    SetCurveShape(module.y, {{0.0f, 0.0f}, {1.0f, 2.0f}});
    // The ramp rises by 2 over a time of 1, so a slope of 2 at both keys makes it a straight line,
    // whose integral is exactly t squared.
    module.y.GetMaxCurve().GetKeys()[0].outSlope = module.y.GetMaxCurve().GetKeys()[1].inSlope = 2.0f;
    // The keys were edited in place, so the cache is reset before the fast form is built from
    // them.
    module.y.GetMaxCurve().ResetCache();
    ASSERT_TRUE(module.y.BuildSplitCubics());
    ParticleBuffer particles;
    FillLifetimeParticles(particles, 2);
    // Age 50 percent is t = 0.5 and an inverse lifetime of 0.25 means L = 4, which gives z = -4, x
    // = 3 and y = 0.25 x 4 = 1.
    particles.agePercent[0] = 50.0f, particles.invStartLifetime[0] = 0.25f;
    particles.agePercent[1] = 100.0f, particles.invStartLifetime[1] = 1.0f;
    particles.rotation[1] = 1.0f;
    module.Integrate(particles, 0.0f);
    // The buffer was filled without 3D rotation, so Integrate itself has to enable it for separate
    // axes; the X and Y reads below depend on it.
    ASSERT_TRUE(particles.has3DRotation);
    EXPECT_NEAR(particles.rotation[0], -2.0f * 0.5f * 4.0f, 1e-4f);
    EXPECT_NEAR(particles.rotationX[0], 1.5f * 0.5f * 4.0f, 1e-4f);
    EXPECT_NEAR(particles.rotationY[0], 0.25f * 4.0f, 1e-4f);
    EXPECT_NEAR(particles.rotation[1], 1.0f - 2.0f, 1e-4f) << "added to the start rotation";

    module.separateAxes = false;
    ParticleBuffer flat;
    FillLifetimeParticles(flat, 1);
    flat.agePercent[0] = 50.0f;
    // A share of 1 reverses every particle, turning the curve's -2 into +2, and without separate
    // axes no X or Y channel is added.
    module.Integrate(flat, 1.0f);
    EXPECT_NEAR(flat.rotation[0], 2.0f * 0.5f, 1e-4f) << "reversed";
    EXPECT_FALSE(flat.has3DRotation);
}

TEST(RotationBySpeed, ADegenerateRangeIsRepairedAndSpeedsPickItsEnds)
{
    RotationBySpeedModule module;
    module.range = Vector2f(2.0f, 2.0f);
    // Turning a speed into a curve time needs a range of non-zero width, so the upper end is
    // raised by 0.001 and the lower one stays.
    module.CheckConsistency();
    EXPECT_EQ(module.range.x, 2.0f);
    EXPECT_FLOAT_EQ(module.range.y, 2.001f);
    SetCurveShape(module.curve, {{0.0f, 1.0f}, {1.0f, 5.0f}});
    ParticleBuffer particles;
    FillSpinningParticles(particles, 2, false);
    particles.velocity[0] = Vector3f(1.0f, 0.0f, 0.0f);
    particles.velocity[1] = Vector3f(0.0f, 2.0f, 0.0f);
    // The animated velocity counts too: 2 + 1 gives speed 3, above the range. Speed 2 alone would
    // sit on its lower end and pick 1, not 5.
    particles.animatedVelocity[1] = Vector3f(0.0f, 1.0f, 0.0f);
    module.Update(particles, 0, 2, 0.0f);
    EXPECT_FLOAT_EQ(particles.rotationalSpeed[0], 1.0f) << "speed 1: curve time 0";
    EXPECT_FLOAT_EQ(particles.rotationalSpeed[1], 5.0f) << "speed 3: curve time 1";
}
}
