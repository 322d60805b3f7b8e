#pragma once

#include "Runtime/Animation/Core/HumanPose.h"
#include "Runtime/Animation/Core/Xform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

// Comparisons and fixtures shared by the animation runtime's tests.
inline void ExpectNear4(halvorn::float4 actual, halvorn::float4 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline void ExpectNearXform(const halvorn::xform& actual, const halvorn::xform& expected, float tolerance = 1e-5f)
{
    ExpectNear4(actual.t, expected.t, tolerance);
    ExpectNear4(actual.q, expected.q, tolerance);
    ExpectNear4(actual.s, expected.s, tolerance);
}

// The same rotation: q or -q.
inline void ExpectSameRotation(halvorn::float4 actual, halvorn::float4 expected, float tolerance = 1e-5f)
{
    ExpectNear4(halvorn::AlignQuaternion(actual, expected), expected, tolerance);
}

// Same translation and rotation; scales are not compared.
inline void ExpectSameMotion(const halvorn::xform& actual, const halvorn::xform& expected, float tolerance = 1e-5f)
{
    ExpectNear4(actual.t, expected.t, tolerance);
    ExpectSameRotation(actual.q, expected.q, tolerance);
}

inline halvorn::float4 AxisAngle(float x, float y, float z, float angle)
{
    const float s = std::sin(angle / 2);
    return {x * s, y * s, z * s, std::cos(angle / 2)};
}

inline halvorn::xform MakeXform(halvorn::float4 t, halvorn::float4 q)
{
    return {t, q, halvorn::kUnitScale};
}

// A pose with every transform, muscle, finger, TDoF and goal extra set to distinct random values
// (unit rotations, positive scales).
halvorn::HumanPose RandomHumanPose(std::mt19937& random);
