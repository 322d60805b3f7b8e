// Retargeting a human pose onto a humanoid skeleton, twist distribution and the inverse
// kinematics of limbs and look-at.

#include "Runtime/Animation/Core/HumanBody.h"
#include "Runtime/Animation/Core/HumanIK.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/HumanRetargeting.h"
#include "Tests/Support/Animation/AnimationExpect.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"

#include <gtest/gtest.h>

using namespace halvorn;

namespace
{
// std::isfinite rejects NaN as well as both infinities, so one bad component, w included, fails
// the whole vector.
bool IsFinite4(float4 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

// ASSERT_TRUE returns from this helper alone: the scan stops at the first bad node and prints its
// index, but the calling test runs on.
void ExpectPoseFinite(const SkeletonPose& pose)
{
    for (uint32_t i = 0; i < pose.m_Count; ++i)
        ASSERT_TRUE(IsFinite4(pose.m_X[i].t) && IsFinite4(pose.m_X[i].q) && IsFinite4(pose.m_X[i].s)) << i;
}

float PointDistance(float4 a, float4 b)
{
    return HumanVectorLength(a - b);
}

// A humanoid posed by muscles, with its local and global poses.
struct PosedHumanoid
{
    // The three references bind to poses handed out by humanoid, so humanoid has to stay declared
    // before them: members are initialised in declaration order, whatever order this list has.
    explicit PosedHumanoid(const HumanoidOptions& options = {}, float bend = 0.0f)
        : humanoid(options),
          local(humanoid.NewPose()),
          global(humanoid.NewPose()),
          scratch(humanoid.NewPose())
    {
        // The four bend muscles are written after the reset, which would otherwise wipe them. A
        // bend of 0 gives the straight limbs that some tests need.
        InitHumanPose(pose);
        // Bent elbows and knees, so the limbs have a plane.
        for (int m : {21, 29, 39, 48})
            pose.m_DoFArray[m] = bend;
        // The default pose goes in first, so every node has a transform before the muscles are
        // written over it, and the global pose is derived last from the finished local one.
        CopySkeletonPose(humanoid.DefaultPose(), local);
        WriteMusclesToSkeleton(humanoid.Human(), pose, local);
        Refresh();
    }
    // The global pose is not linked to the local one. After a change to local, At and GlobalQ
    // return old values until this runs, which is why the tests call it between a solver and their
    // checks.
    void Refresh() { SkeletonPoseComputeGlobal(humanoid.Skeleton(), local, global); }
    int32_t Node(HumanBone bone) const { return humanoid.Node(bone); }
    // The bone must exist in the skeleton: a negative node index would turn into a huge unsigned
    // one here.
    float4 At(HumanBone bone) const { return global.m_X[static_cast<uint32_t>(Node(bone))].t; }
    float4 GlobalQ(HumanBone bone) const { return global.m_X[static_cast<uint32_t>(Node(bone))].q; }

    HumanoidFixture humanoid;
    HumanPose pose;
    SkeletonPose& local;
    SkeletonPose& global;
    SkeletonPose& scratch;
};
}

// The twist is the x component that RotationToAxes returns. For each factor the forearm keeps that
// share of it, so 0.5 leaves half, while the hand's global rotation must not change because it
// takes up what the forearm gives away.
TEST(HumanTwist, FactorOneKeepsThePoseAndZeroMovesTheTwistToTheChild)
{
    for (float factor : {1.0f, 0.0f, 0.5f})
    {
        SCOPED_TRACE(factor);
        PosedHumanoid body(HumanoidOptions{}, 0.4f);
        body.pose.m_DoFArray[40] = 0.6f; // left forearm twist
        body.pose.m_DoFArray[41] = 0.3f;
        // The constructor has already written the pose with the earlier muscle values, so it is
        // written again, and refreshed before GlobalQ is read below.
        WriteMusclesToSkeleton(body.humanoid.Human(), body.pose, body.local);
        body.Refresh();
        // These are copies rather than references, because DistributeTwist rewrites the local pose
        // in place.
        const float4 parentBefore = body.local.m_X[static_cast<uint32_t>(body.Node(kLeftLowerArm))].q;
        const float4 childGlobalBefore = body.GlobalQ(kLeftHand);
        const float twistBefore = RotationToAxes(body.humanoid.Skeleton(), body.local, body.Node(kLeftLowerArm)).x;

        SkeletonPose& scratch = body.humanoid.NewPose();
        // The call receives a copy of the global pose, so body.global still holds the old state
        // until Refresh rebuilds it from the changed local pose.
        CopySkeletonPose(body.global, scratch);
        DistributeTwist(body.humanoid.Human(), body.local, scratch, kLeftLowerArm, kLeftHand, factor);
        body.Refresh();
        ExpectSameRotation(body.GlobalQ(kLeftHand), childGlobalBefore, 1e-5f);
        const float twistAfter = RotationToAxes(body.humanoid.Skeleton(), body.local, body.Node(kLeftLowerArm)).x;
        EXPECT_NEAR(twistAfter, factor * twistBefore, 1e-4f);
        // Comparing floats for equality works here because factor is one of the literals in the
        // list. At one the whole rotation has to survive, not just its twist component.
        if (factor == 1.0f)
            ExpectSameRotation(body.local.m_X[static_cast<uint32_t>(body.Node(kLeftLowerArm))].q, parentBefore, 1e-5f);
    }
}

TEST(HumanTwist, PairsWithAMissingBoneAreSkippedAndTheRestStayFinite)
{
    PosedHumanoid body(HumanoidOptions{.tiltedAxes = true}, -0.3f);
    // The sine gives the muscles differing values between -0.5 and 0.5, so bones are turned by
    // different amounts and in both directions.
    for (int m = 0; m < kMuscleCount; ++m)
        body.pose.m_DoFArray[m] = 0.5f * std::sin(static_cast<float>(m));
    WriteMusclesToSkeleton(body.humanoid.Human(), body.pose, body.local);
    // An index of -1 marks the bone as missing. It is set after the muscles are written, so the
    // hand is still posed and just the twist code sees the gap.
    body.humanoid.Human().m_HumanBoneIndex[kRightHand] = -1;
    std::vector<xform> saved(body.local.m_X.Get(), body.local.m_X.Get() + body.local.m_Count);
    DistributeTwist(body.humanoid.Human(), body.local, body.scratch, kRightLowerArm, kRightHand, 0.0f);
    // Factor 0 would move the forearm's whole twist if the pair were complete. The zero tolerance
    // therefore shows that the call returned without touching a node.
    for (uint32_t i = 0; i < body.local.m_Count; ++i)
        ExpectNearXform(body.local.m_X[i], saved[i], 0.0f);
    // This run covers the human's twist pairs together, with the right hand still missing, and
    // asks merely for finite results.
    ApplyHumanTwist(body.humanoid.Human(), body.local, body.scratch);
    ExpectPoseFinite(body.local);
}

// The reach is the target's distance divided by the limb's length. With a margin of 0.05 nothing
// stretches up to 0.95, a reach of 1 gives 1 + 0.05 * 0.25 = 1.0125, and from 1.05 onwards the
// factor stays at 1.05, even for a target two lengths away.
TEST(HumanLimbStretch, StretchesOnlyBeyondTheMargin)
{
    struct Case
    {
        float reach; // in limb lengths
        float factor;
    };
    const float s = 0.05f;
    const Case cases[] = {
        {0.9f, 1.0f}, {1.0f - s, 1.0f}, {1.0f, 1.0f + s * 0.25f}, {1.0f + s, 1.0f + s}, {2.0f, 1.0f + s}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reach);
        PosedHumanoid body;
        // The length is the sum of both segments rather than the straight distance from shoulder
        // to hand, so it would not shrink if the limb were bent.
        const float length = PointDistance(body.At(kLeftUpperArm), body.At(kLeftLowerArm)) +
                             PointDistance(body.At(kLeftLowerArm), body.At(kLeftHand));
        // The target is placed along a unit direction, so its distance from the shoulder is
        // exactly the case's reach times the length.
        const float4 target = body.At(kLeftUpperArm) + float4{0.0f, -length * c.reach, 0.0f, 0.0f};
        const float4 middleBefore = body.local.m_X[static_cast<uint32_t>(body.Node(kLeftLowerArm))].t;
        const float4 endBefore = body.local.m_X[static_cast<uint32_t>(body.Node(kLeftHand))].t;
        StretchLimb(body.humanoid.Skeleton(), body.Node(kLeftUpperArm), body.Node(kLeftLowerArm), body.Node(kLeftHand),
                    target, s, body.local, body.global);
        // Stretching scales the local offsets of the elbow and the hand by one shared factor,
        // which keeps the proportions of the two segments.
        ExpectNear4(body.local.m_X[static_cast<uint32_t>(body.Node(kLeftLowerArm))].t, middleBefore * c.factor, 1e-6f);
        ExpectNear4(body.local.m_X[static_cast<uint32_t>(body.Node(kLeftHand))].t, endBefore * c.factor, 1e-6f);
    }
}

TEST(HumanLimbIK, TheEndReachesEveryReachableGoalAndNothingBecomesNaN)
{
    struct Case
    {
        // The reachable flag picks the check: true demands that the hand arrives at the goal,
        // false that it points towards it, or just stays finite when the offset is zero.
        const char* name;
        float bend;
        float4 offset; // from the limb's top
        bool reachable;
    };
    const Case cases[] = {
        {"inside reach, bent", 0.5f, {-0.2f, -0.25f, 0.1f, 0.0f}, true},
        {"inside reach, straight", 0.0f, {-0.2f, -0.25f, 0.1f, 0.0f}, true},
        {"near full reach", 0.3f, {-0.3f, -0.42f, 0.0f, 0.0f}, true},
        {"on the straight limb's axis", 0.0f, {-0.35f, 0.0f, 0.0f, 0.0f}, true},
        {"beyond reach", 0.5f, {-0.6f, -0.6f, 0.2f, 0.0f}, false},
        {"at the top itself", 0.5f, {0.0f, 0.0f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PosedHumanoid body(HumanoidOptions{}, c.bend);
        // The goal is taken from the posed shoulder before solving, so each offset means the same
        // whatever the bend is.
        const float4 goal = body.At(kLeftUpperArm) + c.offset;
        SolveLimbIK(body.humanoid.Skeleton(), body.Node(kLeftUpperArm), body.Node(kLeftLowerArm), body.Node(kLeftHand),
                    goal, body.local, body.global, 1.0f);
        // Both poses are checked before Refresh, because it would overwrite the global pose the
        // solver left behind. The position checks then use a global pose rebuilt from local alone.
        ExpectPoseFinite(body.local);
        ExpectPoseFinite(body.global);
        body.Refresh();
        if (c.reachable)
        {
            // The straight cases matter most here: a straight limb has no bending plane of its
            // own, and a goal on its axis at 0.35 does not suggest one either, yet the elbow has
            // to fold.
            EXPECT_LE(PointDistance(body.At(kLeftHand), goal), 1e-4f);
        }
        else if (HumanVectorLength(c.offset) > 0.0f)
        {
            // As far as it goes, pointing at the goal.
            const float4 reach = body.At(kLeftHand) - body.At(kLeftUpperArm);
            // Both vectors are divided by their lengths, so this compares direction alone. The
            // condition above keeps the zero offset out, which has no direction and would divide
            // by zero.
            ExpectNear4(reach * (1.0f / HumanVectorLength(reach)), c.offset * (1.0f / HumanVectorLength(c.offset)),
                        1e-4f);
        }
    }
}

TEST(HumanLimbIK, PartWeightsMoveTheEndPartWay)
{
    PosedHumanoid reference(HumanoidOptions{}, 0.5f);
    const float4 start = reference.At(kRightFoot);
    const float4 goal = reference.At(kRightUpperLeg) + float4{0.1f, -0.6f, 0.3f, 0.0f};
    // The starting distance is that of the unsolved pose, so even the weight 0.25 has to bring the
    // foot closer.
    float previous = PointDistance(start, goal);
    for (float weight : {0.25f, 0.5f, 0.75f, 1.0f})
    {
        SCOPED_TRACE(weight);
        // Each weight starts from a fresh body with the same bend. Solving one body repeatedly
        // would add the partial steps up and hide a weight that does too little.
        PosedHumanoid body(HumanoidOptions{}, 0.5f);
        SolveLimbIK(body.humanoid.Skeleton(), body.Node(kRightUpperLeg), body.Node(kRightLowerLeg),
                    body.Node(kRightFoot), goal, body.local, body.global, weight);
        ExpectPoseFinite(body.local);
        body.Refresh();
        const float remaining = PointDistance(body.At(kRightFoot), goal);
        EXPECT_LT(remaining, previous);
        previous = remaining;
    }
    // The last weight in the list is 1, so previous now holds the full solve's distance, which
    // must be practically zero.
    EXPECT_LE(previous, 1e-4f);
}

TEST(HumanLimbHint, ABentLimbTurnsTowardsItsHintAndAStraightOneIgnoresIt)
{
    {
        PosedHumanoid body(HumanoidOptions{}, 0.0f);
        std::vector<xform> saved(body.local.m_X.Get(), body.local.m_X.Get() + body.local.m_Count);
        // With hip-like joint, elbow and end in one line there is no bend to turn towards the
        // hint, so a hint 0.3 beside the elbow must leave every node exactly as it was.
        ApplyLimbHint(body.humanoid.Skeleton(), body.Node(kLeftUpperArm), body.Node(kLeftLowerArm),
                      body.Node(kLeftHand), body.At(kLeftLowerArm) + float4{0, 0, 0.3f, 0}, body.local, body.global,
                      1.0f, 0.05f);
        for (uint32_t i = 0; i < body.local.m_Count; ++i)
            ExpectNearXform(body.local.m_X[i], saved[i], 0.0f);
    }
    PosedHumanoid body(HumanoidOptions{}, 0.8f);
    // Hip and foot are copied before the call, as they define the axis that the knee is expected
    // to turn about.
    const float4 A = body.At(kLeftUpperLeg), C = body.At(kLeftFoot);
    const float4 hint = body.At(kLeftLowerLeg) + float4{0.4f, 0.0f, 0.0f, 0.0f};
    ApplyLimbHint(body.humanoid.Skeleton(), body.Node(kLeftUpperLeg), body.Node(kLeftLowerLeg), body.Node(kLeftFoot),
                  hint, body.local, body.global, 1.0f, 0.05f);
    body.Refresh();
    // The end stays; the knee now lies in the plane of the limb axis and the hint, on the hint's side.
    ExpectNear4(body.At(kLeftFoot), C, 1e-5f);
    const float4 n = (C - A) * (1.0f / PointDistance(C, A));
    // Gives the unit direction from the limb axis to a point by removing the part along the axis.
    // With n = (0, -1, 0) and p - A = (0.3, -0.5, 0.4), along is 0.5, the rest is (0.3, 0, 0.4)
    // and the result (0.6, 0, 0.8). A point on the axis would divide by zero.
    auto across = [&](float4 p) {
        const float4 v = p - A;
        const float along = v.x * n.x + v.y * n.y + v.z * n.z;
        const float4 e = v - n * along;
        return e * (1.0f / HumanVectorLength(e));
    };
    // Equal directions put the knee in the same half plane as the hint. A knee in the right plane
    // but on the far side would give the negated direction and fail.
    ExpectNear4(across(body.At(kLeftLowerLeg)), across(hint), 1e-4f);
}

TEST(HumanLookAt, WeightsClampToTheUnitRange)
{
    // The body is returned by pointer because PosedHumanoid holds references: a copied one would
    // still refer to the poses of the original.
    auto solved = [](float4 weights, bool chest) {
        auto body = std::make_unique<PosedHumanoid>(HumanoidOptions{.chest = chest}, 0.2f);
        body->pose.m_LookAtPosition = {0.6f, 1.9f, 1.0f, 0.0f};
        body->pose.m_LookAtWeight = weights;
        SolveHumanIK(body->humanoid.Human(), body->pose, body->local, body->global, body->scratch);
        return body;
    };
    for (bool chest : {true, false})
    {
        SCOPED_TRACE(chest);
        auto over = solved({2.0f, 3.0f, 1.5f, 9.0f}, chest);
        auto one = solved({1.0f, 1.0f, 1.0f, 1.0f}, chest);
        auto under = solved({-1.0f, -2.0f, -0.5f, -3.0f}, chest);
        // This body never goes through SolveHumanIK, so matching it at zero tolerance means that
        // negative weights leave the pose untouched, without even rounding from a solve.
        auto untouched = std::make_unique<PosedHumanoid>(HumanoidOptions{.chest = chest}, 0.2f);
        for (uint32_t i = 0; i < one->local.m_Count; ++i)
        {
            // Weights above one must give exactly the result of one, in each of the four
            // components.
            ExpectNearXform(over->local.m_X[i], one->local.m_X[i], 0.0f);
            ExpectNearXform(under->local.m_X[i], untouched->local.m_X[i], 0.0f);
        }
        ExpectPoseFinite(one->local);
    }
}

TEST(HumanLookAt, WithoutAChestTheSpineTakesTheWholeBodyWeight)
{
    for (bool chest : {true, false})
    {
        SCOPED_TRACE(chest);
        PosedHumanoid body(HumanoidOptions{.chest = chest});
        const float4 target = {0.8f, 1.2f, 1.5f, 0.0f};
        // The spine's turn as the look-at's first aim computes it, at half or the whole body weight.
        const SkeletonPose& defaults = body.humanoid.DefaultPose();
        // The head, and the expected rotation built from it, are taken before SolveHumanIK runs,
        // since that call changes the poses they come from.
        const xform head = body.global.m_X[static_cast<uint32_t>(body.Node(kHead))];
        // The look-at starts from the midpoint between the eyes. It is read from the default pose,
        // relative to the head, and then carried into global space with the head's scale, rotation
        // and translation.
        const float4 eyes = (defaults.m_X[static_cast<uint32_t>(body.Node(kLeftEye))].t +
                             defaults.m_X[static_cast<uint32_t>(body.Node(kRightEye))].t) *
                            0.5f;
        const float4 reference = head.t + RotateVector(head.q, head.s * eyes);
        const float4 turn =
            AimRotation(body.At(kSpine), reference, head.q, {0.0f, 1.0f, 0.0f, 0.0f}, target, chest ? 0.5f : 1.0f);
        // The turn is a global rotation, so it stands on the left of the spine's own. Swapping the
        // factors would apply it in the spine's frame.
        const float4 expected = NormalizeQuaternion(QuaternionProduct(turn, body.GlobalQ(kSpine)));

        body.pose.m_LookAtPosition = target;
        // Just the y weight is set, so no other look-at weight can add to the spine's turn. With a
        // chest the spine takes 0.5 of it, without one 1.0.
        body.pose.m_LookAtWeight = {0.0f, 1.0f, 0.0f, 0.0f};
        SolveHumanIK(body.humanoid.Human(), body.pose, body.local, body.global, body.scratch);
        body.Refresh();
        ExpectSameRotation(body.GlobalQ(kSpine), expected, 1e-5f);
    }
}

TEST(HumanRetargeting, TheSkeletonPoseMeetsTheBodyTransformAndTheGoalsGoToTheWorld)
{
    PosedHumanoid body(HumanoidOptions{.scale = 1.2f}, 0.3f);
    HumanPose pose = body.pose;
    // These values replace the bend from the constructor, so the retargeted pose has muscles at
    // work all over the body.
    for (int m = 0; m < kMuscleCount; ++m)
        pose.m_DoFArray[m] = 0.3f * std::cos(static_cast<float>(m));
    pose.m_RootX = MakeXform({0.1f, 0.9f, -0.2f, 0.0f}, AxisAngle(0, 1, 0, 0.6f));
    pose.m_GoalArray[0].m_X = MakeXform({-0.1f, 0.1f, 0.0f, 0.0f}, AxisAngle(0, 1, 0, 0.2f));
    const xform avatarX = MakeXform({2.0f, 0.0f, 3.0f, 0.0f}, AxisAngle(0, 1, 0, -0.4f));
    HumanPose working;
    InitHumanPose(working);
    // With no second pose, the goals and muscles come from the first one.
    HumanPoseToSkeletonPose(body.humanoid.Human(), pose, nullptr, avatarX, working, body.local, body.global);
    ExpectPoseFinite(body.local);

    xform root = pose.m_RootX;
    // The human scale multiplies the translation alone, before the avatar's transform is applied:
    // (0.1, 0.9, -0.2) becomes (0.12, 1.08, -0.24). Scaling after the composition would also scale
    // the avatar's position.
    root.t = root.t * 1.2f;
    const xform expectedRoot = ComposeXform(avatarX, root);
    ExpectNearXform(working.m_RootX, expectedRoot, 1e-5f);
    ExpectNearXform(body.local.m_X[0], expectedRoot, 0.0f);
    body.Refresh();
    // Node 0 holding the root is not enough. The body transform is measured again from the
    // resulting global pose and must land on the requested root despite the moved limbs.
    const xform bodyX = ComputeBodyXform(body.humanoid.Human(), body.global);
    ExpectNear4(bodyX.t, expectedRoot.t, 1e-4f);
    ExpectSameRotation(bodyX.q, expectedRoot.q, 1e-4f);

    // A foot goal lies a foot length back along its rotation from where the pose puts it.
    xform goal = pose.m_GoalArray[0].m_X;
    goal.t = goal.t * 1.2f;
    const xform placed = ComposeXform(avatarX, goal);
    const float footLength =
        body.humanoid.Skeleton()
            .m_AxesArray[static_cast<uint32_t>(
                body.humanoid.Skeleton().m_Node[static_cast<uint32_t>(body.Node(kLeftFoot))].m_AxesId)]
            .m_Length;
    // The shift runs along the x axis of the placed goal's frame, so it follows both the goal's
    // and the avatar's rotation.
    ExpectNear4(working.m_GoalArray[0].m_X.t, placed.t - RotateVector(placed.q, {footLength, 0, 0, 0}), 1e-5f);
}

TEST(HumanIKGoals, AFullyWeightedGoalRotationTurnsTheEndBonesFrameOntoIt)
{
    for (bool tilted : {false, true})
    {
        SCOPED_TRACE(tilted);
        PosedHumanoid body(HumanoidOptions{.tiltedAxes = tilted}, 0.4f);
        // The axis is not of unit length, so the quaternion is normalised before it serves as goal
        // and as expected value.
        const float4 wanted = NormalizeQuaternion(AxisAngle(0.3f, 0.8f, 0.1f, 1.1f));
        body.pose.m_GoalArray[2].m_X.q = wanted;
        body.pose.m_GoalArray[2].m_WeightR = 1.0f;
        SolveHumanIK(body.humanoid.Human(), body.pose, body.local, body.global, body.scratch);
        ExpectPoseFinite(body.local);
        body.Refresh();
        // The goal describes the bone's frame, which is the node's global rotation times its post
        // rotation. Comparing the node's rotation directly would leave that factor out.
        const float4 post = NodePostRotation(body.humanoid.Skeleton(), body.Node(kLeftHand));
        ExpectSameRotation(NormalizeQuaternion(QuaternionProduct(body.GlobalQ(kLeftHand), post)), wanted, 1e-4f);
    }
}

TEST(HumanIKGoals, TranslationFreedomsMoveABoneAlongItsReferenceFrame)
{
    PosedHumanoid body(HumanoidOptions{.scale = 2.0f});
    body.humanoid.Human().m_HasTDoF = true;
    HumanPose pose = body.pose;
    pose.m_TDoFArray[0] = {0.01f, 0.02f, -0.03f, 0.0f}; // the spine, against the hips
    // The old translation is copied because the freedom is added to it: 0.01 at scale 2 moves the
    // spine by 0.02.
    const float4 before = body.local.m_X[static_cast<uint32_t>(body.Node(kSpine))].t;
    ApplyHumanTDoF(body.humanoid.Human(), pose, body.local, body.global);
    // The hips' frame is the identity here, so the move is the values times the human scale.
    ExpectNear4(body.local.m_X[static_cast<uint32_t>(body.Node(kSpine))].t, before + float4{0.02f, 0.04f, -0.06f, 0.0f},
                1e-6f);
}

TEST(HumanRetargeting, ASecondPoseGivesTheGoalsAndTheMusclesWrittenLast)
{
    PosedHumanoid body;
    HumanPose first = body.pose, second = body.pose;
    for (int m = 0; m < kMuscleCount; ++m)
    {
        // The first pose has one constant in every muscle, so a value wrongly taken from it stands
        // out against the second pose's sine values.
        first.m_DoFArray[m] = 0.2f;
        second.m_DoFArray[m] = -0.3f * std::sin(static_cast<float>(m));
    }
    second.m_GoalArray[3].m_X = MakeXform({0.4f, 1.3f, 0.2f, 0.0f}, AxisAngle(1, 0, 0, 0.4f));
    HumanPose working;
    InitHumanPose(working);
    HumanPoseToSkeletonPose(body.humanoid.Human(), first, &second, kIdentityXform, working, body.local, body.global);
    // The scale is the default and the avatar transform the identity, so this hand goal should
    // arrive as it was given.
    ExpectNearXform(working.m_GoalArray[3].m_X, second.m_GoalArray[3].m_X, 1e-6f);
    EXPECT_EQ(working.m_DoFArray[5], second.m_DoFArray[5]);
    for (int bone = 1; bone < kHumanBoneCount; ++bone)
    {
        const int32_t* muscles = GetBoneMuscles(bone);
        // A negative index means that the bone has no muscle for that axis, and the angle is
        // expected to be zero.
        auto value = [&](int32_t muscle) { return muscle >= 0 ? second.m_DoFArray[muscle] : 0.0f; };
        // GetBoneMuscles lists the muscles in reverse axis order. For a bone with {5, -1, 7}, x is
        // expected from muscle 7, y is zero and z comes from muscle 5.
        ExpectNear4(RotationToAxes(body.humanoid.Skeleton(), body.local, body.Node(HumanBone(bone))),
                    {value(muscles[2]), value(muscles[1]), value(muscles[0]), 0.0f}, 1e-5f);
    }
}
