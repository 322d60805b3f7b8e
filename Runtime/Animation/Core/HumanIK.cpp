/*
 * Poses a humanoid by inverse kinematics. SolveHumanIK runs the look-at first, then for each of
 * the four goals stretch, limb solve and hint, and last the goal rotations. The local pose carries
 * the result from step to step, while the global pose is working state: a step reads model-space
 * positions from it, turns a node there, derives the local rotation and recomputes the chain
 * below. Some steps write locals only, so a chain has to be refreshed from its root before its
 * globals are read again. The scratch pose serves the twist transfer alone.
 */
#include "Runtime/Animation/Core/HumanIK.h"

#include "Runtime/Animation/Core/HumanBody.h"
#include "Runtime/Animation/Core/HumanRetargeting.h"

#include <algorithm>
#include <cmath>

namespace halvorn
{
namespace
{
constexpr float kIKPi = 3.14159265358979f;
constexpr float kDegreesPerRadian = 57.29578f;
// Below this length a limb segment has no direction to bend about.
constexpr float kIKEpsilon = 1e-6f;

// A NaN weight becomes 0, since fmax returns its other argument, so the step it drives is skipped.
float ClampIKWeight(float v)
{
    return std::fmin(std::fmax(v, 0.0f), 1.0f);
}

// acos by the runtime's polynomial, its argument clamped to [-1, 1].
float IKAcos(float u)
{
    // Rounding, or a goal out of reach, can push a cosine past 1 in size, where the square root
    // below would give NaN. For u = 0.5 the polynomial gives 0.70711 * 1.48090 = 1.04715, against
    // the exact 1.04720.
    u = std::fmin(std::fmax(u, -1.0f), 1.0f);
    const float a = std::fabs(u);
    const float r = std::sqrt(1.0f - a) * (1.57046f - 0.202755f * a + 0.0472596f * a * a);
    return u < 0.0f ? kIKPi - r : r;
}

// The axis must have unit length, or the result is not a unit quaternion.
float4 AxisAngleRotation(float4 axis, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

// The rotation with its vector part scaled by weight, normalized.
float4 WeightedArc(float4 arc, float weight)
{
    return NormalizeQuaternion(float4{arc.x * weight, arc.y * weight, arc.z * weight, arc.w});
}

// The target is first brought to the sign nearest to from: q and -q are the same rotation, and
// without this the blend could run the long way round.
float4 NlerpAligned(float4 from, float4 to, float weight)
{
    return NormalizeQuaternion(Lerp(from, AlignQuaternion(to, from), weight));
}

// The node must not be -1: the cast would turn it into a huge index. Callers drop missing bones
// beforehand.
float4 IKPosition(const SkeletonPose& pose, int32_t node)
{
    return pose.m_X[static_cast<uint32_t>(node)].t;
}

xform& IKEntry(SkeletonPose& pose, int32_t node)
{
    return pose.m_X[static_cast<uint32_t>(node)];
}

// A node's global rotation turned on the left by a rotation; its local follows, then the chain
// from below down to it.
void TurnGlobal(const Skeleton& skeleton, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t node,
                float4 rotation, int32_t below)
{
    // Multiplying on the left turns the node about its own position in model-space axes. The local
    // rotation is then taken against the parent's global, which must be up to date, and below must
    // lie under node in the hierarchy.
    IKEntry(globalPose, node).q = NormalizeQuaternion(QuaternionProduct(rotation, IKEntry(globalPose, node).q));
    SkeletonPoseComputeLocalChain(skeleton, globalPose, localPose, node, node);
    SkeletonPoseComputeGlobalChain(skeleton, localPose, globalPose, below, node);
}

// The end marker -1 takes the walk all the way to the root, so no older global is relied on.
void RefreshToRoot(const Skeleton& skeleton, const SkeletonPose& localPose, SkeletonPose& globalPose, int32_t node)
{
    SkeletonPoseComputeGlobalChain(skeleton, localPose, globalPose, node, -1);
}

// Where the head looks from and how it is oriented, both in model space.
struct LookAtFrame
{
    // The midpoint of the eyes when the avatar has both, otherwise the head's position.
    float4 reference;
    // The head's global rotation times its post rotation, that is, its axes frame.
    float4 frame;
};

LookAtFrame ComputeLookAtFrame(const HumanConstant& human, const SkeletonPose& localPose, SkeletonPose& globalPose)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t head = HumanBoneNode(human, kHead);
    RefreshToRoot(skeleton, localPose, globalPose, head);
    const xform& headX = IKEntry(globalPose, head);
    LookAtFrame look = {headX.t, NormalizeQuaternion(QuaternionProduct(headX.q, NodePostRotation(skeleton, head)))};
    const int32_t left = HumanBoneNode(human, kLeftEye), right = HumanBoneNode(human, kRightEye);
    if (left >= 0 && right >= 0)
    {
        // The eye positions come from the default local pose and are placed by the head's
        // transform alone, so turning the eyes does not move the reference. This takes the eye
        // nodes to be direct children of the head.
        const SkeletonPose& defaults = *human.m_SkeletonPose;
        const float4 eyes = (IKPosition(defaults, left) + IKPosition(defaults, right)) * 0.5f;
        look.reference = headX.t + RotateVector(headX.q, headX.s * eyes);
    }
    return look;
}

// Used with a negative distance in both places, so the head looks along the -y axis of its axes
// frame.
constexpr float4 kLookAxis = {0.0f, 1.0f, 0.0f, 0.0f};

// Aims one bone of the look-at at the target and refreshes what lies below it.
void AimBone(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& globalPose, int32_t node, float4 target,
             float weight)
{
    // Optional bones such as chest, neck and eyes arrive here as -1 when absent and are skipped.
    if (node < 0 || !(weight > 0.0f))
        return;
    const Skeleton& skeleton = *human.m_Skeleton;
    // Measured anew for each bone, because the bones aimed before it have already moved the head.
    // The refresh after it is still needed for the eyes, which do not lie on the chain from head
    // to root.
    const LookAtFrame look = ComputeLookAtFrame(human, localPose, globalPose);
    RefreshToRoot(skeleton, localPose, globalPose, node);
    const float4 arc = AimRotation(IKPosition(globalPose, node), look.reference, look.frame, kLookAxis, target, weight);
    IKEntry(globalPose, node).q = NormalizeQuaternion(QuaternionProduct(arc, IKEntry(globalPose, node).q));
    // Only this node's local is rewritten. Globals below it stay as they were until the next
    // refresh.
    SkeletonPoseComputeLocalChain(skeleton, globalPose, localPose, node, node);
}

// The look-at target pulled towards the current look direction: clamp 1 keeps the direction,
// clamp 0 changes nothing, between them the turn is limited to (1 - clamp) half turns.
float4 ClampLookAtTarget(const LookAtFrame& look, float4 target, float clamp)
{
    if (!(clamp > 0.0f))
        return target;
    const float distance = HumanVectorLength(target - look.reference);
    const float4 lookVector = RotateVector(look.frame, kLookAxis * -distance);
    float4 arc = HumanShortestArc(lookVector, target - look.reference);
    if (arc.w < 0.0f)
        arc = -arc;
    // Half of the allowed turn, in radians, because a quaternion's w is the cosine of half its
    // angle. With clamp 0.5 the limit is 90 degrees, so halfLimit is 45 degrees and cosLimit
    // 0.7071; a target 120 degrees off has w = 0.5, below that, and is pulled back to 90 degrees.
    const float halfLimit = (1.0f - clamp) * 180.0f * 0.017453292f * 0.5f;
    const float cosLimit = std::cos(halfLimit);
    if (!(arc.w < cosLimit))
        return target;
    const float sinAxis = HumanVectorLength(arc);
    if (!(sinAxis > 0.0f))
        return target;
    // Rescales the vector part to the sine of the half limit, which keeps the axis and gives a
    // unit quaternion with cosLimit as w. The returned point keeps the target's distance from the
    // reference.
    const float scale = std::sin(halfLimit) / sinAxis;
    const float4 reduced = {arc.x * scale, arc.y * scale, arc.z * scale, cosLimit};
    return look.reference + RotateVector(reduced, lookVector);
}

void SolveLookAt(const HumanConstant& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    // The four components are, in order, the clamp and the weights of body, head and eyes.
    const float4 w = pose.m_LookAtWeight;
    const float clamp = ClampIKWeight(w.x), body = ClampIKWeight(w.y), head = ClampIKWeight(w.z),
                eyes = ClampIKWeight(w.w);
    if (!(body > 0.0f || head > 0.0f || eyes > 0.0f))
        return;
    // Clamped once, before any bone moves, so that all bones aim at the same fixed point.
    const float4 target =
        ClampLookAtTarget(ComputeLookAtFrame(human, localPose, globalPose), pose.m_LookAtPosition, clamp);
    const bool chest = HasHumanBone(human, kChest);
    if (body > 0.0f)
    {
        // The spine takes half the body weight when a chest follows: at body 0.8 the spine gets
        // 0.4 and the chest then 0.8 of what is left. Without a chest the spine takes the full
        // 0.8.
        AimBone(human, localPose, globalPose, HumanBoneNode(human, kSpine), target, chest ? body * 0.5f : body);
        AimBone(human, localPose, globalPose, HumanBoneNode(human, kChest), target, body);
    }
    if (head > 0.0f)
    {
        AimBone(human, localPose, globalPose, HumanBoneNode(human, kNeck), target, head * 0.5f);
        // Each pass measures the error the last one left, so three partial turns close in on the
        // target. At head 0.5 the neck gets 0.25 and each head pass also 0.25.
        for (int i = 0; i < 3; ++i)
            AimBone(human, localPose, globalPose, HumanBoneNode(human, kHead), target, head * head);
    }
    // The eyes come last and take up what spine, neck and head left over: their arc is measured
    // from the head's look direction, not from the eye's own rotation.
    if (eyes > 0.0f)
        for (HumanBone eye : {kLeftEye, kRightEye})
            AimBone(human, localPose, globalPose, HumanBoneNode(human, eye), target, eyes);
    RefreshToRoot(*human.m_Skeleton, localPose, globalPose, HumanBoneNode(human, kHead));
}
}

void StretchLimb([[maybe_unused]] const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 target,
                 float stretch, SkeletonPose& localPose, SkeletonPose& globalPose)
{
    if (!(stretch > 0.0f))
        return;
    const float a = HumanVectorLength(IKPosition(globalPose, middle) - IKPosition(globalPose, top));
    const float b = HumanVectorLength(IKPosition(globalPose, end) - IKPosition(globalPose, middle));
    const float d = HumanVectorLength(target - IKPosition(globalPose, top));
    if (!(a + b > kIKEpsilon))
        return;
    const float r = d / (a + b);
    if (!(r > 1.0f - stretch))
        return;
    // k runs from 0 at 1 - stretch of the reach to 1 at 1 + stretch, and its square lets the
    // lengthening set in without a jump. With stretch 0.1 and a target at exactly full reach, r =
    // 1, k = 0.5 and factor = 1.025; from r = 1.1 on it stays at 1.1.
    const float k = ClampIKWeight((r - (1.0f - stretch)) / (2.0f * stretch));
    const float factor = 1.0f + stretch * k * k;
    // Only the local offsets change, so the caller has to recompute the globals from top to end
    // before it solves the limb.
    IKEntry(localPose, middle).t = IKEntry(localPose, middle).t * factor;
    IKEntry(localPose, end).t = IKEntry(localPose, end).t * factor;
}

void SolveLimbIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 goal,
                 SkeletonPose& localPose, SkeletonPose& globalPose, float weight)
{
    // Kept for the blend at the end, which must start from the pose as it came in and not from the
    // prepared bend.
    const float4 topBefore = IKEntry(localPose, top).q;
    const float4 middleBefore = IKEntry(localPose, middle).q;

    // Start from a bend without swing, so the solved bend stays in the joint's own plane.
    const float4 m = RotationToAxes(skeleton, localPose, middle);
    AxesToRotation(skeleton, localPose, float4{m.x, 0.0f, 0.9f * m.z, 0.0f}, middle);
    SkeletonPoseComputeGlobalChain(skeleton, localPose, globalPose, end, middle);

    // The polynomial acos is off by up to a milliradian; a second pass from the bend reached
    // measures what is left, where the polynomial's errors at two close arguments cancel.
    const float4 A = IKPosition(globalPose, top);
    // The loop turns only the middle joint, so the top and this distance hold for both passes.
    const float t = HumanVectorLength(goal - A);
    for (int pass = 0; pass < 2; ++pass)
    {
        const float4 B = IKPosition(globalPose, middle), C = IKPosition(globalPose, end);
        const float a = HumanVectorLength(B - A), b = HumanVectorLength(C - B), c = HumanVectorLength(C - A);
        if (!(a > kIKEpsilon && b > kIKEpsilon))
            break;
        // The law of cosines gives the angle at the middle joint, now and as needed for the end to
        // lie t away from the top. With a = b = 1, c = 1.4142 and t = 1 these are 90 and 60
        // degrees, so the joint closes by 30. A goal beyond a + b clamps to a straight limb.
        const float current = IKAcos((a * a + b * b - c * c) / (2.0f * a * b));
        const float wanted = IKAcos((a * a + b * b - t * t) / (2.0f * a * b));
        // The bend axis: the normal of the limb plane, or, for a straight limb, the joint's own
        // z axis made perpendicular to the lower segment.
        float4 axis = HumanCross(C - B, A - B);
        // The cross product's length is a * b times the sine of the joint angle, so this compares
        // the sine itself, whatever the limb's size.
        if (!(HumanVectorLength(axis) > kIKEpsilon * a * b))
        {
            const float4 frame = NormalizeQuaternion(
                QuaternionProduct(IKEntry(globalPose, middle).q, NodePostRotation(skeleton, middle)));
            axis = HumanCross(C - B, HumanCross(RotateVector(frame, float4{0.0f, 0.0f, 1.0f, 0.0f}), C - B));
        }
        const float axisLength = HumanVectorLength(axis);
        // The substitute axis is at most b * b long, and it vanishes when the joint's z axis runs
        // along the lower segment. No bend axis is left then.
        if (!(axisLength > kIKEpsilon * b * b))
            break;
        TurnGlobal(skeleton, localPose, globalPose, middle,
                   AxisAngleRotation(axis * (1.0f / axisLength), current - wanted), end);
    }
    // The bend has set the distance from top to end; turning the top now only has to match the
    // direction. An end or a goal sitting on the top has no direction, so the turn is skipped.
    const float4 reach = IKPosition(globalPose, end) - A;
    if (HumanVectorLength(reach) > kIKEpsilon && HumanVectorLength(goal - A) > kIKEpsilon)
        TurnGlobal(skeleton, localPose, globalPose, top, HumanShortestArc(reach, goal - A), end);

    if (weight < 1.0f)
    {
        const float w = ClampIKWeight(weight);
        // The top bone follows faster at small weights, so a partly weighted limb still swings.
        const float topWeight = 1.0f - (1.0f - w) * (1.0f - w);
        IKEntry(localPose, middle).q = NlerpAligned(middleBefore, IKEntry(localPose, middle).q, w);
        IKEntry(localPose, top).q = NlerpAligned(topBefore, IKEntry(localPose, top).q, topWeight);
        SkeletonPoseComputeGlobalChain(skeleton, localPose, globalPose, end, top);
    }
}

void ApplyLimbHint(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, float4 hint,
                   SkeletonPose& localPose, SkeletonPose& globalPose, float weight, float threshold)
{
    const float4 A = IKPosition(globalPose, top), B = IKPosition(globalPose, middle), C = IKPosition(globalPose, end);
    const float L = HumanVectorLength(C - A);
    // With the end on top of the limb's root there is no line to turn about.
    if (!(L > 0.0f))
        return;
    const float4 n = (C - A) * (1.0f / L);
    auto perpendicular = [&](float4 v) {
        const float along = v.x * n.x + v.y * n.y + v.z * n.z;
        return v - n * along;
    };
    // The parts of the middle joint's and the hint's offset that stand square to the top-to-end
    // line. Turning one onto the other goes about that line, so the end stays where the limb solve
    // put it.
    const float4 E = perpendicular(B - A);
    const float K = HumanVectorLength(E);
    const float4 F = perpendicular(hint - A);
    if (!(K > 0.0f) || !(HumanVectorLength(F) > 0.0f))
        return;
    const float margin = (HumanVectorLength(B - A) + HumanVectorLength(C - B)) * threshold;
    if (!(K > margin))
        return;
    // Fades the hint in between one and two margins, so a limb that straightens does not snap. For
    // a limb of length 1 and threshold 0.05 the margin is 0.05, and an offset of 0.075 gets half
    // the weight.
    const float effective =
        K > 2.0f * margin ? weight : weight * (1.0f - (2.0f * margin - K) / (2.0f * margin - margin));
    TurnGlobal(skeleton, localPose, globalPose, top, WeightedArc(HumanShortestArc(E, F), effective), end);
}

float4 AimRotation(float4 position, float4 reference, float4 frame, float4 lookAxis, float4 target, float weight)
{
    // The look point is set as far from the reference as the target is. The arc is then measured
    // from the bone's position, because the bone turns about itself and not about the reference.
    const float distance = HumanVectorLength(target - reference);
    const float4 look = reference + RotateVector(frame, lookAxis * -distance);
    return WeightedArc(HumanShortestArc(look - position, target - position), weight);
}

void TransferTwistToParent(const HumanConstant& human, SkeletonPose& localPose, SkeletonPose& scratchPose,
                           int middleBone, int endBone, int passes, float thresholdDegrees)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const int32_t middle = HumanBoneNode(human, middleBone), end = HumanBoneNode(human, endBone);
    if (middle < 0 || end < 0)
        return;
    const float4 post = NodePostRotation(skeleton, middle);
    // Lets the first pass through the check for growing twist.
    float previous = INFINITY;
    for (int pass = 0; pass < passes; ++pass)
    {
        SkeletonPoseComputeGlobalRotationChain(skeleton, localPose, scratchPose, end, -1);
        const float4 endGlobal = IKEntry(scratchPose, end).q;
        const float4 frame = NormalizeQuaternion(QuaternionProduct(IKEntry(scratchPose, middle).q, post));
        // The end bone's rotation in the middle bone's axes frame, reduced to its turn about x.
        float4 relative = QuaternionProduct(ConjugateQuaternion(frame), endGlobal);
        // With w not negative the angle below stays within -180 to 180 degrees, the shorter way
        // round.
        if (relative.w < 0.0f)
            relative = -relative;
        const float4 twist = NormalizeQuaternion(float4{relative.x, 0.0f, 0.0f, relative.w});
        const float degrees = std::fabs(2.0f * std::atan2(twist.x, twist.w) * kDegreesPerRadian);
        // Stops when the twist is small enough, or when a pass has made it larger than before.
        if (degrees < thresholdDegrees || degrees > previous)
            return;
        previous = degrees;
        // Undoes the post rotation again, since the pose stores node rotations and not axes
        // frames.
        IKEntry(scratchPose, middle).q =
            NormalizeQuaternion(QuaternionProduct(QuaternionProduct(frame, twist), ConjugateQuaternion(post)));
        SkeletonPoseComputeLocalRotationChain(skeleton, scratchPose, localPose, middle, middle);
        // Nodes between middle and end have turned along with the middle. They must be recomputed
        // before the end gets its saved orientation back, or its local would be taken against an
        // old parent.
        SkeletonPoseComputeGlobalRotationChain(skeleton, localPose, scratchPose, end, middle);
        IKEntry(scratchPose, end).q = endGlobal;
        SkeletonPoseComputeLocalRotationChain(skeleton, scratchPose, localPose, end, end);
    }
}

void SetGoalRotation(const HumanConstant& human, float4 target, int goal, SkeletonPose& localPose,
                     SkeletonPose& globalPose, SkeletonPose& scratchPose)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    const GoalLimb& limb = GetGoalLimb(goal);
    const int32_t end = HumanBoneNode(human, limb.end);
    const int32_t parent = skeleton.m_Node[static_cast<uint32_t>(end)].m_ParentId;
    // The parent's global must be current. An end bone without a parent is already in model space,
    // hence the identity.
    const float4 parentRotation = parent >= 0 ? IKEntry(globalPose, parent).q : kIdentityQuaternion;
    IKEntry(localPose, end).q = NormalizeQuaternion(QuaternionProduct(ConjugateQuaternion(parentRotation), target));
    // Hands the twist the new rotation put into the end bone on to the middle bone. Only locals
    // are written, so the global pose is behind after this call.
    TransferTwistToParent(human, localPose, scratchPose, limb.middle, limb.end, 1, 0.05f);
}

void SolveHumanIK(const HumanConstant& human, const HumanPose& pose, SkeletonPose& localPose, SkeletonPose& globalPose,
                  SkeletonPose& scratchPose)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    SolveLookAt(human, pose, localPose, globalPose);
    for (int g = 0; g < kGoalCount; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        const GoalLimb& limb = GetGoalLimb(g);
        // Not tested for -1, as the limb bones belong to kRequiredHumanBones.
        const int32_t top = HumanBoneNode(human, limb.top), middle = HumanBoneNode(human, limb.middle),
                      end = HumanBoneNode(human, limb.end);
        const float p = ClampIKWeight(goal.m_WeightT);
        if (p > 0.0f)
        {
            RefreshToRoot(skeleton, localPose, globalPose, end);
            const float4 endPosition = IKPosition(globalPose, end);
            // The stretch is measured against the weighted target and scaled by p itself, because
            // the blend in SolveLimbIK covers rotations only. The solve takes the full goal along
            // with p, so the weight is not applied twice.
            const float4 target = endPosition + (goal.m_X.t - endPosition) * p;
            const float stretch = p * (g < 2 ? human.m_LegStretch : human.m_ArmStretch);
            StretchLimb(skeleton, top, middle, end, target, stretch, localPose, globalPose);
            SkeletonPoseComputeGlobalChain(skeleton, localPose, globalPose, end, top);
            SolveLimbIK(skeleton, top, middle, end, goal.m_X.t, localPose, globalPose, p);
        }
        if (goal.m_HintWeightT > 0.0f)
        {
            // A hint also acts without a position weight, in which case nothing has refreshed this
            // limb yet.
            RefreshToRoot(skeleton, localPose, globalPose, end);
            ApplyLimbHint(skeleton, top, middle, end, goal.m_HintT, localPose, globalPose,
                          std::fmin(goal.m_HintWeightT, 1.0f), 0.05f);
        }
    }
    // Rotations wait until all positions are solved, since bending and turning a limb also turns
    // its end.
    for (int g = 0; g < kGoalCount; ++g)
    {
        const HumanGoal& goal = pose.m_GoalArray[g];
        const float o = ClampIKWeight(goal.m_WeightR);
        if (!(o > 0.0f))
            continue;
        const int32_t end = HumanBoneNode(human, GetGoalLimb(g).end);
        RefreshToRoot(skeleton, localPose, globalPose, end);
        const float4 post = NodePostRotation(skeleton, end);
        // Goal rotations are given in the end bone's axes frame, so the blend happens there and
        // the post rotation is removed again for SetGoalRotation.
        const float4 current = NormalizeQuaternion(QuaternionProduct(IKEntry(globalPose, end).q, post));
        const float4 blended = NlerpAligned(current, goal.m_X.q, o);
        SetGoalRotation(human, QuaternionProduct(blended, ConjugateQuaternion(post)), g, localPose, globalPose,
                        scratchPose);
    }
}
}
