// The animation runtime's vector, quaternion and transform records and the human pose.

#include "Runtime/Animation/Core/HumanPose.h"
#include "Runtime/Animation/Core/Xform.h"
#include "Tests/Support/Animation/AnimationExpect.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

using namespace halvorn;

namespace
{
// Compares bytes and not values: 0 and -0 differ here although == calls them equal, and identical
// NaNs match although == does not.
bool SameBits(float4 a, float4 b)
{
    return std::memcmp(&a, &b, sizeof(float4)) == 0;
}

// Neighbouring floats of one sign have neighbouring bit patterns, so the difference of the
// patterns counts the representable steps between them. It is meant for finite values of the same
// sign, such as the positive reciprocals compared below.
int UlpDistance(float a, float b)
{
    return std::abs(std::bit_cast<int32_t>(a) - std::bit_cast<int32_t>(b));
}
}

TEST(AnimationMath, QuaternionAndTransformOperationsMatchTheirClosedForms)
{
    const float4 quarterZ = AxisAngle(0, 0, 1, float(M_PI / 2));
    const float4 quarterX = AxisAngle(1, 0, 0, float(M_PI / 2));
    // Rotating by x first, then by z: the y axis goes to z, then stays.
    ExpectNear4(RotateVector(QuaternionProduct(quarterZ, quarterX), {0, 1, 0, 0}), {0, 0, 1, 0});
    // The components are stored as x, y, z, w. The last one shows the order: 4*8 - 1*5 - 2*6 - 3*7
    // = -6. Swapping the two factors would change the first three.
    ExpectNear4(QuaternionProduct({1, 2, 3, 4}, {5, 6, 7, 8}), {24, 48, 48, -6});
    ExpectNear4(ConjugateQuaternion({1, 2, 3, 4}), {-1, -2, -3, 4});
    // Mirroring flips x in a position. The matching rotation keeps x and w and flips y and z.
    ExpectNear4(MirrorRotation({0.1f, 0.2f, 0.3f, 0.9f}), {0.1f, -0.2f, -0.3f, 0.9f});
    ExpectNear4(MirrorPosition({1, 2, 3, 0}), {-1, 2, 3, 0});

    const xform b = {{1, 2, 3, 0}, quarterX, {2, 2, 2, 1}};
    ExpectNearXform(ComposeXform(kIdentityXform, b), b);
    // a's non-uniform scale scales b's translation, then a's quarter turn about z rotates it.
    const xform a = {{10, 0, 0, 0}, quarterZ, {2, 3, 4, 1}};
    // The scale turns (1, 1, 1) into (2, 3, 4), the quarter turn about z makes that (-3, 2, 4),
    // and the translation adds 10 to x. Rotating before scaling would give a different point.
    const xform composed = ComposeXform(a, {{1, 1, 1, 0}, kIdentityQuaternion, {1, 1, 1, 1}});
    ExpectNear4(composed.t, {10 - 3, 2, 4, 0});
    ExpectNear4(composed.s, {2, 3, 4, 1});

    for (const xform& x : {a, b, xform{{-4, 5, 6, 0}, NormalizeQuaternion({0.3f, -0.2f, 0.5f, 0.7f}), {0.5f, 7, 1, 1}}})
        ExpectNearXform(RelativeXform(x, x), kIdentityXform);
    // The first transform is expressed in the frame of the second. Undoing the quarter turn brings
    // (0, 1, 0) to (1, 0, 0). The second's scale of 5 does not divide the translation, or x would
    // be 0.2.
    ExpectNear4(
        RelativeXform({{0, 1, 0, 0}, kIdentityQuaternion, kUnitScale}, {{0, 0, 0, 0}, quarterZ, {5, 5, 5, 1}}).t,
        {1, 0, 0, 0});
}

TEST(AnimationMath, WeightingAndAligningFollowTheirRules)
{
    const xform x = {{2, 4, 6, 0}, AxisAngle(0, 1, 0, 1.0f), {3, 3, 3, 1}};
    const xform none = WeightXform(x, 0.0f);
    ExpectNear4(none.t, {0, 0, 0, 0});
    ExpectNear4(none.q, {0, 0, 0, 1});
    ExpectNear4(none.s, {1, 1, 1, 1});
    const xform full = WeightXform(x, 1.0f);
    ExpectNear4(full.t, x.t);
    ExpectNear4(full.q, x.q);
    // Full weight keeps the translation and rotation but not the scale, which comes out as 1
    // although x has 3.
    ExpectNear4(full.s, {1, 1, 1, 1});
    // The sign of w survives a weight of zero. (0, 0, 0, -1) is the same rotation as the identity,
    // but it stays on the side of the quaternion it came from.
    ExpectNear4(WeightQuaternion({0.6f, 0, 0, -0.8f}, 0.0f), {0, 0, 0, -1});

    const float4 q = {0.5f, 0.5f, 0.5f, 0.5f};
    // The sign of the dot product with the reference decides. It is 0.5, -0.5, 0 and 0 here, and
    // only the negative one flips q, so a perpendicular or zero reference leaves it unchanged.
    const struct
    {
        float4 reference;
        bool negated;
    } cases[] = {{{1, 0, 0, 0}, false}, {{-1, 0, 0, 0}, true}, {{1, -1, 0, 0}, false}, {{0, 0, 0, 0}, false}};
    for (const auto& c : cases)
    {
        const float4 aligned = AlignQuaternion(q, c.reference);
        EXPECT_TRUE(SameBits(aligned, c.negated ? -q : q));
    }
}

TEST(AnimationMath, NormalisingIsWithinAnUlpOfTheLibraryAndTheSameInBothLaneForms)
{
    // The fixed seed repeats the same inputs from run to run, so a failure can be reproduced.
    std::mt19937 random(42);
    std::uniform_real_distribution<float> lane(-3.0f, 3.0f);
    int worst = 0;
    for (int i = 0; i < 100000; ++i)
    {
        const float4 q = {lane(random), lane(random), lane(random), lane(random)};
        const float lengthSquared = Dot(q, q);
        // Only the worst distance is kept and it is checked once after the loop, so the message
        // shows how far off the result was.
        worst = std::max(worst, UlpDistance(ReciprocalSqrt(lengthSquared), 1.0f / std::sqrt(lengthSquared)));
        const float4 n = NormalizeQuaternion(q);
        ASSERT_NEAR(Dot(n, n), 1.0f, 1e-6f);
        const float4 other = {lane(random), lane(random), lane(random), lane(random)};
        ASSERT_TRUE(SameBits(scalar::Add(q, other), lanes::Add(q, other)));
        ASSERT_TRUE(SameBits(scalar::Sub(q, other), lanes::Sub(q, other)));
        ASSERT_TRUE(SameBits(scalar::Mul(q, other), lanes::Mul(q, other)));
        ASSERT_TRUE(SameBits(scalar::Div(q, other), lanes::Div(q, other)));
        // Float addition depends on its order, so equal bits here mean that both forms add the
        // four products in a way that rounds alike. Changing the order in one form can break this.
        ASSERT_EQ(std::bit_cast<uint32_t>(scalar::Dot(q, other)), std::bit_cast<uint32_t>(lanes::Dot(q, other)));
    }
    EXPECT_LE(worst, 1) << worst;
}

TEST(AnimationMath, AZeroQuaternionNormalisesToZeroNotNaN)
{
    const float4 n = NormalizeQuaternion({0, 0, 0, 0});
    EXPECT_TRUE(SameBits(n, float4{0, 0, 0, 0}));
    // A plain 1 / sqrt(0) is infinite, and zero times infinity is NaN. The reciprocal has to stay
    // finite for the zero quaternion to come out as zero.
    EXPECT_TRUE(std::isfinite(ReciprocalSqrt(0.0f)));
    EXPECT_TRUE(std::isfinite(ReciprocalSqrt(1e-45f)));
    // Tiny and huge lengths still come out unit.
    for (float s : {1e-19f, 1e18f})
    {
        // For 1e-19 each square, 1e-38, lies below the smallest normal float, while the sum of
        // four does not. For 1e18 the sum is 4e36, still in range. Four equal lanes have length
        // 2s, so each becomes 0.5.
        const float4 m = NormalizeQuaternion({s, s, s, s});
        EXPECT_NEAR(m.x, 0.5f, 1e-6f);
    }
}

TEST(HumanPose, TablesAndMaskHoldTheBodysFixedNumbering)
{
    EXPECT_STREQ(GetBoneName(0), "Hips");
    EXPECT_STREQ(GetBoneName(23), "Jaw");
    EXPECT_STREQ(GetMuscleName(0), "Spine Front-Back");
    EXPECT_STREQ(GetMuscleName(51), "Right Hand In-Out");
    EXPECT_STREQ(GetFingerDoFName(0), "1 Stretched");
    EXPECT_STREQ(GetPhalangeName(2), "Distal");
    EXPECT_STREQ(GetFingerName(4), "Little");
    const int tdofBones[] = {7, 8, 9, 1, 2, 11, 12};
    for (int k = 0; k < kTDoFCount; ++k)
        EXPECT_EQ(GetTDoFBone(k), tdofBones[k]);
    // Indices on either side of the table give -1 and do not read outside it.
    EXPECT_EQ(GetTDoFBone(7), -1);
    EXPECT_EQ(GetTDoFBone(-1), -1);
    EXPECT_EQ(GetBoneMuscles(kLeftLowerLeg)[0], 21);
    // -1 marks an axis that no muscle drives. The lower leg has muscles at positions 0 and 2 only,
    // so callers have to check before using the number as an index.
    EXPECT_EQ(GetBoneMuscles(kLeftLowerLeg)[1], -1);
    EXPECT_EQ(GetBoneMuscles(kLeftLowerLeg)[2], 22);
    EXPECT_EQ(GetPhalangeFingerDoF(0, 1), 1);
    EXPECT_EQ(GetPhalangeFingerDoF(1, 1), -1);

    const HumanPoseMask full = FullHumanPoseMask();
    EXPECT_EQ(std::popcount(full.word0) + std::popcount(full.word1) + std::popcount(full.word2),
              kHumanPoseMaskBitCount);
    // Runs over all 96 bits of the three words: the used bits are contiguous from 0, and the rest
    // of the last word stays clear.
    for (int bit = 0; bit < 96; ++bit)
        EXPECT_EQ(TestMaskBit(full, bit), bit < kHumanPoseMaskBitCount) << bit;
    // Bit 21 of the second word is bit 32 + 21 = 53 of the mask. The result is 1 and not the bit
    // in its place.
    EXPECT_EQ(HasLeftFootGoal(HumanPoseMask{0, 1u << 21, 0}), 1u);
    EXPECT_EQ(HasRightFootGoal(HumanPoseMask{0, 1u << 21, 0}), 0u);
    EXPECT_EQ(HasRightFootGoal(HumanPoseMask{0, 1u << 22, 0}), 1u);
}

TEST(HumanPose, InitResetAndClearSetTheirFields)
{
    HumanPose pose;
    // Fills the pose with a byte pattern that reads as a huge float, so a field that InitHumanPose
    // skipped would not pass for zero or identity.
    std::memset(static_cast<void*>(&pose), 0x7F, sizeof(pose));
    InitHumanPose(pose);
    ExpectNearXform(pose.m_RootX, kIdentityXform, 0);
    ExpectNearXform(pose.m_GoalArray[3].m_X, kIdentityXform, 0);
    ExpectNearXform(pose.m_RightHandPose.m_GrabX, kIdentityXform, 0);
    EXPECT_EQ(pose.m_GoalArray[2].m_HintWeightT, 0.0f);
    EXPECT_EQ(pose.m_LeftHandPose.m_Grab, 0.0f);
    EXPECT_EQ(pose.m_DoFArray[51], 0.0f);
    EXPECT_EQ(pose.m_TDoFArray[6].z, 0.0f);

    pose.m_LookAtWeight = {1, 1, 1, 1};
    pose.m_GoalArray[0].m_WeightT = 0.5f;
    pose.m_LeftHandPose.m_CloseOpen = 0.25f;
    pose.m_DoFArray[3] = 9;
    pose.m_RightHandPose.m_DoFArray[19] = 9;
    pose.m_RootX.t = {1, 2, 3, 0};
    // Reset returns the muscle values and the root to neutral but keeps the look-at weight, the
    // goal weights and the hand's close-open value. The fields set above cover both groups.
    ResetHumanPose(pose);
    EXPECT_EQ(pose.m_LookAtWeight.x, 1.0f);
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 0.5f);
    EXPECT_EQ(pose.m_LeftHandPose.m_CloseOpen, 0.25f);
    EXPECT_EQ(pose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[19], 0.0f);
    ExpectNearXform(pose.m_RootX, kIdentityXform, 0);

    ClearHumanPoseForAccumulation(pose);
    // Accumulation starts from a zero quaternion, since an identity would add itself to the sum.
    // The scale stays at 1, and the goal weights are not touched.
    ExpectNear4(pose.m_RootX.q, {0, 0, 0, 0}, 0);
    ExpectNear4(pose.m_GoalArray[1].m_X.q, {0, 0, 0, 0}, 0);
    ExpectNear4(pose.m_GoalArray[1].m_X.s, {1, 1, 1, 1}, 0);
    EXPECT_EQ(pose.m_GoalArray[0].m_WeightT, 0.5f);
}
