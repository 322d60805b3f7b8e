/*
 * Turns bone rotations into muscle values and back, and writes a whole human pose into a skeleton
 * pose. RotationToAxes and AxesToLimitedRotation are the two directions, and the twist pass uses
 * both. HumanPoseToSkeletonPose places root and goals in the avatar's space, writes the muscles
 * over a reference pose, makes the hips relative to the body frame, then applies the TDoFs and
 * stores the root in node 0. It does not run ApplyHumanTwist, which is a separate pass. globalPose
 * serves throughout as scratch space that steps overwrite.
 */
#include "Runtime/Animation/Core/HumanRetargeting.h"

#include "Runtime/Animation/Core/HumanBody.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"

#include <cmath>

namespace halvorn
{
namespace
{
constexpr float kRetargetPi = 3.14159265358979f;
// What a zero w reads as, so the tangents stay finite.
constexpr float kZeroW = 2.255548e-5f;

// A parent bone that gives up part of its twist to child. The member pointer picks the
// HumanConstant field holding the share the parent keeps.
struct TwistPair
{
    HumanBone parent;
    HumanBone child;
    float HumanConstant::*factor;
};
// Within a limb the lower pair comes first. In the opposite order, the twist an upper arm hands to
// the lower arm would be scaled again by the forearm's factor and partly passed on to the hand.
constexpr TwistPair kTwistPairs[] = {{kLeftLowerArm, kLeftHand, &HumanConstant::m_ForeArmTwist},
                                     {kLeftUpperArm, kLeftLowerArm, &HumanConstant::m_ArmTwist},
                                     {kRightLowerArm, kRightHand, &HumanConstant::m_ForeArmTwist},
                                     {kRightUpperArm, kRightLowerArm, &HumanConstant::m_ArmTwist},
                                     {kLeftLowerLeg, kLeftFoot, &HumanConstant::m_LegTwist},
                                     {kLeftUpperLeg, kLeftLowerLeg, &HumanConstant::m_UpperLegTwist},
                                     {kRightLowerLeg, kRightFoot, &HumanConstant::m_LegTwist},
                                     {kRightUpperLeg, kRightLowerLeg, &HumanConstant::m_UpperLegTwist}};

// Moved bone and reference bone of each translation degree of freedom.
constexpr HumanBone kRetargetTDoFBones[kTDoFCount][2] = {
    {kSpine, kHips},         {kChest, kSpine},        {kNeck, kChest},         {kLeftUpperLeg, kHips},
    {kRightUpperLeg, kHips}, {kLeftShoulder, kChest}, {kRightShoulder, kChest}};

// atan of u in [0, 1] by the runtime's polynomial.
float RetargetAtanUnit(float u)
{
    // An approximation: u = 1 gives 0.7810 where pi/4 is 0.7854.
    return u * (0.97056276f - 0.18951416f * u * u);
}

float RetargetAtan2(float y, float x)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0.0f && ay == 0.0f)
        return 0.0f;
    // Dividing the smaller size by the larger keeps the ratio within [0, 1] and the divisor above
    // zero. For y = 1, x = -1 this gives 0.7810, and the reflection below makes it pi - 0.7810 =
    // 2.3606.
    float a = ax >= ay ? RetargetAtanUnit(ay / ax) : kRetargetPi * 0.5f - RetargetAtanUnit(ax / ay);
    if (x < 0.0f)
        a = kRetargetPi - a;
    return y < 0.0f ? -a : a;
}

float RetargetAcosUnit(float u)
{
    // Needs u in [0, 1], as a larger u makes the root NaN. At u = 0 it gives 1.57046, slightly
    // under pi/2, so RetargetAsin(0) is about 0.0003.
    return std::sqrt(1.0f - u) * (1.57046f - 0.202755f * u + 0.0472596f * u * u);
}

// asin by the same polynomial: pi/2 - acos.
float RetargetAsin(float u)
{
    // Rounding can carry a sine just past 1, which the square root in RetargetAcosUnit would turn
    // into NaN.
    u = std::fmin(std::fmax(u, -1.0f), 1.0f);
    const float a = kRetargetPi * 0.5f - RetargetAcosUnit(std::fabs(u));
    return u < 0.0f ? -a : a;
}

// An angle as a muscle value: divided by the limit on its side of zero.
float AngleToMuscle(float angle, float minimum, float maximum)
{
    // With limits -0.6 and 1.2, an angle of -0.3 gives -0.5 and 0.3 gives 0.25. A limit of zero
    // gives 0, and a limit on the wrong side of zero passes the angle through. Results are not
    // clamped to [-1, 1].
    if (angle < 0.0f)
        return minimum < 0.0f ? angle / std::fabs(minimum) : minimum > 0.0f ? angle : 0.0f;
    return maximum > 0.0f ? angle / maximum : maximum < 0.0f ? angle : 0.0f;
}

float MuscleToAngle(float value, float minimum, float maximum)
{
    // Undoes AngleToMuscle case by case, except that a zero limit has already lost the angle.
    if (value < 0.0f)
        return minimum < 0.0f ? value * std::fabs(minimum) : minimum > 0.0f ? value : 0.0f;
    return maximum > 0.0f ? value * maximum : maximum < 0.0f ? value : 0.0f;
}

// Euler angles of r = qz * qy * qx.
float4 RotationToEuler(float4 r)
{
    // For a unit quaternion this is the sine of the y angle, which is why the caller normalises
    // first.
    const float pole = 2.0f * (r.w * r.y - r.z * r.x);
    if (pole * pole >= 0.99999595f)
        // Gimbal lock: the x and z turns share one axis; all of it is read as z.
        return {0.0f, std::copysign(kRetargetPi * 0.5f, pole), 2.0f * RetargetAtan2(r.z, r.w), 0.0f};
    return {RetargetAtan2(2.0f * (r.w * r.x + r.y * r.z), 1.0f - 2.0f * (r.x * r.x + r.y * r.y)), RetargetAsin(pole),
            RetargetAtan2(2.0f * (r.w * r.z + r.x * r.y), 1.0f - 2.0f * (r.y * r.y + r.z * r.z)), 0.0f};
}

float4 TwistAxisOf(float4 rotation, float4 post)
{
    // The direction in which the bone's twist axis, x of its axes frame, points under the given
    // rotation.
    return RotateVector(QuaternionProduct(rotation, post), float4{1.0f, 0.0f, 0.0f, 0.0f});
}

int32_t ParentNode(const Skeleton& skeleton, int32_t node)
{
    return skeleton.m_Node[static_cast<uint32_t>(node)].m_ParentId;
}
}

float4 HumanShortestArc(float4 from, float4 to)
{
    const float4 axis = HumanCross(from, to);
    // Adding the product of the lengths to the dot product halves the angle without trigonometry,
    // and the inputs need not be unit vectors. From x to y gives (0, 0, 1, 1), normalised to a
    // quarter turn about z.
    const float w = (from.x * to.x + from.y * to.y + from.z * to.z) + HumanVectorLength(from) * HumanVectorLength(to);
    return NormalizeQuaternion(float4{axis.x, axis.y, axis.z, w});
}

const SkeletonAxes* NodeAxes(const Skeleton& skeleton, int32_t node)
{
    const int32_t axes = skeleton.m_Node[static_cast<uint32_t>(node)].m_AxesId;
    // The negative test has to precede the cast. Callers must handle the null result, which means
    // the node has no axes.
    if (axes < 0 || static_cast<uint32_t>(axes) >= skeleton.m_AxesCount)
        return nullptr;
    return &skeleton.m_AxesArray[static_cast<uint32_t>(axes)];
}

float4 NodePostRotation(const Skeleton& skeleton, int32_t node)
{
    const SkeletonAxes* axes = NodeAxes(skeleton, node);
    return axes != nullptr ? axes->m_PostQ : kIdentityQuaternion;
}

float4 RotationToAxes(const Skeleton& skeleton, const SkeletonPose& localPose, int32_t node)
{
    const float4 q = localPose.m_X[static_cast<uint32_t>(node)].q;
    const SkeletonAxes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
    {
        // Without axes the values are plain half-angle tangents, which AxesToLimitedRotation
        // reverses by putting 1 back as w: (0, 0, 0.6, 0.8) gives z = 0.75, and (0, 0, 0.75, 1)
        // normalises to the same rotation.
        const float w = q.w != 0.0f ? q.w : kZeroW;
        return {q.x / w, q.y / w, q.z / w, 0.0f};
    }
    // Expresses the rotation in the axes' frame, where q = m_PreQ * conjugate(m_PostQ) becomes the
    // identity and so reads as zero on the tangent path.
    const float4 r = QuaternionProduct(QuaternionProduct(ConjugateQuaternion(axes->m_PreQ), q), axes->m_PostQ);
    float4 angles;
    if (axes->m_Type == 3)
    {
        angles = RotationToEuler(NormalizeQuaternion(r));
    }
    else
    {
        const float w = r.w != 0.0f ? r.w : kZeroW;
        const float tx = r.x / w, ty = r.y / w, tz = r.z / w;
        // Types 1 and 2 split r into a twist (a, 0, 0, 1) and a swing (0, b, c, 1). For type 1,
        // swing * twist gives tx = a, ty = b + ac, tz = c - ab, solved here for b and c: (1, 1, 0)
        // yields (1, 0.5, 0.5). Type 2 solves twist * swing. d is at least 1, so the division is
        // always defined.
        const float d = 1.0f + tx * tx;
        float4 t;
        if (axes->m_Type == 1)
            t = {tx, (ty - tx * tz) / d, (tz + tx * ty) / d, 0.0f};
        else if (axes->m_Type == 2)
            t = {tx, (ty + tx * tz) / d, (tz - tx * ty) / d, 0.0f};
        else
            t = {tx, ty, tz, 0.0f};
        // Signs are applied before the limits, because AngleToMuscle picks the minimum or maximum
        // by the sign of the angle.
        if (std::signbit(axes->m_Sgn.x))
            t.x = -t.x;
        if (std::signbit(axes->m_Sgn.y))
            t.y = -t.y;
        if (std::signbit(axes->m_Sgn.z))
            t.z = -t.z;
        // The tangents are of half angles, hence the doubling: a tangent of 1 is a quarter turn.
        angles = {2.0f * std::atan(t.x), 2.0f * std::atan(t.y), 2.0f * std::atan(t.z), 0.0f};
    }
    return {AngleToMuscle(angles.x, axes->m_LimitMin.x, axes->m_LimitMax.x),
            AngleToMuscle(angles.y, axes->m_LimitMin.y, axes->m_LimitMax.y),
            AngleToMuscle(angles.z, axes->m_LimitMin.z, axes->m_LimitMax.z), 0.0f};
}

float4 AxesToLimitedRotation(const Skeleton& skeleton, float4 values, int32_t node)
{
    const SkeletonAxes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
        return NormalizeQuaternion(float4{values.x, values.y, values.z, 1.0f});
    if (axes->m_Type == 3)
        // Euler axes take their values as angles; the limits are applied here.
        values = {MuscleToAngle(values.x, axes->m_LimitMin.x, axes->m_LimitMax.x),
                  MuscleToAngle(values.y, axes->m_LimitMin.y, axes->m_LimitMax.y),
                  MuscleToAngle(values.z, axes->m_LimitMin.z, axes->m_LimitMax.z), 0.0f};
    return AxesValuesToRotation(*axes, values);
}

void AlignTwistAxis(const Skeleton& skeleton, float4 reference, float4& rotation, int32_t node)
{
    const SkeletonAxes* axes = NodeAxes(skeleton, node);
    if (axes == nullptr)
        return;
    // Turning the new rotation by this arc makes its twist axis point where the reference's does,
    // so the bone keeps its direction and differs only in roll.
    const float4 arc = HumanShortestArc(TwistAxisOf(rotation, axes->m_PostQ), TwistAxisOf(reference, axes->m_PostQ));
    rotation = NormalizeQuaternion(QuaternionProduct(arc, rotation));
}

void DistributeTwist(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose, int parentBone,
                     int childBone, float factor)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t parent = HumanBoneNode(human, parentBone);
    const int32_t child = HumanBoneNode(human, childBone);
    if (parent < 0 || child < 0)
        return;
    const int32_t above = ParentNode(skeleton, parent);
    // With the node above set to identity, the chain gives rotations relative to it. That is
    // enough here, as the child's rotation is saved and restored in the same frame.
    if (above >= 0)
        globalPose.m_X[static_cast<uint32_t>(above)].q = kIdentityQuaternion;
    SkeletonPoseComputeGlobalRotationChain(skeleton, localPose, globalPose, child, parent);
    // Taken by value before the parent changes, since the second chain computation overwrites this
    // entry.
    const float4 childGlobal = globalPose.m_X[static_cast<uint32_t>(child)].q;

    float4 muscles = RotationToAxes(skeleton, localPose, parent);
    // With a twist of 0.8 and a factor of 0.5 the parent keeps 0.4, and the child's local rotation
    // takes up the rest below.
    muscles.x *= factor;
    float4& rotation = localPose.m_X[static_cast<uint32_t>(parent)].q;
    float4 twisted = AxesToLimitedRotation(skeleton, muscles, parent);
    // rotation still holds the untwisted-down original here and serves as the reference, so it may
    // be replaced only afterwards.
    AlignTwistAxis(skeleton, rotation, twisted, parent);
    rotation = twisted;

    SkeletonPoseComputeGlobalRotationChain(skeleton, localPose, globalPose, child, parent);
    // Restoring the saved rotation before recomputing the local one leaves the child oriented as
    // before, whatever twist the parent gave up.
    globalPose.m_X[static_cast<uint32_t>(child)].q = childGlobal;
    SkeletonPoseComputeLocalRotationChain(skeleton, globalPose, localPose, child, child);
}

void ApplyHumanTwist(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    for (const TwistPair& pair : kTwistPairs)
        DistributeTwist(human, localPose, globalPose, pair.parent, pair.child, human.*pair.factor);
}

void ApplyHumanTDoF(const HumanConstant& human, const HumanPose& pose, SkeletonPose& localPose,
                    SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    for (int k = 0; k < kTDoFCount; ++k)
    {
        // The table rows follow the order of m_TDoFArray. Each pass starts from the locals left by
        // earlier ones, so the chest's offset is measured from a spine that has already moved.
        const int32_t moved = HumanBoneNode(human, kRetargetTDoFBones[k][0]);
        const int32_t reference = HumanBoneNode(human, kRetargetTDoFBones[k][1]);
        if (moved < 0 || reference < 0)
            continue;
        const int32_t above = ParentNode(skeleton, reference);
        if (above >= 0)
            globalPose.m_X[static_cast<uint32_t>(above)] = kIdentityXform;
        globalPose.m_X[static_cast<uint32_t>(reference)] = localPose.m_X[static_cast<uint32_t>(reference)];
        SkeletonPoseComputeGlobalChain(skeleton, localPose, globalPose, moved, reference);
        const xform& frame = globalPose.m_X[static_cast<uint32_t>(reference)];
        // The offset is given along the reference bone's axes, so its post rotation is included. A
        // value of 0.1 with m_Scale 2 and unit frame scale moves the bone 0.2 along that axis.
        const float4 axes = NormalizeQuaternion(QuaternionProduct(frame.q, NodePostRotation(skeleton, reference)));
        globalPose.m_X[static_cast<uint32_t>(moved)].t =
            globalPose.m_X[static_cast<uint32_t>(moved)].t +
            RotateVector(axes, frame.s * pose.m_TDoFArray[k] * human.m_Scale);
        // Only the moved bone's local transform is rewritten; nodes below it keep theirs and so
        // follow it.
        SkeletonPoseComputeLocalChain(skeleton, globalPose, localPose, moved, moved);
    }
}

void HumanPoseToSkeletonPose(const HumanConstant& human, const HumanPose& pose, const HumanPose* secondPose,
                             const xform& avatarX, HumanPose& workingPose, SkeletonPose& localPose,
                             SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const float scale = human.m_Scale;
    CopyHumanPose(workingPose, pose, false);
    xform root = pose.m_RootX;
    // Only the translation is scaled by the human's size, and before composing, so avatarX's own
    // translation is not scaled by it.
    root.t = root.t * scale;
    workingPose.m_RootX = ComposeXform(avatarX, root);

    // A second pose supplies the goals, while the root still comes from the first pose.
    const HumanPose& goals = secondPose != nullptr ? *secondPose : pose;
    for (int g = 0; g < kGoalCount; ++g)
    {
        xform goal = goals.m_GoalArray[g].m_X;
        goal.t = goal.t * scale;
        xform& placed = workingPose.m_GoalArray[g].m_X;
        placed = ComposeXform(avatarX, goal);
        if (g >= 2)
            continue;
        // A foot goal names the ankle's sole; the ankle lies a foot length back along the goal.
        const int32_t foot = HumanBoneNode(human, GetGoalLimb(g).end);
        const SkeletonAxes* axes = foot >= 0 ? NodeAxes(skeleton, foot) : nullptr;
        const float length = axes != nullptr ? axes->m_Length : 0.0f;
        // The shift runs along x, so only the x scales count. A foot node that is missing or has
        // no axes gives length 0 and leaves the goal in place.
        const float goalScale = avatarX.s.x * goal.s.x;
        placed.t = placed.t - RotateVector(placed.q, float4{goalScale * length, 0.0f, 0.0f, 0.0f});
    }

    // Starts from the reference pose so that nodes no muscle drives still hold a valid transform.
    CopySkeletonPose(*human.m_SkeletonPose, localPose);
    FoldMissingBoneMuscles(human, workingPose);
    WriteMusclesToSkeleton(human, workingPose, localPose);
    SkeletonPoseComputeGlobal(skeleton, localPose, globalPose);

    const int32_t hips = HumanBoneNode(human, kHips);
    if (hips >= 0)
    {
        // Needs the global pose just computed from the first pose's muscles, so it must run before
        // the second pose is written. With the body unrotated at height 1 and the hips at 0.9, the
        // hips' local translation becomes -0.1 in y.
        const xform body = ComputeBodyXform(human, globalPose);
        const float4 inverse = ConjugateQuaternion(body.q);
        const xform& hipsGlobal = globalPose.m_X[static_cast<uint32_t>(hips)];
        xform& hipsLocal = localPose.m_X[static_cast<uint32_t>(hips)];
        hipsLocal.t = RotateVector(inverse, hipsGlobal.t - body.t);
        hipsLocal.q = NormalizeQuaternion(QuaternionProduct(inverse, hipsGlobal.q));
        hipsLocal.s = hipsGlobal.s;
    }

    if (secondPose != nullptr)
    {
        // Keeps the root and goals placed above, but takes over muscles, fingers and TDoFs, so
        // ApplyHumanTDoF below uses the second pose's offsets.
        CopyHumanPose(workingPose, *secondPose, true);
        FoldMissingBoneMuscles(human, workingPose);
        WriteMusclesToSkeleton(human, workingPose, localPose);
    }
    if (human.m_HasTDoF)
        ApplyHumanTDoF(human, workingPose, localPose, globalPose);
    // The caller gets the avatar-space root in node 0 and in workingPose. globalPose still holds
    // intermediate values and has to be recomputed from localPose before it is read as a result.
    localPose.m_X[0] = workingPose.m_RootX;
}
}
