// Whole-pose arithmetic on random poses: identities, mirroring, masks, blends and weighted sums.

#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Tests/Support/Animation/AnimationExpect.h"
#include "Tests/Support/Animation/MuscleClipBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace halvorn;

namespace
{
// Goal weights, hints, the look-at and the hands' grab values are not compared, so tests that care
// about them check them separately.
void ExpectPoseNear(const HumanPose& actual, const HumanPose& expected, float tolerance)
{
    ExpectNearXform(actual.m_RootX, expected.m_RootX, tolerance);
    for (int k = 0; k < kGoalCount; ++k)
        ExpectNearXform(actual.m_GoalArray[k].m_X, expected.m_GoalArray[k].m_X, tolerance);
    for (int j = 0; j < kMuscleCount; ++j)
        EXPECT_NEAR(actual.m_DoFArray[j], expected.m_DoFArray[j], tolerance) << "muscle " << j;
    for (int i = 0; i < kHandDoFCount; ++i)
    {
        EXPECT_NEAR(actual.m_LeftHandPose.m_DoFArray[i], expected.m_LeftHandPose.m_DoFArray[i], tolerance);
        EXPECT_NEAR(actual.m_RightHandPose.m_DoFArray[i], expected.m_RightHandPose.m_DoFArray[i], tolerance);
    }
    for (int k = 0; k < kTDoFCount; ++k)
        ExpectNear4(actual.m_TDoFArray[k], expected.m_TDoFArray[k], tolerance);
}

// Stricter than comparing values: 0 and -0 count as different, and the fields ExpectPoseNear
// leaves out are covered too.
bool SamePoseBytes(const HumanPose& a, const HumanPose& b)
{
    return std::memcmp(&a, &b, sizeof(HumanPose)) == 0;
}

HumanPose IdentityPose()
{
    HumanPose pose;
    InitHumanPose(pose);
    return pose;
}

// Clears the given bits from a full mask. Bit 65 falls in word2 as 65 % 32 = 1. Bits must stay
// below 96, because anything from 64 up is folded into word2.
HumanPoseMask MaskWithout(std::initializer_list<int> bits)
{
    HumanPoseMask mask = FullHumanPoseMask();
    for (int bit : bits)
    {
        uint32_t& word = bit < 32 ? mask.word0 : bit < 64 ? mask.word1 : mask.word2;
        word &= ~(1u << (bit % 32));
    }
    return mask;
}

struct PoseFixture : testing::Test
{
    // The generator must be declared before the poses, whose initialisers draw from it in order.
    // The fixed seed gives each test the same a and b.
    std::mt19937 random{192};
    HumanPose a = RandomHumanPose(random);
    HumanPose b = RandomHumanPose(random);
};
}

TEST_F(PoseFixture, SumsAndDifferencesHaveTheirIdentities)
{
    HumanPose d;
    SubHumanPose(d, a, a);
    ExpectPoseNear(d, IdentityPose(), 1e-5f);

    // a + identity is a (rotations renormalised); the destination may be a source.
    HumanPose sum = a;
    AddHumanPose(sum, sum, IdentityPose());
    ExpectPoseNear(sum, a, 1e-5f);

    // (a - b) added back onto b gives a, without scales (the difference has scale one).
    HumanPose difference;
    SubHumanPose(difference, a, b);
    HumanPose unitB = b;
    // The root and the four goals are the pose's scaled transforms. Their scales are set to one so
    // that the sum can be compared with a.
    for (xform* x : {&unitB.m_RootX, &unitB.m_GoalArray[0].m_X, &unitB.m_GoalArray[1].m_X, &unitB.m_GoalArray[2].m_X,
                     &unitB.m_GoalArray[3].m_X})
        x->s = kUnitScale;
    HumanPose back;
    AddHumanPose(back, unitB, difference);
    EXPECT_NEAR(back.m_DoFArray[7], a.m_DoFArray[7], 1e-6f);
    ExpectSameMotion(back.m_GoalArray[2].m_X, a.m_GoalArray[2].m_X, 1e-5f);

    // Starting as b makes the fields that WeightHumanPose skips recognisable afterwards.
    HumanPose weighted = b;
    WeightHumanPose(weighted, a, 0.5f);
    EXPECT_FLOAT_EQ(weighted.m_RightHandPose.m_DoFArray[3], 0.5f * a.m_RightHandPose.m_DoFArray[3]);
    ExpectNear4(weighted.m_TDoFArray[6], a.m_TDoFArray[6] * 0.5f, 0);
    ExpectNearXform(weighted.m_RootX, WeightXform(a.m_RootX, 0.5f), 0);
    // Goal weights, hints and look-at are left alone.
    EXPECT_EQ(weighted.m_GoalArray[1].m_WeightT, b.m_GoalArray[1].m_WeightT);
    ExpectNear4(weighted.m_LookAtPosition, b.m_LookAtPosition, 0);
}

// Left and right parts trade places, and some also change sign. Mirroring again has to undo every
// exchange and sign that ExpectPoseNear compares.
TEST_F(PoseFixture, MirroringTwiceGivesThePoseBack)
{
    HumanPose mirrored = a;
    MirrorHumanPose(mirrored);
    // Signs of the body muscles, the leg, arm and hand exchanges, the goal exchange with its half turn.
    EXPECT_EQ(mirrored.m_DoFArray[0], a.m_DoFArray[0]);
    EXPECT_EQ(mirrored.m_DoFArray[1], -a.m_DoFArray[1]);
    EXPECT_EQ(mirrored.m_DoFArray[13], -a.m_DoFArray[13]);
    EXPECT_EQ(mirrored.m_DoFArray[16], a.m_DoFArray[16]);
    // Exchanged limb muscles keep their sign. The partners lie 8 apart here and 9 apart in the
    // next check, 42 and 51.
    EXPECT_EQ(mirrored.m_DoFArray[18], a.m_DoFArray[26]);
    EXPECT_EQ(mirrored.m_DoFArray[51], a.m_DoFArray[42]);
    EXPECT_EQ(mirrored.m_LeftHandPose.m_DoFArray[5], a.m_RightHandPose.m_DoFArray[5]);
    // The grab value stays with its side, although the finger values next to it are exchanged.
    EXPECT_EQ(mirrored.m_LeftHandPose.m_Grab, a.m_LeftHandPose.m_Grab);
    ExpectNear4(mirrored.m_GoalArray[0].m_X.t, MirrorPosition(a.m_GoalArray[1].m_X.t), 0);
    // Goals 0 and 1 swap. The mirrored rotation is multiplied on the right by (0, 1, 0, 0), a half
    // turn about y, while goals 2 and 3 below use a half turn about z.
    ExpectNear4(mirrored.m_GoalArray[0].m_X.q,
                NormalizeQuaternion(QuaternionProduct(MirrorRotation(a.m_GoalArray[1].m_X.q), {0, 1, 0, 0})));
    ExpectNear4(mirrored.m_GoalArray[3].m_X.q,
                NormalizeQuaternion(QuaternionProduct(MirrorRotation(a.m_GoalArray[2].m_X.q), {0, 0, 1, 0})));
    // The weights stay at their index, so goal 0 now has the other side's transform with its own
    // old weight.
    EXPECT_EQ(mirrored.m_GoalArray[0].m_WeightT, a.m_GoalArray[0].m_WeightT);
    // Translation freedoms swap sides as well, with x negated as the mirrored axis.
    ExpectNear4(mirrored.m_TDoFArray[3], {-a.m_TDoFArray[4].x, a.m_TDoFArray[4].y, a.m_TDoFArray[4].z, 0}, 0);
    ExpectNear4(mirrored.m_RootX.q, MirrorRotation(a.m_RootX.q), 0);
    // The look-at position is not mirrored.
    ExpectNear4(mirrored.m_LookAtPosition, a.m_LookAtPosition, 0);

    MirrorHumanPose(mirrored);
    ExpectPoseNear(mirrored, a, 1e-6f);
}

TEST_F(PoseFixture, MaskedCopiesTakeOnlyTheMaskedParts)
{
    HumanPose full = b;
    CopyHumanPoseMasked(full, a, FullHumanPoseMask());
    ExpectPoseNear(full, a, 0);
    // Everything outside the copied parts is the destination's.
    EXPECT_EQ(full.m_GoalArray[2].m_HintWeightT, b.m_GoalArray[2].m_HintWeightT);

    // Only word 2 differs (TDoFs 5 and 6): the masked path, zeroing them.
    HumanPose masked = b;
    // Words 0 and 1 are still full here, so a shortcut that tested those two alone would wrongly
    // treat the mask as complete.
    CopyHumanPoseMasked(masked, a, MaskWithout({64, 65}));
    ExpectNear4(masked.m_TDoFArray[5], {0, 0, 0, 0}, 0);
    ExpectNear4(masked.m_TDoFArray[6], {0, 0, 0, 0}, 0);
    ExpectNear4(masked.m_TDoFArray[4], a.m_TDoFArray[4], 0);
    ExpectNearXform(masked.m_RootX, a.m_RootX, 0);

    HumanPose parts = b;
    // A muscle's bit is one above its index, so 1 + 7 drops muscle 7 and leaves muscle 8. Parts
    // dropped by a masked copy become identity or zero; they do not keep the destination's values
    // as in a masked blend.
    CopyHumanPoseMasked(parts, a, MaskWithout({kMaskRootBit, 1 + 7, kMaskFirstGoalBit + 2, kMaskLeftHandBit}));
    ExpectNearXform(parts.m_RootX, kIdentityXform, 0);
    EXPECT_EQ(parts.m_DoFArray[7], 0.0f);
    EXPECT_EQ(parts.m_DoFArray[8], a.m_DoFArray[8]);
    ExpectNearXform(parts.m_GoalArray[2].m_X, kIdentityXform, 0);
    ExpectNearXform(parts.m_GoalArray[3].m_X, a.m_GoalArray[3].m_X, 0);
    EXPECT_EQ(parts.m_LeftHandPose.m_DoFArray[19], 0.0f);
    EXPECT_EQ(parts.m_RightHandPose.m_DoFArray[19], a.m_RightHandPose.m_DoFArray[19]);

    HumanPose applied = a;
    // Masking a pose in place must give the same as copying it through the same mask.
    ApplyHumanPoseMask(applied, MaskWithout({kMaskRootBit, 1 + 7, kMaskFirstGoalBit + 2, kMaskLeftHandBit}));
    ExpectPoseNear(applied, parts, 0);

    HumanPose plain = b;
    // With true as the last argument the root stays the destination's while the muscles are still
    // copied.
    CopyHumanPose(plain, a, true);
    ExpectNearXform(plain.m_RootX, b.m_RootX, 0);
    EXPECT_EQ(plain.m_DoFArray[30], a.m_DoFArray[30]);
}

TEST_F(PoseFixture, BlendsMoveTowardsTheSourceByTheWeight)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const HumanPoseMask mask = FullHumanPoseMask();
    // A weight that is not above zero, NaN included, must leave every byte alone. A test written
    // as w <= 0 would let NaN through, since comparisons with NaN are false.
    for (float w : {0.0f, -1.0f, nan})
    {
        HumanPose d = b;
        BlendHumanPose(d, a, mask, w);
        EXPECT_TRUE(SamePoseBytes(d, b)) << w;
        AddHumanPoseWeighted(d, a, mask, w);
        EXPECT_TRUE(SamePoseBytes(d, b)) << w;
    }
    // Weights from one upwards give the source exactly, so 2 does not overshoot.
    for (float w : {1.0f, 2.0f})
    {
        HumanPose d = b;
        BlendHumanPose(d, a, mask, w);
        ExpectPoseNear(d, a, 0);
    }
    HumanPose half = b;
    BlendHumanPose(half, a, mask, 0.5f);
    EXPECT_FLOAT_EQ(half.m_DoFArray[3], 0.5f * b.m_DoFArray[3] + 0.5f * a.m_DoFArray[3]);
    ExpectNear4(half.m_GoalArray[1].m_X.t, (b.m_GoalArray[1].m_X.t + a.m_GoalArray[1].m_X.t) * 0.5f, 1e-6f);
    // The source rotation is first brought to the destination's sign, then interpolated
    // componentwise and normalised.
    ExpectNear4(half.m_RootX.q,
                NormalizeQuaternion(b.m_RootX.q + (AlignQuaternion(a.m_RootX.q, b.m_RootX.q) - b.m_RootX.q) * 0.5f));

    // q against -q: the rotation, never through zero.
    HumanPose negated = b;
    // Both signs describe one rotation. A plain blend at 0.5 would give q + (-q - q) * 0.5 = 0,
    // which cannot be normalised.
    negated.m_RootX.q = -b.m_RootX.q;
    for (float w : {0.25f, 0.5f, 0.75f})
    {
        HumanPose d = b;
        BlendHumanPose(d, negated, mask, w);
        ExpectSameRotation(d.m_RootX.q, b.m_RootX.q, 1e-5f);
    }

    // A masked-out muscle stays the destination's.
    HumanPose partial = b;
    // Even at full weight the blend respects the mask: bit 1 + 4 protects muscle 4, and muscle 5
    // is taken over.
    BlendHumanPose(partial, a, MaskWithout({1 + 4}), 1.0f);
    EXPECT_EQ(partial.m_DoFArray[4], b.m_DoFArray[4]);
    EXPECT_EQ(partial.m_DoFArray[5], a.m_DoFArray[5]);

    // Additive: muscles gain w times the source; goal translations turn with the destination.
    HumanPose added = b;
    AddHumanPoseWeighted(added, a, mask, 0.5f);
    EXPECT_FLOAT_EQ(added.m_DoFArray[9], b.m_DoFArray[9] + 0.5f * a.m_DoFArray[9]);
    const xform& goal = b.m_GoalArray[0].m_X;
    // The source's translation is halved by the weight, then scaled and rotated by the destination
    // goal before it is added. The destination's scale itself stays as it is.
    ExpectNear4(added.m_GoalArray[0].m_X.t, goal.t + RotateVector(goal.q, goal.s * (a.m_GoalArray[0].m_X.t * 0.5f)),
                1e-6f);
    ExpectNear4(added.m_GoalArray[0].m_X.s, goal.s, 0);
}

TEST_F(PoseFixture, WeightedSumsFillTheMissingWeightWithTheIdentity)
{
    HumanPose sum;
    ClearHumanPoseForAccumulation(sum);
    // b's rotations in the other hemisphere must not cancel a's.
    HumanPose flipped = a;
    flipped.m_RootX.q = -a.m_RootX.q;
    // Two steps of 0.25 give 0.5 * a although the second rotation has the opposite sign. Added as
    // they stand, the two would cancel to zero.
    AccumulateHumanPose(sum, a, 0.25f);
    AccumulateHumanPose(sum, flipped, 0.25f);
    ExpectNear4(sum.m_RootX.q, a.m_RootX.q * 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(sum.m_DoFArray[11], 0.5f * a.m_DoFArray[11]);
    // The total of 0.5 leaves 0.5 missing, which is added to w as the identity rotation before
    // normalising. Without it the result would be a's full rotation.
    FinishHumanPoseAccumulation(sum, 0.5f);
    ExpectNear4(sum.m_RootX.q, NormalizeQuaternion(a.m_RootX.q * 0.5f + float4{0, 0, 0, 0.5f}), 1e-6f);
    // Translations and values stay summed, not divided.
    ExpectNear4(sum.m_GoalArray[3].m_X.t, a.m_GoalArray[3].m_X.t * 0.5f, 1e-6f);

    // Weights of one: the rotation itself.
    HumanPose whole;
    ClearHumanPoseForAccumulation(whole);
    AccumulateHumanPose(whole, a, 1.0f);
    // At a total of one nothing is missing, so no identity is mixed in.
    FinishHumanPoseAccumulation(whole, 1.0f);
    ExpectNear4(whole.m_GoalArray[1].m_X.q, a.m_GoalArray[1].m_X.q, 1e-6f);
}

TEST(HumanPoseFromValues, ChannelsFillTheirPoseParts)
{
    // Curves: root T.y, left hand goal Q.x, muscle 51, right finger 19, TDoF 6 z.
    MuscleClipFixture clip({LineKeys(0.9f, 0, 0, 1), LineKeys(0.6f, 0, 0, 1), LineKeys(0.3f, 0, 0, 1),
                            LineKeys(-0.2f, 0, 0, 1), LineKeys(0.7f, 0, 0, 1)},
                           {kRootChannel + 1, kFirstGoalChannel + 14 + 3, kFirstMuscleChannel + 51,
                            kFirstRightHandChannel + 19, kFirstTDoFChannel + 20},
                           0.0f, 1.0f);
    // One value per curve, in the order the fixture lists the curves.
    const float values[] = {0.9f, 0.6f, 0.3f, -0.2f, 0.7f};
    HumanPose pose = IdentityPose();
    // A scale other than one shows whether the read writes it.
    pose.m_GoalArray[2].m_X.s = {2, 2, 2, 1};
    ReadHumanPoseFromValues(clip.Constant(), values, 5, pose);
    ExpectNearXform(pose.m_RootX, MakeXform({0, 0.9f, 0, 0}, kIdentityQuaternion), 0);
    // Q.x 0.6 with the absent w 1, normalised; the goal's scale is not written.
    ExpectNear4(pose.m_GoalArray[2].m_X.q, NormalizeQuaternion({0.6f, 0, 0, 1}));
    ExpectNear4(pose.m_GoalArray[2].m_X.s, {2, 2, 2, 1}, 0);
    EXPECT_EQ(pose.m_DoFArray[51], 0.3f);
    EXPECT_EQ(pose.m_RightHandPose.m_DoFArray[19], -0.2f);
    ExpectNear4(pose.m_TDoFArray[6], {0, 0, 0.7f, 0}, 0);

    // Values short of a channel's curve read as absent.
    ReadHumanPoseFromValues(clip.Constant(), values, 1, pose);
    EXPECT_EQ(pose.m_DoFArray[51], 0.0f);

    // Start values of the deltas, and the reference pose.
    HumanPose start;
    GetClipStartPose(clip.Constant(), start);
    EXPECT_FLOAT_EQ(start.m_RootX.t.y, 0.9f);
    // The reference values are also given per curve, so the first one belongs to the root's T.y.
    clip.SetReferencePose({0.1f, 0, 0, 0, 0});
    HumanPose reference;
    GetClipReferencePose(clip.Constant(), reference);
    EXPECT_FLOAT_EQ(reference.m_RootX.t.y, 0.1f);
}

TEST(HumanPoseFromValues, NoChannelsGiveTheIdentityPose)
{
    MuscleClipFixture clip({LineKeys(5, 0, 0, 1)}, {kMotionChannel}, 0.0f, 1.0f);
    HumanPose pose;
    std::mt19937 random(7);
    // Random content beforehand means the identity found afterwards must have been written by the
    // read.
    pose = RandomHumanPose(random);
    const float values[] = {5.0f};
    // The clip's single curve drives the motion channel, which is no part of the pose, so its
    // value 5 must not show up in the root, goals or muscles.
    ReadHumanPoseFromValues(clip.Constant(), values, 1, pose);
    ExpectNearXform(pose.m_RootX, kIdentityXform, 0);
    for (const HumanGoal& goal : pose.m_GoalArray)
    {
        ExpectNear4(goal.m_X.t, {0, 0, 0, 0}, 0);
        ExpectNear4(goal.m_X.q, kIdentityQuaternion, 0);
    }
    for (float muscle : pose.m_DoFArray)
        EXPECT_EQ(muscle, 0.0f);
    for (const float4& tdof : pose.m_TDoFArray)
        ExpectNear4(tdof, {0, 0, 0, 0}, 0);
}
