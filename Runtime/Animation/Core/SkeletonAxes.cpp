#include "Runtime/Animation/Core/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace halvorn
{
namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;
// Just below a quarter turn, so the half-angle tangent stays finite.
constexpr float kHalfAngleLimit = 1.5707954f;

// sin(2 pi u) for an angle in turns, by a polynomial on [-1/4, 1/4] that is the same everywhere.
float SineOfTurns(float u)
{
    u -= std::nearbyint(u);
    if (u > 0.25f)
        u = 0.5f - u;
    else if (u < -0.25f)
        u = -0.5f - u;
    const float u2 = u * u;
    return u * (6.2831855f - 41.283184f * u2 + 76.03546f * u2 * u2);
}

float SineOf(float angle)
{
    return SineOfTurns(angle / kTwoPi);
}

// The cosine as the sine of a quarter turn minus the angle.
float CosineOf(float angle)
{
    return SineOfTurns(0.25f - angle / kTwoPi);
}

float4 EulerToRotation(float4 angles)
{
    const float hx = 0.5f * angles.x, hy = 0.5f * angles.y, hz = 0.5f * angles.z;
    const float4 qx = {SineOf(hx), 0.0f, 0.0f, CosineOf(hx)};
    const float4 qy = {0.0f, SineOf(hy), 0.0f, CosineOf(hy)};
    const float4 qz = {0.0f, 0.0f, SineOf(hz), CosineOf(hz)};
    return QuaternionProduct(QuaternionProduct(qz, qy), qx);
}

// A muscle value scaled by the limit on its side of zero.
float LimitedAngle(float value, float minimum, float maximum)
{
    if (value < 0.0f)
        return minimum < 0.0f ? value * std::fabs(minimum) : minimum > 0.0f ? value : 0.0f;
    return maximum > 0.0f ? value * maximum : maximum < 0.0f ? value : 0.0f;
}

// The angle wrapped into [-pi, pi] with its sign kept, as the tangent of its clamped half.
float HalfAngleTangent(float angle)
{
    float wrapped = std::fabs(angle) + kPi;
    wrapped -= std::floor(wrapped / kTwoPi) * kTwoPi;
    wrapped -= kPi;
    if (std::signbit(angle))
        wrapped = -wrapped;
    return std::tan(std::clamp(0.5f * wrapped, -kHalfAngleLimit, kHalfAngleLimit));
}

float AxisTangent(float value, float minimum, float maximum, float sign)
{
    const float t = HalfAngleTangent(LimitedAngle(value, minimum, maximum));
    return std::signbit(sign) ? -t : t;
}
}

float4 AxesValuesToRotation(const SkeletonAxes& axes, float4 values)
{
    float4 r;
    if (axes.m_Type == 3)
    {
        r = EulerToRotation(values);
    }
    else
    {
        const float tx = AxisTangent(values.x, axes.m_LimitMin.x, axes.m_LimitMax.x, axes.m_Sgn.x);
        const float ty = AxisTangent(values.y, axes.m_LimitMin.y, axes.m_LimitMax.y, axes.m_Sgn.y);
        const float tz = AxisTangent(values.z, axes.m_LimitMin.z, axes.m_LimitMax.z, axes.m_Sgn.z);
        if (axes.m_Type == 1)
            r = {tx, ty + tx * tz, tz - tx * ty, 1.0f};
        else if (axes.m_Type == 2)
            r = {tx, ty - tx * tz, tz + tx * ty, 1.0f};
        else
            r = {tx, ty, tz, 1.0f};
        r = NormalizeQuaternion(r);
    }
    return NormalizeQuaternion(QuaternionProduct(QuaternionProduct(axes.m_PreQ, r), ConjugateQuaternion(axes.m_PostQ)));
}
}
