#pragma once

#include <cmath>

// The runtime's own polynomial sine, cosine and arcsine: the same results on every machine, without
// the library's trigonometry.
namespace halvorn
{
// The cosine of u whole turns, from the triangle wave r = 0.25 - |u - round(u)|.
inline float FastCosOfTurns(float u)
{
    // The nearest integer by adding and taking away 2^23 with u's sign; larger values are whole.
    const float shift = std::copysign(8388608.0f, u);
    const float m = std::fabs(u) < 8388608.0f ? (u + shift) - shift : u;
    const float r = 0.25f - std::fabs(u - m);
    const float r2 = r * r;
    return r * (6.2831855f + r2 * (-41.283184f + r2 * 76.03546f));
}

inline float FastCos(float x)
{
    return FastCosOfTurns(x * 0.15915494f);
}

// The cosine a quarter turn earlier.
inline float FastSin(float x)
{
    return FastCosOfTurns(x * 0.15915494f - 0.25f);
}

// asin k for k in [0, 1] (clamped there).
inline float FastArcSin(float k)
{
    k = std::fmin(std::fmax(k, 0.0f), 1.0f);
    return 1.5704600f - std::sqrt(1.0f - k) * (1.5704600f - 0.2027550f * k + 0.0472596f * k * k);
}
}
