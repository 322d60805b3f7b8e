/*
 * Pins the generator down bit for bit: the seeded state, the raw words, and how floats, integer
 * ranges and sphere points are derived from those words. Float results are mostly compared
 * exactly, so a change in rounding or in the number of words drawn shows up. Several tests predict
 * a result by drawing from a copy, which yields the same words without advancing the original.
 * Words that hit the extreme floats are reached by running the step backwards instead of searching
 * for a seed.
 */
#include "Runtime/CoreServices/Math/ScriptRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>

namespace
{
// A generator whose next word is the given one: with z and w zero the step gives t ^ (t >> 8) for
// t = x ^ (x << 11), both of which can be undone bit by bit.
ScriptRandom GeneratorYielding(uint32_t word)
{
    uint32_t t = word;
    // The top 8 bits of t equal those of word and a pass settles the next 8, so t is complete
    // after three passes; further passes leave it unchanged.
    for (int i = 0; i < 8; ++i)
        t = word ^ (t >> 8);
    uint32_t x = t;
    // The same from the low end: 11 bits are right at the start, 22 after one pass, all 32 after
    // two.
    for (int i = 0; i < 4; ++i)
        x = t ^ (x << 11);
    ScriptRandom r;
    r.x = x;
    r.y = r.z = r.w = 0;
    return r;
}

TEST(ScriptRandomTests, GoldenStatesAndSequences)
{
    struct Case
    {
        int32_t seed;
        uint32_t state[4];
        uint32_t words[3];
        int wordCount;
    };
    // Seed 0 runs through s * 1812433253 + 1 as 0, 1, 0x6C078966, 0x714ACB3F. Seed 1 joins that
    // chain one place later, so its state is the same list shifted by one. With x zero the first
    // word is w ^ (w >> 19) = 0x714AC516.
    const Case cases[] = {
        {0, {0, 1, 0x6C078966u, 0x714ACB3Fu}, {0x714AC516u, 0x714AC336u, 0x215638C0u}, 3},
        {1, {1, 0x6C078966u, 0x714ACB3Fu, 0xDBFFE6DCu}, {0xDBFFF5AAu}, 1},
    };
    for (const Case& c : cases)
    {
        ScriptRandom r;
        r.SetSeed(c.seed);
        EXPECT_EQ(c.state[0], r.x) << c.seed;
        EXPECT_EQ(c.state[1], r.y) << c.seed;
        EXPECT_EQ(c.state[2], r.z) << c.seed;
        EXPECT_EQ(c.state[3], r.w) << c.seed;
        for (int i = 0; i < c.wordCount; ++i)
            EXPECT_EQ(c.words[i], r.NextUInt32()) << c.seed << " word " << i;
    }

    ScriptRandom r;
    r.SetSeed(0);
    // The low 23 bits of 0x714AC516 are 4900118, and 4900118 / 8388607 = 0.58413965.
    EXPECT_EQ(0.58413965f, r.GetFloat());
}

TEST(ScriptRandomTests, NegativeSeedUsesItsBits)
{
    ScriptRandom a, b;
    a.SetSeed(-1);
    EXPECT_EQ(0xFFFFFFFFu, a.x);
    EXPECT_EQ(0xFFFFFFFFu * 1812433253u + 1u, a.y);
    b.SetSeed(-1);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.NextUInt32(), b.NextUInt32());
}

TEST(ScriptRandomTests, FloatEndsAreBothReachable)
{
    // The low 23 bits are all ones, which gives exactly 1. RangeFloat computes min * f + max * (1
    // - f), so f = 1 returns min, not max.
    ScriptRandom r = GeneratorYielding(0xFF7FFFFFu);
    EXPECT_EQ(0xFF7FFFFFu, ScriptRandom(r).NextUInt32());
    EXPECT_EQ(1.0f, ScriptRandom(r).GetFloat());
    EXPECT_EQ(-3.0f, ScriptRandom(r).RangeFloat(-3.0f, 7.0f));

    // Bit 23 is set but the 23 bits below it are zero, so the float is 0 and the range returns its
    // max.
    r = GeneratorYielding(0x12800000u);
    EXPECT_EQ(0.0f, ScriptRandom(r).GetFloat());
    EXPECT_EQ(7.0f, ScriptRandom(r).RangeFloat(-3.0f, 7.0f));
}

TEST(ScriptRandomTests, RangeIntStaysInItsBounds)
{
    struct Case
    {
        // The first bound can be drawn and the second cannot, also when they are reversed: (10, 0)
        // gives 1 to 10.
        int32_t min, max, low, high;
    };
    const Case cases[] = {
        {0, 1, 0, 0},
        {10, 0, 1, 10},
        {-5, 5, -5, 4},
        {5, -5, -4, 5},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
        {INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX},
        {INT_MIN, INT_MIN + 2, INT_MIN, INT_MIN + 1},
        {INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1},
    };
    for (const Case& c : cases)
    {
        ScriptRandom r;
        r.SetSeed(1234);
        int32_t lowest = INT_MAX, highest = INT_MIN;
        for (int i = 0; i < 2000; ++i)
        {
            const int32_t v = r.RangeInt(c.min, c.max);
            ASSERT_GE(v, c.low) << c.min << ".." << c.max;
            ASSERT_LE(v, c.high) << c.min << ".." << c.max;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        // Only narrow ranges can be expected to hit both ends in 2000 draws. The subtraction is
        // done in 64 bits because the full int range overflows 32.
        if (static_cast<int64_t>(c.high) - c.low < 20)
        {
            EXPECT_EQ(c.low, lowest) << c.min << ".." << c.max;
            EXPECT_EQ(c.high, highest) << c.min << ".." << c.max;
        }
    }
}

TEST(ScriptRandomTests, RangeIntFormula)
{
    ScriptRandom r;
    r.SetSeed(0);
    // First word 0x714AC516 = 1900725526: mod 8 = 6, mod 10 = 6.
    EXPECT_EQ(-2 + 6, ScriptRandom(r).RangeInt(-2, 6));
    EXPECT_EQ(10 - 6, ScriptRandom(r).RangeInt(10, 0));
    EXPECT_EQ(static_cast<int32_t>(0x80000000u + 0x714AC516u), ScriptRandom(r).RangeInt(INT_MIN, INT_MAX));
}

TEST(ScriptRandomTests, EqualBoundsDoNotStep)
{
    ScriptRandom r;
    r.SetSeed(42);
    ScriptRandom reference = r;
    // A span of zero has no remainder to take, so the bound comes back and no word is drawn.
    EXPECT_EQ(5, r.RangeInt(5, 5));
    EXPECT_EQ(reference.GetFloat(), r.GetFloat());
}

TEST(ScriptRandomTests, RangeFloatMirrorsReversedBounds)
{
    ScriptRandom a, b;
    a.SetSeed(7);
    b.SetSeed(7);
    for (int i = 0; i < 100; ++i)
    {
        // Drawn from a copy, so a and b stay in step. For f = 0.25 forward is 4.25 and backward
        // 2.75.
        const float f = ScriptRandom(a).GetFloat();
        const float forward = a.RangeFloat(2.0f, 5.0f);
        const float backward = b.RangeFloat(5.0f, 2.0f);
        EXPECT_GE(forward, 2.0f);
        EXPECT_LE(forward, 5.0f);
        EXPECT_EQ(2.0f * f + 5.0f * (1.0f - f), forward);
        EXPECT_EQ(5.0f * f + 2.0f * (1.0f - f), backward);
    }
}

TEST(ScriptRandomTests, OnUnitSphereConsumesTwoWords)
{
    ScriptRandom r;
    r.SetSeed(99);
    ScriptRandom reference = r;
    for (int i = 0; i < 100; ++i)
    {
        const Vector3f v = r.OnUnitSphere();
        // The height takes the first word and the angle the second; swapping them changes the
        // points for a given seed.
        const float f1 = reference.GetFloat();
        const float f2 = reference.GetFloat();
        EXPECT_EQ(1.0f - f1 - f1, v.z);
        const float angle = 6.2831855f * (1.0f - f2);
        const float radius = std::sqrt(1.0f - v.z * v.z);
        EXPECT_EQ(radius * std::cos(angle), v.x);
        EXPECT_EQ(radius * std::sin(angle), v.y);
        EXPECT_NEAR(1.0f, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 1e-5f);
    }
    EXPECT_EQ(reference.NextUInt32(), r.NextUInt32());
}

TEST(ScriptRandomTests, ProcessGeneratorIsSeededAtStart)
{
    ScriptRandom& r = GetScriptRandom();
    EXPECT_EQ(&r, &GetScriptRandom());
    // An all-zero state would produce zeros for ever.
    EXPECT_FALSE(r.x == 0 && r.y == 0 && r.z == 0 && r.w == 0);
    // The state words follow from the first one by the seeding recurrence.
    ScriptRandom reseeded;
    reseeded.SetSeed(static_cast<int32_t>(r.x));
    // Holds only while nothing has drawn from the shared generator, since a step replaces w.
    EXPECT_EQ(reseeded.w, r.w);
}
} // namespace
