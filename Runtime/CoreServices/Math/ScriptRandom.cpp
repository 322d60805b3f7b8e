/*
 * Implements a seedable xorshift generator and the values derived from it, and owns the
 * process-wide instance. The float, range and sphere functions all draw through NextUInt32, so
 * each call moves the shared sequence on and call order affects later results. Static
 * initialisation seeds the instance.
 */
#include "Runtime/CoreServices/Math/ScriptRandom.h"

#include <cmath>
#include <cstring>
#include <ctime>

namespace
{
// Float from the low 23 bits of a word: 0 to exactly 1.0 in steps of about 1/8388607. The factor is
// the float whose bits are 0x34000001, the nearest to 1/8388607.
float WordToFloat(uint32_t word)
{
    const uint32_t factorBits = 0x34000001u;
    float factor;
    std::memcpy(&factor, &factorBits, sizeof(factor));
    return static_cast<float>(word & 0x7FFFFFu) * factor;
}

float Range(float f, float min, float max)
{
    // The weight runs backwards: f = 0 gives max and f = 1 gives min.
    return min * f + max * (1.0f - f);
}

ScriptRandom g_ScriptRandom;

struct SeedScriptRandomAtStart
{
    SeedScriptRandomAtStart()
    {
        g_ScriptRandom.SetSeed(static_cast<int32_t>(static_cast<uint32_t>(std::time(nullptr))));
    }
} g_SeedScriptRandomAtStart;
} // namespace

void ScriptRandom::SetSeed(int32_t seed)
{
    x = static_cast<uint32_t>(seed);
    // The added 1 keeps the state from being all zero, where xorshift would return 0 forever: seed
    // 0 gives y = 1.
    y = x * 1812433253u + 1u;
    z = y * 1812433253u + 1u;
    w = z * 1812433253u + 1u;
}

uint32_t ScriptRandom::NextUInt32()
{
    const uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}

float ScriptRandom::GetFloat()
{
    return WordToFloat(NextUInt32());
}

float ScriptRandom::RangeFloat(float min, float max)
{
    return Range(GetFloat(), min, max);
}

int32_t ScriptRandom::RangeInt(int32_t min, int32_t max)
{
    // Unsigned arithmetic wraps, so the full signed range works.
    const uint32_t umin = static_cast<uint32_t>(min);
    const uint32_t umax = static_cast<uint32_t>(max);
    if (min < max)
        return static_cast<int32_t>(umin + NextUInt32() % (umax - umin));
    // RangeInt(10, 7) takes the remainder by 3 and returns 10, 9 or 8.
    if (min > max)
        return static_cast<int32_t>(umin - NextUInt32() % (umin - umax));
    return min;
}

Vector3f ScriptRandom::OnUnitSphere()
{
    const float f1 = GetFloat();
    // Area on a sphere is proportional to height, so a uniform z in [-1, 1] with a uniform angle
    // covers it evenly.
    const float z = 1.0f - f1 - f1;
    const float angle = Range(GetFloat(), 0.0f, 6.2831855f);
    const float r = std::sqrt(1.0f - z * z);
    return Vector3f(r * std::cos(angle), r * std::sin(angle), z);
}

ScriptRandom& GetScriptRandom()
{
    return g_ScriptRandom;
}
