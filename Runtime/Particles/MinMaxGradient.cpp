/*
 * Picks a particle's colour from fixed colours or gradients with integer blends. Time becomes a
 * 16-bit value, a search finds the key segment around it, and the segment's two ends are mixed by
 * a fraction of 256. A gradient can be read from its own keys or from a merged table built
 * beforehand, where colour and alpha share one set of times and the division is already done.
 */
#include "Runtime/Particles/MinMaxGradient.h"

#include "Runtime/Particles/ParticleColor.h"

#include <algorithm>

namespace
{
constexpr ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

// The first k < count - 1 whose next time reaches m, with m held to the key times; the blend
// fraction f (0 .. 256) from the key times.
int FindKeySegment(const uint16_t* times, int count, uint32_t& m, int32_t& f)
{
    // Needs count >= 2 and ascending times: times[k + 1] is read below, and clamp wants its lower
    // bound first.
    m = std::clamp<uint32_t>(m, times[0], times[count - 1]);
    int k = 0;
    while (k < count - 2 && times[k + 1] < m)
        ++k;
    uint32_t span = uint32_t(times[k + 1]) - times[k];
    if (span == 0)
        span = 1;
    // The difference is at most 65535, so the shift by 16 still fits in 32 bits. For keys at 0 and
    // 65535, m = 32768 gives f = 128, and m on the later key gives 256.
    f = static_cast<int32_t>((((m - times[k]) << 16) / span) >> 8);
    return k;
}
}

MinMaxGradient::MinMaxGradient() : minColor(kOpaqueWhite), maxColor(kOpaqueWhite), minMaxState(0) {}

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint8_t r8) const
{
    switch (minMaxState)
    {
    case 0: return maxColor;
    case 1: return EvaluateGradientKeys(maxGradient, t);
    case 2: return Lerp8(minColor, maxColor, r8);
    default: return LerpGradients(minGradient, maxGradient, r8, t);
    }
}

void MinMaxGradient::BuildMergedGradients(GradientEvaluationTable& max, GradientEvaluationTable& min) const
{
    BuildGradientEvaluationTable(maxGradient, max);
    // In the other states min is left untouched and holds nothing to read.
    if (minMaxState == 3)
        BuildGradientEvaluationTable(minGradient, min);
}

uint32_t GradientTime16(float t)
{
    if (t < 0.0f)
        return 0;
    if (t > 1.0f)
        return 65535;
    return static_cast<uint32_t>(t * 65535.0f + 0.5f);
}

ColorRGBA32 EvaluateGradientKeys(const Gradient& gradient, float t)
{
    const int colorCount = std::min<int>(gradient.m_NumColorKeys, Gradient::kMaxKeys);
    const int alphaCount = std::min<int>(gradient.m_NumAlphaKeys, Gradient::kMaxKeys);
    ColorRGBA32 color = kOpaqueWhite;
    int32_t f;
    if (colorCount >= 2)
    {
        uint32_t m = GradientTime16(t);
        const int k = FindKeySegment(gradient.m_ColorKeyTimes, colorCount, m, f);
        color = Lerp8(gradient.m_Keys[k], gradient.m_Keys[k + 1], f);
    }
    // Alpha keys have their own times, so the search runs again with a fresh m; the first was
    // clamped to the colour times. With fewer than two alpha keys the alpha already in color
    // stays.
    if (alphaCount >= 2)
    {
        uint32_t m = GradientTime16(t);
        const int k = FindKeySegment(gradient.m_AlphaKeyTimes, alphaCount, m, f);
        color.a = Lerp8Channel(gradient.m_Keys[k].a, gradient.m_Keys[k + 1].a, f);
    }
    return color;
}

ColorRGBA32 EvaluateMergedGradient(const GradientEvaluationTable& merged, float t)
{
    const int count = static_cast<int>(std::min<uint32_t>(merged.count, GradientEvaluationTable::kMaxEntries));
    if (count < 2)
        return kOpaqueWhite;
    const uint32_t m = std::clamp(GradientTime16(t), merged.times[0], merged.times[count - 1]);
    int k = 0;
    while (k < count - 2 && merged.times[k + 1] < m)
        ++k;
    // The table keeps each segment's reciprocal span with the entry that ends it.
    const int32_t f = static_cast<int32_t>((uint64_t(merged.inverseSpans[k + 1]) * (m - merged.times[k])) >> 16);
    return Lerp8(merged.colors[k], merged.colors[k + 1], f);
}

ColorRGBA32 LerpGradients(const Gradient& min, const Gradient& max, uint8_t r8, float t)
{
    return Lerp8(EvaluateGradientKeys(min, t), EvaluateGradientKeys(max, t), r8);
}

ColorRGBA32 LerpMergedGradients(const GradientEvaluationTable& min, const GradientEvaluationTable& max, uint8_t r8,
                                float t)
{
    return Lerp8(EvaluateMergedGradient(min, t), EvaluateMergedGradient(max, t), r8);
}

ScaleOffset RangeToScaleOffset(float min, float max)
{
    // max must differ from min. A range of 2 to 6 gives scale 0.25 and offset -0.5, so 2 maps to 0
    // and 6 to 1.
    const float scale = 1.0f / (max - min);
    return {scale, -min * scale};
}
