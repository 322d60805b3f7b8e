#pragma once

// Small particle buffers for the lifetime modules' cases: every particle still, at age 0, with
// its seed the index plus a base, and helpers that set curves.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace lifetime_module_fixtures
{
inline void FillLifetimeParticles(ParticleBuffer& particles, size_t count, uint32_t seedBase = 1000)
{
    particles.Resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        particles.position[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.velocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.animatedVelocity[i] = Vector3f(0.0f, 0.0f, 0.0f);
        particles.rotation[i] = 0.0f;
        particles.size[i] = 1.0f;
        particles.color[i] = ColorRGBA32(255, 255, 255, 255);
        particles.randomSeed[i] = seedBase + static_cast<uint32_t>(i);
        particles.agePercent[i] = 0.0f;
        particles.invStartLifetime[i] = 1.0f;
    }
}

inline void SetCurveConstant(MinMaxCurve& curve, float value)
{
    curve.SetState(kMinMaxScalar);
    curve.SetScalar(value);
    curve.BuildSplitCubics();
}

// Random between the two constants low and high (the curves' first keys, scalar 1).
inline void SetCurveBetween(MinMaxCurve& curve, float low, float high)
{
    curve.SetState(kMinMaxRandomBetweenTwoConstants);
    curve.SetScalar(1.0f);
    SplitCubicCurve scratch;
    SetConstantCurve(curve.GetMinCurve(), scratch, low);
    SetConstantCurve(curve.GetMaxCurve(), scratch, high);
    curve.BuildSplitCubics();
}

inline void SetCurveKeys(AnimationCurve& curve, std::initializer_list<std::pair<float, float>> keys)
{
    curve.GetKeys().clear();
    for (const auto& [time, value] : keys)
        curve.GetKeys().push_back(Keyframe(time, value));
    curve.ResetCache();
}

// Keys on the max curve, scalar 1; up to three keys from 0 to 1 have a fast form, four do not.
inline void SetCurveShape(MinMaxCurve& curve, std::initializer_list<std::pair<float, float>> keys)
{
    curve.SetState(kMinMaxCurve);
    curve.SetScalar(1.0f);
    SetCurveKeys(curve.GetMaxCurve(), keys);
    curve.BuildSplitCubics();
}

inline void ExpectVectorNear(const Vector3f& actual, const Vector3f& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline ParticleSystemRuntimeState IdentityRuntimeState()
{
    ParticleSystemRuntimeState state;
    state.localToWorld.SetIdentity();
    state.worldToLocal.SetIdentity();
    return state;
}

// Turned a quarter about z: local x points along world y.
inline void QuarterTurnAboutZ(ParticleSystemRuntimeState& state)
{
    state.localToWorld.SetIdentity();
    state.localToWorld.Get(0, 0) = 0.0f, state.localToWorld.Get(0, 1) = -1.0f;
    state.localToWorld.Get(1, 0) = 1.0f, state.localToWorld.Get(1, 1) = 0.0f;
    Matrix4x4f::InvertAffine(state.localToWorld, state.worldToLocal);
}
}
