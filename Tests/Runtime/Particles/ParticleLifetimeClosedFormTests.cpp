// A procedural system's particles rebuilt in closed form against the same system stepped: the
// velocity, force and rotation modules' integrals must land where their steps do.

#include "Tests/Runtime/Particles/ParticleFrameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace particle_lifetime_closed_form_tests
{
using particle_frame_update_tests::ParticleFrameUpdateTest;

class ParticleLifetimeClosedFormTest : public ParticleFrameUpdateTest
{
protected:
    static void SetConstant(MinMaxCurve& curve, float value)
    {
        curve.SetState(kMinMaxScalar);
        curve.SetScalar(value);
        curve.BuildSplitCubics();
    }

    // Rate 10, life 5 s, every particle born still at the emitter: only the modules move it.
    ParticleSystem& NewModuleSystem(const Vector3f& force)
    {
        ParticleSystem& system = NewSystem();
        ParticleSystemReadOnlyState& readOnly = system.GetReadOnlyState();
        readOnly.randomSeed = 21;
        readOnly.moveWithTransform = 1;
        system.GetShapeModule().SetEnabled(false);
        SetConstant(system.GetEmissionModule().rate, 10.0f);
        SetConstant(system.GetInitialModule().startLifetime, 5.0f);
        SetConstant(system.GetInitialModule().startSpeed, 0.0f);
        system.GetInitialModule().gravityModifier = 0.0f;
        VelocityModule& velocity = system.GetVelocityModule();
        velocity.SetEnabled(true);
        SetConstant(velocity.x, 1.5f), SetConstant(velocity.y, 0.0f), SetConstant(velocity.z, -0.5f);
        ForceModule& forces = system.GetForceModule();
        forces.SetEnabled(true);
        SetConstant(forces.x, force.x), SetConstant(forces.y, force.y), SetConstant(forces.z, force.z);
        RotationModule& rotation = system.GetRotationModule();
        rotation.SetEnabled(true);
        SetConstant(rotation.curve, 2.0f);
        system.GetEmissionModule().ResetSeed(readOnly);
        system.GetInitialModule().ResetSeed(readOnly);
        return system;
    }

    // Three seconds from a new cycle, stepped or rebuilt from its batches.
    static void RunThreeSeconds(ParticleSystem& system, bool procedural)
    {
        system.Play(false);
        system.SimulateNow(true, procedural, 0, 3.0f);
    }
};

TEST_F(ParticleLifetimeClosedFormTest, WithoutForceTheClosedFormLandsOnTheSteppedParticles)
{
    ParticleSystem& stepped = NewModuleSystem(Vector3f(0.0f, 0.0f, 0.0f));
    ParticleSystem& rebuilt = NewModuleSystem(Vector3f(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(rebuilt.IsProcedural());
    RunThreeSeconds(stepped, false);
    RunThreeSeconds(rebuilt, true);
    const ParticleBuffer& a = stepped.GetMainBuffer();
    const ParticleBuffer& b = rebuilt.GetMainBuffer();
    ASSERT_EQ(a.GetParticleCount(), b.GetParticleCount());
    ASSERT_GT(a.GetParticleCount(), 25u);
    for (size_t i = 0; i < a.GetParticleCount(); ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(a.randomSeed[i], b.randomSeed[i]) << "the same particle";
        EXPECT_NEAR(a.position[i].x, b.position[i].x, 1e-3f);
        EXPECT_NEAR(a.position[i].z, b.position[i].z, 1e-3f);
        EXPECT_NEAR(a.rotation[i], b.rotation[i], 1e-3f);
        EXPECT_GT(b.position[i].x, 0.0f) << "the velocity module moved it";
    }
}

TEST_F(ParticleLifetimeClosedFormTest, UnderAConstantForceTheStepsTrailTheClosedFormByLessThanTheirOwnError)
{
    // Each fixed step adds the force before moving, so after t seconds in steps of h the stepped
    // position differs from c t^2 / 2 by c t h / 2 at most; the velocities agree exactly.
    const Vector3f force(0.0f, -2.0f, 1.0f);
    ParticleSystem& stepped = NewModuleSystem(force);
    ParticleSystem& rebuilt = NewModuleSystem(force);
    RunThreeSeconds(stepped, false);
    RunThreeSeconds(rebuilt, true);
    const ParticleBuffer& a = stepped.GetMainBuffer();
    const ParticleBuffer& b = rebuilt.GetMainBuffer();
    ASSERT_EQ(a.GetParticleCount(), b.GetParticleCount());
    const float h = m_Time->GetFixedTimestep();
    for (size_t i = 0; i < a.GetParticleCount(); ++i)
    {
        SCOPED_TRACE(i);
        const float age = b.agePercent[i] * 0.01f * 5.0f;
        EXPECT_NEAR(a.velocity[i].y, b.velocity[i].y, 1e-3f);
        EXPECT_NEAR(b.velocity[i].y, force.y * age, 1e-3f);
        EXPECT_NEAR(b.position[i].y, 0.5f * force.y * age * age, 1e-3f);
        EXPECT_NEAR(a.position[i].y, b.position[i].y, 2.0f * age * h * 0.5f + 1e-3f);
    }

    // The procedural box holds every particle.
    const ParticleSystemRuntimeState& state = rebuilt.GetState();
    for (size_t i = 0; i < b.GetParticleCount(); ++i)
    {
        EXPECT_GE(b.position[i].y, state.boundsMin.y);
        EXPECT_LE(b.position[i].z, state.boundsMax.z);
        EXPECT_LE(b.position[i].x, state.boundsMax.x);
    }
    EXPECT_LE(state.boundsMin.y, 0.5f * force.y * 25.0f) << "the force's fall over the whole life";
}
}
