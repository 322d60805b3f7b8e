#pragma once

#include "Runtime/Animation/Core/Float4.h"

// Quaternions are float4 (x, y, z, w) with the real part last; rotations are unit quaternions.
namespace halvorn
{
// A transform: translation (w 0), rotation, scale (w 1, carried through arithmetic).
struct xform
{
    float4 t;
    float4 q;
    float4 s;
};

constexpr float4 kIdentityQuaternion = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float4 kUnitScale = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr xform kIdentityXform = {{0.0f, 0.0f, 0.0f, 0.0f}, kIdentityQuaternion, kUnitScale};

// The Hamilton product a*b: applied to a vector it rotates by b first, then by a.
float4 QuaternionProduct(float4 a, float4 b);
inline float4 ConjugateQuaternion(float4 q)
{
    return {-q.x, -q.y, -q.z, q.w};
}
// q times its reciprocal length (ReciprocalSqrt); a zero quaternion stays (0, 0, 0, 0).
float4 NormalizeQuaternion(float4 q);
// The vector part of q * (v, 0) * conj(q); the w lane of the result is 0.
float4 RotateVector(float4 q, float4 v);
// The rotation moved towards identity by weight w (w 0 gives (0, 0, 0, +-1) by the sign of q.w).
float4 WeightQuaternion(float4 q, float w);
// q, negated when it lies in the other hemisphere from reference (a zero dot keeps q).
float4 AlignQuaternion(float4 q, float4 reference);

// b applied inside a: a's scale scales b's translation before a's rotation turns it.
xform ComposeXform(const xform& a, const xform& b);
// a expressed in b, ignoring b's scale; the result's scale is one.
xform RelativeXform(const xform& a, const xform& b);
xform WeightXform(const xform& x, float w);

inline float4 Lerp(float4 a, float4 b, float w)
{
    return a + (b - a) * w;
}
// a moved towards b by w: t and s straight, q as the normalised sum with b sign-aligned to a.
xform BlendXform(const xform& a, const xform& b, float w);
// One step of a weighted sum of transforms: t and q (sign-aligned to the sum's) gain w times x;
// the scale is not touched and q is not normalised.
void AccumulateXform(xform& sum, const xform& x, float w);

// Mirroring is across the plane x = 0.
inline float4 MirrorPosition(float4 v)
{
    return {-v.x, v.y, v.z, v.w};
}
inline float4 MirrorRotation(float4 q)
{
    return {q.x, -q.y, -q.z, q.w};
}
}
