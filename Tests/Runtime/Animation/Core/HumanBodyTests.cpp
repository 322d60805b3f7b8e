// The body measures of a humanoid skeleton pose and the write-out of muscles into its rotations.

#include "Runtime/Animation/Core/HumanBody.h"
#include "Runtime/Animation/Core/HumanRetargeting.h"
#include "Tests/Support/Animation/AnimationExpect.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"

#include <gtest/gtest.h>

#include <bit>

using namespace halvorn;

namespace
{
// The fixture's default pose in model space.
SkeletonPose& DefaultGlobalPose(HumanoidFixture& humanoid)
{
    // The fixture owns the pose and hands out a reference, so the result must not be used after
    // the fixture is gone.
    SkeletonPose& global = humanoid.NewPose();
    SkeletonPoseComputeGlobal(humanoid.Skeleton(), humanoid.DefaultPose(), global);
    return global;
}

float4 BoneAt(HumanoidFixture& humanoid, const SkeletonPose& global, HumanBone bone)
{
    // Only valid for bones the fixture has: a left-out bone has node -1, which the cast would turn
    // into a huge index.
    return global.m_X[static_cast<uint32_t>(humanoid.Node(bone))].t;
}
}

TEST(HumanBodyMeasures, SpineAndChestPartsFollowTheBonesThatExist)
{
    {
        HumanoidFixture humanoid(HumanoidOptions{.chest = false});
        SkeletonPose& global = DefaultGlobalPose(humanoid);
        // Without a chest the spine part reaches up to the arms. The weights 0.1 + 0.45 + 0.45 add
        // up to 1, so the result is still a mean position.
        const float4 expected =
            BoneAt(humanoid, global, kSpine) * 0.1f +
            (BoneAt(humanoid, global, kLeftUpperArm) + BoneAt(humanoid, global, kRightUpperArm)) * 0.45f;
        ExpectNear4(GetBodyPartPosition(humanoid.Human(), global, kSpine), expected, 1e-6f);
    }
    {
        HumanoidFixture humanoid(HumanoidOptions{.neck = false});
        SkeletonPose& global = DefaultGlobalPose(humanoid);
        // Without a neck the chest part is the mean of three points and uses the upper arms. With
        // a neck, tested below, it is the mean of four and uses the shoulders.
        const float4 three = (BoneAt(humanoid, global, kChest) + BoneAt(humanoid, global, kLeftUpperArm) +
                              BoneAt(humanoid, global, kRightUpperArm)) *
                             0.33333334f;
        ExpectNear4(GetBodyPartPosition(humanoid.Human(), global, kChest), three, 1e-6f);
    }
    {
        HumanoidFixture humanoid;
        SkeletonPose& global = DefaultGlobalPose(humanoid);
        const float4 four = (BoneAt(humanoid, global, kChest) + BoneAt(humanoid, global, kNeck) +
                             BoneAt(humanoid, global, kLeftShoulder) + BoneAt(humanoid, global, kRightShoulder)) *
                            0.25f;
        ExpectNear4(GetBodyPartPosition(humanoid.Human(), global, kChest), four, 1e-6f);
        // The left forearm part is taken from the upper arm and the hand; the right one from the lower arm.
        ExpectNear4(GetBodyPartPosition(humanoid.Human(), global, kLeftLowerArm),
                    (BoneAt(humanoid, global, kLeftUpperArm) + BoneAt(humanoid, global, kLeftHand)) * 0.5f, 1e-6f);
        ExpectNear4(GetBodyPartPosition(humanoid.Human(), global, kRightLowerArm),
                    (BoneAt(humanoid, global, kRightLowerArm) + BoneAt(humanoid, global, kRightHand)) * 0.5f, 1e-6f);
    }
}

// Equal masses of 1 make the weighted mean the same as the plain mean, so one expected value
// serves both passes. With masses of 0 a weighted mean would be 0 / 0, so the code has to fall
// back to the plain one.
TEST(HumanBodyMeasures, BodyCentreIsTheMassWeightedMeanAndThePlainMeanWithoutMass)
{
    for (float mass : {1.0f, 0.0f})
    {
        SCOPED_TRACE(mass);
        HumanoidFixture humanoid(HumanoidOptions{.neck = false});
        for (float& m : humanoid.Human().m_HumanBoneMass)
            m = mass;
        SkeletonPose& global = DefaultGlobalPose(humanoid);
        float4 sum = {0, 0, 0, 0};
        int parts = 0;
        // The hips at index 0 count as a part. The missing neck does not, so the divisor is the
        // number of bones present and not kHumanBoneCount.
        for (int part = 0; part < kHumanBoneCount; ++part)
            if (humanoid.Node(static_cast<HumanBone>(part)) >= 0)
            {
                sum = sum + GetBodyPartPosition(humanoid.Human(), global, part);
                ++parts;
            }
        const xform body = ComputeBodyXform(humanoid.Human(), global);
        ExpectNear4(body.t, sum * (1.0f / static_cast<float>(parts)), 1e-5f);
        EXPECT_FALSE(std::isnan(body.t.x));
        ExpectNear4(body.s, kUnitScale, 0.0f);
    }
}

TEST(HumanBodyMeasures, AnUprightBodyFacesItsRootRotationsInverse)
{
    HumanoidFixture humanoid;
    const float4 root = AxisAngle(0.0f, 1.0f, 0.0f, 0.7f);
    // Only the human's root changes; the skeleton pose does not depend on it. A root turned by 0.7
    // about Y therefore has to give a body rotation of -0.7 about Y.
    humanoid.Human().m_RootX.q = root;
    SkeletonPose& global = DefaultGlobalPose(humanoid);
    ExpectSameRotation(ComputeBodyRotation(humanoid.Human(), global), ConjugateQuaternion(root), 1e-5f);
}

TEST(HumanBodyMeasures, GoalHintsAreTheElbowAndTheKneeMovedAgainstTheFootsUp)
{
    HumanoidOptions options;
    // A scale other than 1 shows that the knee offset grows with the body: 0.25 * 1.3 = 0.325
    // along Y. At scale 1 a missing factor would go unnoticed.
    options.scale = 1.3f;
    HumanoidFixture humanoid(options);
    SkeletonPose& global = DefaultGlobalPose(humanoid);
    ExpectNear4(ComputeGoalHintPosition(humanoid.Human(), global, 0),
                BoneAt(humanoid, global, kLeftLowerLeg) - float4{0.0f, 0.25f * 1.3f, 0.0f, 0.0f}, 1e-6f);
    ExpectNear4(ComputeGoalHintPosition(humanoid.Human(), global, 1),
                BoneAt(humanoid, global, kRightLowerLeg) - float4{0.0f, 0.25f * 1.3f, 0.0f, 0.0f}, 1e-6f);
    // Goals 2 and 3 are the hands. Their hint is the elbow position itself with no offset, hence
    // the zero tolerance.
    ExpectNear4(ComputeGoalHintPosition(humanoid.Human(), global, 2), BoneAt(humanoid, global, kLeftLowerArm), 0.0f);
    ExpectNear4(ComputeGoalHintPosition(humanoid.Human(), global, 3), BoneAt(humanoid, global, kRightLowerArm), 0.0f);
}

TEST(HumanBodyMeasures, FixedConstantsHaveTheirExactBitPatterns)
{
    // Comparing bits instead of using a tolerance makes even a change in the last binary digit
    // fail.
    EXPECT_EQ(std::bit_cast<uint32_t>(GetGoalAxis(2).x), 0x3F3504F7u);
    EXPECT_EQ(std::bit_cast<uint32_t>(GetGoalAxis(2).z), 0x3F3504F7u);
    EXPECT_EQ(std::bit_cast<uint32_t>(GetGoalAxis(3).y), 0x3F3504F7u);
    EXPECT_EQ(std::bit_cast<uint32_t>(GetGoalAxis(3).w), 0x3F3504F7u);
    ExpectNear4(GetGoalAxis(0), {0.5f, -0.5f, 0.5f, 0.5f}, 0.0f);
    ExpectNear4(GetGoalAxis(1), {0.5f, -0.5f, 0.5f, 0.5f}, 0.0f);

    // Without shoulders, muscle 34 folds into 36, 35 into 37 and 43 into 45. The sources are set
    // to 1, so the amount that arrives shows the factor directly.
    HumanoidFixture humanoid(HumanoidOptions{.shoulders = false});
    HumanPose pose;
    InitHumanPose(pose);
    pose.m_DoFArray[34] = 1.0f;
    pose.m_DoFArray[35] = 1.0f;
    pose.m_DoFArray[43] = 1.0f;
    FoldMissingBoneMuscles(humanoid.Human(), pose);
    EXPECT_EQ(std::bit_cast<uint32_t>(pose.m_DoFArray[36]), 0x3E19999Au);
    // A shoulder hands over only a fraction of its muscle, here 0.28125 of 1.0, while chest and
    // neck muscles are added in full. The source is cleared either way, so folding the same pose
    // again would add nothing.
    EXPECT_EQ(pose.m_DoFArray[37], 0.28125f);
    EXPECT_EQ(std::bit_cast<uint32_t>(pose.m_DoFArray[45]), 0x3E19999Au);
    EXPECT_EQ(pose.m_DoFArray[34], 0.0f);
    EXPECT_EQ(pose.m_DoFArray[35], 0.0f);
    EXPECT_EQ(pose.m_DoFArray[43], 0.0f);
}

TEST(HumanBodyMeasures, MissingBonesHandTheirMusclesToTheirNeighbours)
{
    // One set of left-out bones and the folds it should cause. An empty fold list means that the
    // pose must come back unchanged.
    struct Case
    {
        const char* name;
        HumanoidOptions options;
        // Muscle moved to, muscle moved from.
        std::vector<std::pair<int, int>> folds;
    };
    const Case cases[] = {
        {"no chest", HumanoidOptions{.chest = false}, {{0, 3}, {1, 4}, {2, 5}}},
        {"no neck", HumanoidOptions{.neck = false}, {{9, 6}, {10, 7}, {11, 8}}},
        {"every bone", HumanoidOptions{}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HumanoidFixture humanoid(c.options);
        HumanPose pose;
        InitHumanPose(pose);
        // Each muscle gets its own nonzero value, so a fold from the wrong source shows. Without a
        // chest, muscle 0 becomes 0.01 + 0.04 = 0.05, taking the 0.04 from muscle 3.
        for (int m = 0; m < kMuscleCount; ++m)
            pose.m_DoFArray[m] = 0.01f * static_cast<float>(m + 1);
        HumanPose before = pose;
        FoldMissingBoneMuscles(humanoid.Human(), pose);
        for (auto [to, from] : c.folds)
        {
            EXPECT_FLOAT_EQ(pose.m_DoFArray[to], before.m_DoFArray[to] + before.m_DoFArray[from]);
            EXPECT_EQ(pose.m_DoFArray[from], 0.0f);
            // The copy is turned step by step into the expected pose. The fold's result is taken
            // over after its own check, so the exact comparison below covers the untouched muscles
            // without tripping over rounding in the sum.
            before.m_DoFArray[to] = pose.m_DoFArray[to];
            before.m_DoFArray[from] = 0.0f;
        }
        for (int m = 0; m < kMuscleCount; ++m)
            EXPECT_EQ(pose.m_DoFArray[m], before.m_DoFArray[m]) << m;
    }
}

TEST(HumanMuscleWriteOut, TheHipsAndLeftOutBonesAreNeverWritten)
{
    HumanoidFixture humanoid(HumanoidOptions{.chest = false});
    SkeletonPose& local = humanoid.NewPose();
    CopySkeletonPose(humanoid.DefaultPose(), local);
    const float4 marker = AxisAngle(0.0f, 0.0f, 1.0f, 0.4f);
    // Every node gets the same marker rotation, so a node that still holds it afterwards was not
    // written.
    for (uint32_t node = 0; node < local.m_Count; ++node)
        local.m_X[node].q = marker;
    HumanPose pose;
    InitHumanPose(pose);
    for (float& m : pose.m_DoFArray)
        m = 0.3f;
    WriteMusclesToSkeleton(humanoid.Human(), pose, local);
    // Zero tolerance, because the hips must keep the marker exactly and not be rewritten with a
    // similar rotation. Node 0 is held to the same rule.
    ExpectNear4(local.m_X[static_cast<uint32_t>(humanoid.Node(kHips))].q, marker, 0.0f);
    ExpectNear4(local.m_X[0].q, marker, 0.0f);
    // Every human bone but the hips was written.
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
    {
        // The left-out chest gives -1 here and is skipped, since it has no node to look at.
        const int32_t node = humanoid.Node(static_cast<HumanBone>(bone));
        if (node >= 0)
        {
            EXPECT_NE(local.m_X[static_cast<uint32_t>(node)].q.w, marker.w) << GetBoneName(bone);
        }
    }
    // The left-out chest has no node; the spine's children were written through their own nodes.
    EXPECT_EQ(humanoid.Node(kChest), -1);
}

TEST(HumanMuscleWriteOut, OnlyTheProximalPhalangeSpreads)
{
    HumanoidFixture humanoid;
    SkeletonPose& local = humanoid.NewPose();
    CopySkeletonPose(humanoid.DefaultPose(), local);
    HandPose hand;
    InitHandPose(hand);
    for (int f = 0; f < kFingerCount; ++f)
    {
        // Each finger has four values: offset 0 bends the first phalange, 1 spreads it, and 2 and
        // 3 bend the other two. Finger 2 therefore uses entries 8 to 11.
        hand.m_DoFArray[4 * f + 0] = 0.5f;
        hand.m_DoFArray[4 * f + 1] = 0.7f;
        hand.m_DoFArray[4 * f + 2] = -0.4f;
        hand.m_DoFArray[4 * f + 3] = 0.2f;
    }
    const HandConstant& left = *humanoid.Human().m_LeftHand;
    WriteFingerMuscles(left, humanoid.Skeleton(), hand, local);
    // Expected values by phalange. The bend is read back in z and the spread in y, so y must be 0
    // for the second and third phalange.
    const float zOf[kPhalangeCount] = {0.5f, -0.4f, 0.2f};
    const float yOf[kPhalangeCount] = {0.7f, 0.0f, 0.0f};
    for (int f = 0; f < kFingerCount; ++f)
        for (int p = 0; p < kPhalangeCount; ++p)
        {
            // Bones are stored three to a finger while muscles come four to a finger. Finger 2,
            // phalange 1 is bone entry 7, but its bend is muscle entry 10.
            const int32_t node = left.m_HandBoneIndex[3 * f + p];
            const float4 muscles = RotationToAxes(humanoid.Skeleton(), local, node);
            ExpectNear4(muscles, {0.0f, yOf[p], zOf[p], 0.0f}, 1e-5f);
        }
}

// Writing muscles out and reading them back gives the muscles for every bone and axes type.
TEST(HumanMuscleWriteOut, RotationToAxesReadsBackWhatTheWriteOutWrote)
{
    const float values[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
    // Three axes types, tilted or not, with five value patterns each, make 30 round trips over the
    // whole body.
    for (int32_t type : {0, 1, 2})
        for (bool tilted : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << (tilted ? " tilted" : ""));
            HumanoidOptions options;
            options.axesType = type;
            options.tiltedAxes = tilted;
            HumanoidFixture humanoid(options);
            SkeletonPose& local = humanoid.NewPose();
            // Each round shifts the pattern by one, so over five rounds every muscle takes each of
            // the five values, both limits included. In round 3, muscle 4 gets values[7 % 5],
            // which is 0.
            for (size_t i = 0; i < std::size(values); ++i)
            {
                HumanPose pose;
                InitHumanPose(pose);
                // Neighbouring muscles take different values, so mixed-up axes would show.
                for (int m = 0; m < kMuscleCount; ++m)
                    pose.m_DoFArray[m] = values[(i + static_cast<size_t>(m)) % std::size(values)];
                // The pose is shared by all rounds, so it is reset first; otherwise a bone that
                // was not written could still hold the rotation of the round before.
                CopySkeletonPose(humanoid.DefaultPose(), local);
                WriteMusclesToSkeleton(humanoid.Human(), pose, local);
                // Starts at 1 because the hips are not written from muscles and so have nothing to
                // read back.
                for (int bone = 1; bone < kHumanBoneCount; ++bone)
                {
                    const int32_t* muscles = GetBoneMuscles(bone);
                    // A negative entry means that the bone has no muscle for that axis, and the
                    // axis must then read back as 0.
                    auto value = [&](int32_t muscle) { return muscle >= 0 ? pose.m_DoFArray[muscle] : 0.0f; };
                    const float4 read = RotationToAxes(humanoid.Skeleton(), local, humanoid.Node(HumanBone(bone)));
                    // A bone's muscles are listed in the reverse order of the axes: entry 0 is
                    // read back in z, 1 in y and 2 in x.
                    ExpectNear4(read, {value(muscles[2]), value(muscles[1]), value(muscles[0]), 0.0f}, 1e-5f);
                }
            }
        }
}
