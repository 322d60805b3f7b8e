/*
 * Repairs the key counts of a colour gradient and flattens the gradient into a sorted table with
 * one entry per distinct key time. Colour and alpha keys have separate times, so the table builder
 * merges both sets and evaluates both ramps at each merged time in integer arithmetic. The repair
 * functions change the gradient itself; the builder takes it const, limits only its own copies of
 * the counts and writes to the caller's table.
 */
#include "Runtime/CoreServices/Math/Gradient.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <algorithm>

namespace
{
constexpr uint16_t kGradientEndTime = 65535;

// Clamps the count to the key arrays; true when it had to.
bool ClampKeyCount(uint8_t& count, const char* what)
{
    if (count <= Gradient::kMaxKeys)
        return false;
    WarningStringF("Gradient with %d %s keys: only the first %d are kept", static_cast<int>(count), what,
                   Gradient::kMaxKeys);
    count = Gradient::kMaxKeys;
    return true;
}

// floor((a * (256 - f) + b * f) / 256) for f in 0-256.
uint8_t BlendByte(uint8_t a, uint8_t b, uint32_t fraction)
{
    // The weights sum to 256, so fraction 0 gives exactly a and 256 exactly b. Halfway from 0 to
    // 255 is 255 * 128 >> 8 = 127.
    return static_cast<uint8_t>((a * (256u - fraction) + b * fraction) >> 8);
}

// The left key of the segment holding the time and the 8-bit fraction (0-256) of the time along
// it, for count >= 2 keys. The time is clamped to the keys first.
int FindSegment(const uint16_t* times, int count, uint32_t time, uint32_t& fraction)
{
    const uint32_t clamped = std::min<uint32_t>(std::max<uint32_t>(time, times[0]), times[count - 1]);
    int left = count - 2;
    for (int k = 0; k + 1 < count; ++k)
    {
        // The first key at or after the time ends the segment, so a time on an inner key gets the
        // segment to its left with fraction 256.
        if (times[k + 1] >= clamped)
        {
            left = k;
            break;
        }
    }
    int64_t span = static_cast<int64_t>(times[left + 1]) - times[left];
    // Two keys at one time would divide by zero; the numerator is 0 there, so the left key is
    // taken.
    if (span == 0)
        span = 1;
    // Needs 64 bits, since 65535 * 65536 overflows a signed 32-bit value. Between keys at 0 and
    // 65535, time 16384 gives 16384 >> 8 = 64, a quarter of the way.
    const int64_t scaled = ((static_cast<int64_t>(clamped) - times[left]) * 65536 / span) >> 8;
    // Only keys out of time order put the fraction outside the segment.
    fraction = static_cast<uint32_t>(std::clamp<int64_t>(scaled, 0, 256));
    return left;
}
}

Gradient::Gradient()
{
    for (int i = 0; i < kMaxKeys; ++i)
    {
        m_Keys[i] = i < 2 ? ColorRGBA32(255, 255, 255, 255) : ColorRGBA32(0, 0, 0, 0);
        m_ColorKeyTimes[i] = 0;
        m_AlphaKeyTimes[i] = 0;
    }
    m_ColorKeyTimes[1] = kGradientEndTime;
    m_AlphaKeyTimes[1] = kGradientEndTime;
    m_NumColorKeys = 2;
    m_NumAlphaKeys = 2;
}

void Gradient::FixColorKeys()
{
    // A clamped count is already eight, so it never needs the padding below. A count of 0 is
    // padded like a count of 1, from whatever key 0 holds.
    if (ClampKeyCount(m_NumColorKeys, "colour") || m_NumColorKeys >= 2)
        return;
    m_NumColorKeys = 2;
    // The a byte is left alone because it belongs to alpha key 1.
    m_Keys[1].r = m_Keys[0].r;
    m_Keys[1].g = m_Keys[0].g;
    m_Keys[1].b = m_Keys[0].b;
    m_ColorKeyTimes[0] = 0;
    m_ColorKeyTimes[1] = kGradientEndTime;
}

void Gradient::FixAlphaKeys()
{
    if (ClampKeyCount(m_NumAlphaKeys, "alpha") || m_NumAlphaKeys >= 2)
        return;
    m_NumAlphaKeys = 2;
    m_Keys[1].a = m_Keys[0].a;
    m_AlphaKeyTimes[0] = 0;
    m_AlphaKeyTimes[1] = kGradientEndTime;
}

void BuildGradientEvaluationTable(const Gradient& gradient, GradientEvaluationTable& table)
{
    // Counts set in memory past the arrays are held to them here as well.
    const int colorCount = std::min<int>(gradient.m_NumColorKeys, Gradient::kMaxKeys);
    const int alphaCount = std::min<int>(gradient.m_NumAlphaKeys, Gradient::kMaxKeys);

    uint32_t times[GradientEvaluationTable::kMaxEntries];
    int count = 0;
    for (int i = 0; i < colorCount; ++i)
        times[count++] = gradient.m_ColorKeyTimes[i];
    for (int i = 0; i < alphaCount; ++i)
        times[count++] = gradient.m_AlphaKeyTimes[i];
    std::sort(times, times + count);
    // Dropping duplicates works only on sorted times. A default gradient collects 0, 65535, 0,
    // 65535 and keeps two entries.
    count = static_cast<int>(std::unique(times, times + count) - times);

    for (int j = 0; j < count; ++j)
    {
        const uint32_t time = times[j];
        // Stays opaque white where a set has fewer than two keys and so no segment to blend.
        ColorRGBA32 color(255, 255, 255, 255);
        uint32_t fraction;
        if (colorCount >= 2)
        {
            const int k = FindSegment(gradient.m_ColorKeyTimes, colorCount, time, fraction);
            const ColorRGBA32& a = gradient.m_Keys[k];
            const ColorRGBA32& b = gradient.m_Keys[k + 1];
            // The alpha blended here lasts only when there are fewer than two alpha keys;
            // otherwise the alpha ramp replaces it.
            color = ColorRGBA32(BlendByte(a.r, b.r, fraction), BlendByte(a.g, b.g, fraction),
                                BlendByte(a.b, b.b, fraction), BlendByte(a.a, b.a, fraction));
        }
        if (alphaCount >= 2)
        {
            const int k = FindSegment(gradient.m_AlphaKeyTimes, alphaCount, time, fraction);
            color.a = BlendByte(gradient.m_Keys[k].a, gradient.m_Keys[k + 1].a, fraction);
        }
        table.colors[j] = color;
        table.times[j] = time;
    }

    table.count = static_cast<uint32_t>(count);
    if (count > 0)
        table.inverseSpans[0] = 0;
    for (int j = 1; j < count; ++j)
    {
        const uint32_t span = std::max<uint32_t>(table.times[j] - table.times[j - 1], 1);
        // Truncating and then adding 1 keeps span times this value above 2^24: a span of 65535
        // gives 256 + 1 = 257.
        table.inverseSpans[j] = (1u << 24) / span + 1;
    }
}
