#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Math/Vector4.h"

#include <cmath>
#include <cstdint>

// Light types as the light's render data numbers them.
enum ShadowLightType : int32_t
{
    kShadowLightSpot = 0,
    kShadowLightDirectional = 1,
    kShadowLightPoint = 2,
};

// Small matrix helpers of the shadow code.
inline Vector4f MultiplyHomogeneous(const Matrix4x4f& m, const Vector4f& v)
{
    return Vector4f(m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z + m.Get(0, 3) * v.w,
                    m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z + m.Get(1, 3) * v.w,
                    m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z + m.Get(2, 3) * v.w,
                    m.Get(3, 0) * v.x + m.Get(3, 1) * v.y + m.Get(3, 2) * v.z + m.Get(3, 3) * v.w);
}

// The point divided by w; a w below 1e-7 in size gives zero.
inline Vector3f DivideByW(const Vector4f& v)
{
    if (std::fabs(v.w) < 1e-7f)
        return Vector3f(0, 0, 0);
    return Vector3f(v.x / v.w, v.y / v.w, v.z / v.w);
}

inline Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    return DivideByW(MultiplyHomogeneous(m, Vector4f(p.x, p.y, p.z, 1.0f)));
}

// Normalised, or zero when shorter than 1e-5.
inline Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length < 1e-5f ? Vector3f(0, 0, 0) : v / length;
}
