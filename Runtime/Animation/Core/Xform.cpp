/*
 * Builds composing, weighting and blending of transforms on a few quaternion helpers; results come
 * out normalised, except the running sum of AccumulateXform, whose q needs normalising before it
 * serves as a rotation.
 */
#include "Runtime/Animation/Core/Xform.h"

namespace halvorn
{
float4 QuaternionProduct(float4 a, float4 b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

float4 NormalizeQuaternion(float4 q)
{
    return q * ReciprocalSqrt(Dot(q, q));
}

float4 RotateVector(float4 q, float4 v)
{
    const float4 rotated = QuaternionProduct(QuaternionProduct(q, float4{v.x, v.y, v.z, 0.0f}), ConjugateQuaternion(q));
    return {rotated.x, rotated.y, rotated.z, 0.0f};
}

float4 WeightQuaternion(float4 q, float w)
{
    // Scaling only the vector part scales the tangent of the half angle, not the angle: a 90
    // degree turn at w 0.5 becomes about 53 degrees.
    return NormalizeQuaternion(float4{w * q.x, w * q.y, w * q.z, q.w});
}

float4 AlignQuaternion(float4 q, float4 reference)
{
    return Dot(q, reference) < 0.0f ? -q : q;
}

xform ComposeXform(const xform& a, const xform& b)
{
    return {a.t + RotateVector(a.q, a.s * b.t), NormalizeQuaternion(QuaternionProduct(a.q, b.q)), a.s * b.s};
}

xform RelativeXform(const xform& a, const xform& b)
{
    const float4 inverse = ConjugateQuaternion(b.q);
    return {RotateVector(inverse, a.t - b.t), NormalizeQuaternion(QuaternionProduct(inverse, a.q)), kUnitScale};
}

xform WeightXform(const xform& x, float w)
{
    return {x.t * w, WeightQuaternion(x.q, w), kUnitScale};
}

xform BlendXform(const xform& a, const xform& b, float w)
{
    return {Lerp(a.t, b.t, w), NormalizeQuaternion(a.q + (AlignQuaternion(b.q, a.q) - a.q) * w), Lerp(a.s, b.s, w)};
}

void AccumulateXform(xform& sum, const xform& x, float w)
{
    sum.t = sum.t + x.t * w;
    // Without the alignment, q and -q, which are the same rotation, would cancel. Starting from an
    // all-zero sum, the dot is 0 and x.q enters unchanged.
    sum.q = sum.q + AlignQuaternion(x.q, sum.q) * w;
}
}
