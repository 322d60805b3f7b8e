/*
 * Brings module settings into the ranges their updates rely on: speed ranges get a positive width,
 * and velocity limits and dampening lose negative and NaN values.
 */
#include "Runtime/Particles/ParticleLifetimeModules.h"

#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>

namespace
{
constexpr float kSmallestSpeedRange = 0.001f;

// NaN lands on 0, like every value at or below it.
void KeepScalarPositive(MinMaxCurve& curve)
{
    curve.SetScalar(curve.GetScalar() > 0.0f ? curve.GetScalar() : 0.0f);
    curve.BuildSplitCubics();
}

// The minimum speed moves below the maximum.
void KeepMinimumBelow(Vector2f& range)
{
    range.x = std::min(range.x, range.y - kSmallestSpeedRange);
}
}

void ColorBySpeedModule::CheckConsistency()
{
    KeepMinimumBelow(range);
}

void SizeBySpeedModule::CheckConsistency()
{
    KeepMinimumBelow(range);
}

void RotationBySpeedModule::CheckConsistency()
{
    // Here the maximum moves instead: (3, 1) becomes (3, 3.001), where KeepMinimumBelow gives
    // (0.999, 1). The negated test also replaces a NaN maximum.
    if (!(range.y > range.x + kSmallestSpeedRange))
        range.y = range.x + kSmallestSpeedRange;
}

void ClampVelocityModule::CheckConsistency()
{
    dampen = dampen > 0.0f ? std::min(dampen, 1.0f) : 0.0f;
    KeepScalarPositive(x);
    KeepScalarPositive(y);
    KeepScalarPositive(z);
    KeepScalarPositive(magnitude);
}
