// The wind step of tree winds: the direction and strength along their transitions, the gust, the
// oscillator phases and the sixty shader values.

#include "Runtime/CoreServices/Math/ScriptRandom.h"
#include "Runtime/Rendering/TreeWind/SpeedTreeWind.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The smallest divisor two of the outputs accept; below it they are 0.
constexpr float kSmallestDivisor = 1.0f / 8388608.0f;

// Every wind's gusts come from one generator, seeded 0 on first use.
float DrawGustRandom()
{
    // The sequence is shared, so the order in which winds advance decides which numbers each one
    // gets.
    static ScriptRandom s_Random = [] {
        ScriptRandom random;
        random.SetSeed(0);
        return random;
    }();
    // This is the float just above 2^-23. The largest masked draw, 8388607, times it rounds to
    // exactly 1, so results run from 0 to 1 with both ends included.
    const uint32_t bits = 0x34000001u;
    float factor;
    memcpy(&factor, &bits, sizeof(factor));
    return static_cast<float>(s_Random.NextUInt32() & 0x7FFFFFu) * factor;
}

float Sigmoid(double x)
{
    return static_cast<float>(1.0 / (1.0 + std::exp(-x)));
}

Vector3f NormalizeWind(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > 0.0f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// The share of a transition from start to end reached at t; a window of no length gives whenEqual.
float TransitionShare(double start, double end, double t, float whenEqual)
{
    // Avoids dividing by zero. Without a window the direction counts as arrived (1), while the
    // strength stays at strengthPrevious (0).
    if (end == start)
        return whenEqual;
    return static_cast<float>(std::clamp((t - start) / (end - start), 0.0, 1.0));
}
}

void SpeedTreeWind::Advance(double t)
{
    // A lastTime of -1 marks a wind that has not advanced yet; its first step has no length, so
    // offsets and phases do not jump by the whole clock time.
    const double dt = lastTime == -1.0 ? 0.0 : t - lastTime;
    lastTime = t;
    // Runs before the strength is updated, so the gust is limited by the strength of the previous
    // step.
    if (gustEnabled)
        UpdateGust(t, dt);

    const float g = TransitionShare(directionStart, directionEnd, t, 1.0f);
    // Half linear, half smoothstep. A share g of 0.25 gives 0.125 + 0.078 = 0.203, which is below
    // 0.5 and so mixes key 0 and key 1 with u = 0.406.
    const float h = 0.5f * g + 0.5f * g * g * (3.0f - 2.0f * g);
    Vector3f turned;
    if (h < 0.5f)
    {
        const float u = 2.0f * h;
        turned = directionKey0 * (1.0f - u) + directionKey1 * u;
    }
    else
    {
        const float u = 2.0f * (h - 0.5f);
        turned = directionKey1 * (1.0f - u) + directionKey2 * u;
    }
    // A mix of two unit vectors is shorter than 1, so it is normalized again; keys that cancel out
    // give the zero vector.
    direction = NormalizeWind(turned);

    const float v = TransitionShare(strengthStart, strengthEnd, t, 0.0f);
    const float s = v * v * (3.0f - 2.0f * v);
    strength = strengthTarget * s + strengthPrevious * (1.0f - s);

    const float w = std::max(std::min(gust + strength, 1.0f), 0.0f);
    globalOffset[0] += static_cast<float>(dt * params[320] * w * direction.x);
    globalOffset[1] += static_cast<float>(dt * params[320] * w * direction.y);
    // Must precede every EvaluateCurve call of this step, because it sets the sample positions
    // they read.
    SelectSample(w);
    for (int i = 0; i < kOscillatorCount; ++i)
    {
        // The curves lie ten entries apart: oscillator 2 starts at params[24]. Adding up steps
        // keeps the phase continuous when the wind, and with it the speed, changes.
        oscillatorStep[i] = static_cast<float>(dt * EvaluateCurve(4 + 10 * i));
        oscillatorPhase[i] += oscillatorStep[i];
    }
    WriteOutputs(w);
}

void SpeedTreeWind::SelectSample(float w)
{
    // A curve has ten samples over winds 0 to 1. A wind of 0.5 gives 4.5: samples 4 and 5,
    // fraction 0.5. A wind of 1 gives 9 and uses sample 9 twice, as index 10 would lie outside the
    // curve.
    const int c = static_cast<int>(w * 9.0f);
    if (c > 8)
        sampleLower = sampleUpper = 9, sampleFraction = 0.0f;
    else if (c < 0)
        sampleLower = sampleUpper = 0, sampleFraction = 0.0f;
    else
        sampleLower = c, sampleUpper = c + 1, sampleFraction = 9.0f * w - float(c);
}

float SpeedTreeWind::EvaluateCurve(int k) const
{
    return (1.0f - sampleFraction) * params[k + sampleLower] + sampleFraction * params[k + sampleUpper];
}

void SpeedTreeWind::WriteOutputs(float w)
{
    // Entries 18, 19, 27, 30, 31, 35, 43, 47 and 55 are not written here and keep their values.
    float* o = outputs;
    const float* p = params;
    const auto L = [this](int k) { return EvaluateCurve(k); };
    const auto ratio = [&](int numerator, int curve) {
        const float divisor = L(curve);
        return divisor < kSmallestDivisor ? 0.0f : 10.0f * p[numerator] / divisor;
    };
    const float* phase = oscillatorPhase;
    o[0] = direction.x, o[1] = direction.y, o[2] = direction.z, o[3] = w;
    o[4] = phase[0], o[5] = L(106), o[6] = p[104] == 0.0f ? 1.0f : 1.0f / p[104], o[7] = p[105];
    o[8] = phase[1], o[9] = L(126), o[10] = phase[2], o[11] = L(159);
    o[12] = p[157], o[13] = p[158], o[14] = p[190], o[15] = p[191];
    o[16] = L(146), o[17] = L(179);
    o[24] = L(116);
    o[25] = L(136) * (scaleOutput25 ? p[336] : 1.0f);
    o[26] = L(169) * (scaleOutput26 ? p[336] : 1.0f);
    o[28] = p[156], o[29] = p[189];
    o[32] = phase[3], o[33] = L(192), o[34] = p[247];
    o[36] = phase[4], o[37] = L(202), o[38] = L(212), o[39] = L(222);
    o[40] = L(232), o[41] = ratio(242, 54), o[42] = phase[5];
    o[44] = phase[6], o[45] = L(248), o[46] = p[303];
    o[48] = phase[7], o[49] = L(258), o[50] = L(268), o[51] = L(278);
    o[52] = L(288), o[53] = ratio(298, 84), o[54] = phase[8];
    o[56] = phase[9], o[57] = L(304), o[58] = p[314], o[59] = p[315];

    const Vector3f wind = ComputeWindVector();
    const float length = Magnitude(wind);
    const Vector3f unit = length > 0.0f ? wind / length : Vector3f(0.0f, 0.0f, 0.0f);
    o[20] = unit.x, o[21] = unit.y, o[22] = unit.z, o[23] = length;
}

Vector3f SpeedTreeWind::ComputeWindVector() const
{
    const Vector3f lifted = NormalizeWind(Vector3f(direction.x, direction.y + params[2], direction.z));
    return Vector3f(params[333], params[334], params[335]) + lifted * (params[336] * params[3]);
}

void SpeedTreeWind::UpdateGust(double t, double dt)
{
    // A new gust can begin only during the hold or after the fall, never while the current one
    // rises or falls.
    if (t > gustFallEnd || (gustRiseEnd < t && t < gustHoldEnd))
    {
        const float r1 = DrawGustRandom();
        // A step of no length compares 0 with 0 and starts nothing.
        if (dt * (1.0 - r1) < 0.01 * params[326] * dt)
        {
            gustStart = t;
            gustStartValue = gust;
            const float r2 = DrawGustRandom();
            // The cap keeps gust plus current strength from exceeding 1.
            gustTarget = std::min<double>(params[327] * r2 + params[328] * (1.0f - r2), 1.0f - strength);
            const double T = params[0];
            const double d = std::fabs(gustTarget - strength);
            // Grows from half of T to T with the distance d: T = 2 and d = 0.4 give 0.8 + 0.6 =
            // 1.4. The rise then lasts between D and 2D, times k.
            const double D = T * d + 0.5 * T * (1.0 - d);
            const double k = gustTarget > gust ? params[331] : params[332];
            const float r3 = DrawGustRandom();
            gustRiseEnd = t + k * (D * r3 + 2.0 * D * (1.0f - r3));
            const float r4 = DrawGustRandom();
            gustHoldEnd = gustRiseEnd + params[329] * r4 + params[330] * (1.0f - r4);
            const float r5 = DrawGustRandom();
            gustFallEnd = gustHoldEnd + params[332] * (2.0 * D * r5 + 3.0 * D * (1.0f - r5));
        }
    }
    if (t < gustRiseEnd)
    {
        // Between gustRiseEnd and gustHoldEnd neither branch runs, and the gust keeps its value.
        const double g = (t - gustStart) / (gustRiseEnd - gustStart);
        const float s = Sigmoid(12.0 * g - 6.0);
        gust = static_cast<float>(gustStartValue * (1.0f - s) + gustTarget * s);
    }
    else if (t > gustHoldEnd && gustFallEnd > 0.0 && gustFallEnd > gustHoldEnd)
    {
        const double g = (t - gustHoldEnd) / (gustFallEnd - gustHoldEnd);
        const double s = 0.5 * g + 0.5 * Sigmoid(12.0 * g - 6.0);
        gust = static_cast<float>(gustTarget * (1.0 - s));
    }
    // Also ends the fall: past gustFallEnd, g goes on growing, so g = 1.5 gives s of about 1.25
    // and a positive target yields a negative gust, which becomes 0 here.
    gust = std::max(std::min(gust, 1.0f), 0.0f);
}
