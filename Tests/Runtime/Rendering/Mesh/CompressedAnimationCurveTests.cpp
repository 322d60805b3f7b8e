/*
 * Packs a rotation curve of three keys and reads it back, checking stored counts, precision, time
 * offsets and the refusal of damaged data. The tests share one curve builder and change its keys
 * or the packed arrays before decompressing.
 */
#include "Runtime/Rendering/Mesh/CompressedAnimationCurve.h"

#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kestrum::test;

namespace
{
class CompressedAnimationCurveTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

QuaternionCurve ThreeKeys(float firstTime)
{
    QuaternionCurve curve;
    const float times[3] = {firstTime, 0.25f, 1.0f};
    const Quaternionf values[3] = {Quaternionf(0, 0, 0, 1), Quaternionf(0, 0.6f, 0, 0.8f),
                                   Quaternionf(0.6f, 0, 0, -0.8f)};
    for (int i = 0; i < 3; ++i)
    {
        KeyframeTpl<Quaternionf> key(times[i], values[i]);
        key.inSlope = Quaternionf(0.5f * float(i), -0.25f, 0, 1);
        key.outSlope = key.inSlope;
        curve.GetKeys().push_back(key);
    }
    curve.m_PreInfinity = 1;
    curve.m_PostInfinity = 0;
    return curve;
}

TEST_F(CompressedAnimationCurveTest, EqualSlopesAreStoredOnce)
{
    QuaternionCurve curve = ThreeKeys(0.0f);
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve("Hips/Spine", curve);
    // Three keys of four components give 12 slopes. With the out-slopes stored too the count is
    // 24, not 36, so a second compression replaces the first.
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 12u);
    EXPECT_EQ(compressed.m_Slopes.m_BitSize, 6);
    curve.GetKeys()[1].outSlope.y = 0.5f;
    compressed.CompressQuaternionCurve("Hips/Spine", curve);
    EXPECT_EQ(compressed.m_Slopes.m_NumItems, 24u) << "one differing out-slope: all of them are stored";

    InternedString path;
    QuaternionCurve read;
    ASSERT_TRUE(compressed.DecompressQuaternionCurve(path, read));
    EXPECT_STREQ(path.GetText(), "Hips/Spine");
    ASSERT_EQ(read.GetKeyCount(), 3u);
    EXPECT_FLOAT_EQ(read.GetKeys()[2].time, 1.0f);
    EXPECT_NEAR(read.GetKeys()[1].value.y, 0.6f, 0.003f);
    EXPECT_NEAR(read.GetKeys()[2].value.w, -0.8f, 0.003f);
    // Slopes run from -0.25 to 1, so one step in 6 bits is 1.25 / 63, about 0.02.
    EXPECT_NEAR(read.GetKeys()[1].outSlope.y, 0.5f, 0.02f);
    EXPECT_NEAR(read.GetKeys()[1].inSlope.y, -0.25f, 0.02f);
    EXPECT_EQ(read.m_PreInfinity, 1);
}

TEST_F(CompressedAnimationCurveTest, TimesStartFromTheEarliestWhenOneIsNotPositive)
{
    CompressedAnimationCurve compressed;
    // Taking away the earliest time, -0.5, turns -0.5, 0.25 and 1 into 0, 0.75 and 1.5.
    compressed.CompressQuaternionCurve("", ThreeKeys(-0.5f));
    InternedString path;
    QuaternionCurve read;
    ASSERT_TRUE(compressed.DecompressQuaternionCurve(path, read));
    EXPECT_FLOAT_EQ(read.GetKeys()[0].time, 0.0f) << "the offset is not restored";
    EXPECT_FLOAT_EQ(read.GetKeys()[1].time, 0.75f);
    EXPECT_FLOAT_EQ(read.GetKeys()[2].time, 1.5f);
}

TEST_F(CompressedAnimationCurveTest, ArraysOfDifferentKeyCountsAreRefused)
{
    CompressedAnimationCurve compressed;
    compressed.CompressQuaternionCurve("", ThreeKeys(0.0f));
    // Ten 6-bit slopes need 60 bits, which 8 bytes hold, so the mismatch with three keys is what
    // is left to refuse.
    compressed.m_Slopes.m_NumItems = 10;
    compressed.m_Slopes.m_Data.resize(8);
    InternedString path;
    // Starts with keys in it, to show that a refusal empties the curve.
    QuaternionCurve read = ThreeKeys(0.0f);
    EXPECT_FALSE(compressed.DecompressQuaternionCurve(path, read));
    EXPECT_EQ(read.GetKeyCount(), 0u);
    compressed.CompressQuaternionCurve("", ThreeKeys(0.0f));
    compressed.m_Values.m_Data.pop_back();
    EXPECT_FALSE(compressed.DecompressQuaternionCurve(path, read));
}
}
