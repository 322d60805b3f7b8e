#pragma once

#include <cstdint>

#if defined(__SSE2__) && !defined(KESTRUM_FLOAT4_SCALAR)
#define KESTRUM_FLOAT4_SSE2 1
#include <emmintrin.h>
#else
#define KESTRUM_FLOAT4_SSE2 0
#endif

// Four float lanes x, y, z, w. The lane arithmetic has an SSE2 form and a scalar twin
// (KESTRUM_FLOAT4_SCALAR picks the twin); both round every operation alike, in the same order, so
// animation results do not depend on the machine.
namespace halvorn
{
struct alignas(16) float4
{
    float x, y, z, w;
};

namespace scalar
{
inline float4 Add(float4 a, float4 b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
inline float4 Sub(float4 a, float4 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline float4 Mul(float4 a, float4 b)
{
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
}
inline float4 Div(float4 a, float4 b)
{
    return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
}
// Summed as (x + y) + (z + w), the order of the vector form.
inline float Dot(float4 a, float4 b)
{
    const float4 p = Mul(a, b);
    return (p.x + p.y) + (p.z + p.w);
}
}

#if KESTRUM_FLOAT4_SSE2
namespace sse2
{
inline __m128 Load(float4 a)
{
    return _mm_load_ps(&a.x);
}
inline float4 Store(__m128 v)
{
    float4 r;
    _mm_store_ps(&r.x, v);
    return r;
}
inline float4 Add(float4 a, float4 b)
{
    return Store(_mm_add_ps(Load(a), Load(b)));
}
inline float4 Sub(float4 a, float4 b)
{
    return Store(_mm_sub_ps(Load(a), Load(b)));
}
inline float4 Mul(float4 a, float4 b)
{
    return Store(_mm_mul_ps(Load(a), Load(b)));
}
inline float4 Div(float4 a, float4 b)
{
    return Store(_mm_div_ps(Load(a), Load(b)));
}
inline float Dot(float4 a, float4 b)
{
    const __m128 p = _mm_mul_ps(Load(a), Load(b));
    // (x + y, ., z + w, .) then the two halves.
    const __m128 pairs = _mm_add_ps(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_movehl_ps(pairs, pairs)));
}
}
namespace lanes = sse2;
#else
namespace lanes = scalar;
#endif

inline float4 operator+(float4 a, float4 b)
{
    return lanes::Add(a, b);
}
inline float4 operator-(float4 a, float4 b)
{
    return lanes::Sub(a, b);
}
inline float4 operator*(float4 a, float4 b)
{
    return lanes::Mul(a, b);
}
inline float4 operator/(float4 a, float4 b)
{
    return lanes::Div(a, b);
}
inline float4 operator*(float4 a, float s)
{
    return lanes::Mul(a, float4{s, s, s, s});
}
inline float4 operator-(float4 a)
{
    return {-a.x, -a.y, -a.z, -a.w};
}
inline float Dot(float4 a, float4 b)
{
    return lanes::Dot(a, b);
}

// A reciprocal square root that is the same on every machine: a table estimate (relative error
// below 1/256) refined by exactly two Newton-Raphson steps. Zero gives a large finite value, so a
// zero vector scaled by it stays zero instead of becoming NaN.
float ReciprocalSqrtEstimate(float value);
inline float ReciprocalSqrt(float value)
{
    // The steps run in double (rounded alike on every IEEE machine), so the result is the float
    // nearest the refined value: within one unit in the last place of 1 / sqrtf.
    double y = ReciprocalSqrtEstimate(value);
    const double half = 0.5 * double(value);
    y = y * (1.5 - half * y * y);
    y = y * (1.5 - half * y * y);
    return static_cast<float>(y);
}
}
