/*
 * Carries one animated avatar through a frame, passing state between steps in the memory,
 * workspace and output records. ComputeAvatarX predicts the body transform into the workspace,
 * while AdvanceAvatarX commits the same motion to memory. RetargetAvatarPose fills the workspace's
 * human skeleton pose and, with feet IK on, has StabilizeFootGoal limit how far each foot goal
 * moves from the foot transform kept in memory. SolveAvatarIK then adjusts that pose and stores
 * the goals as the next frame's foot transforms, so it has to follow retargeting.
 * WriteAvatarSkeletonPose comes last and maps the human nodes onto the avatar skeleton.
 */
#include "Runtime/Animation/Core/AvatarEvaluation.h"

#include "Runtime/Animation/Core/FastTrig.h"
#include "Runtime/Animation/Core/HumanBody.h"
#include "Runtime/Animation/Core/HumanIK.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/HumanRetargeting.h"

#include <algorithm>
#include <cmath>

namespace halvorn
{
namespace
{
constexpr float kStepPi = 3.14159265358979f;
// Body and foot speed together must exceed this before a held foot may follow its goal at all; at
// or below it the foot stays put.
constexpr float kMinFootSpeed = 0.1f;
constexpr float kFastFootSpeed = 1.0f;
// Ten and a hundred degrees a second.
constexpr float kMinFootAngularSpeed = 0.17453292f;
constexpr float kFastFootAngularSpeed = 1.7453293f;

// Undoes ApplyToPoint in reverse order: translation, then rotation, then scale. The division needs
// a nonzero scale in each component.
float4 ApplyInverseToPoint(const xform& x, float4 p)
{
    return RotateVector(ConjugateQuaternion(x.q), p - x.t) / x.s;
}

float4 ApplyToPoint(const xform& x, float4 p)
{
    return x.t + RotateVector(x.q, x.s * p);
}

// (2 atan(x/w), 2 atan(y/w), 2 atan(z/w)), a zero w read as 1e-6.
float4 RotationVector(float4 q)
{
    // Each component is treated on its own, so the result is a triple of half-tangent angles that
    // can be scaled and turned back by RotationFromVector. The substitute w keeps a half turn
    // finite, close to pi.
    const float w = q.w != 0.0f ? q.w : 1e-6f;
    return {2.0f * std::atan(q.x / w), 2.0f * std::atan(q.y / w), 2.0f * std::atan(q.z / w), 0.0f};
}

// Brings an angle into the range from -pi up to, but not including, pi. An angle of 4 becomes
// 7.142, leaves 0.858 after fmod, and ends as -2.283.
float WrapFootAngle(float a)
{
    a = std::fmod(a + kStepPi, 2.0f * kStepPi);
    // fmod keeps the sign of its dividend, so angles below -pi arrive here negative and need one
    // more turn: -4 gives -0.858, then 5.425, then 2.283.
    if (a < 0.0f)
        a += 2.0f * kStepPi;
    return a - kStepPi;
}

// The inverse of RotationVector through the runtime's sine and cosine.
float4 RotationFromVector(float4 v)
{
    // Yields tan(component / 2), which is the x/w, y/w or z/w ratio that RotationVector took the
    // arctangent of. Where the cosine is exactly zero, a large value with the angle's sign stands
    // in for the infinite tangent.
    auto halfTangent = [](float component) {
        const float h = std::clamp(WrapFootAngle(component * 0.5f), -kStepPi * 0.5f, kStepPi * 0.5f);
        const float c = FastCos(h);
        return c != 0.0f ? FastSin(h) / c : std::copysign(1e6f, h);
    };
    // With w fixed at 1 the ratios already describe the rotation, and normalizing restores unit
    // length. A vector of (pi/2, 0, 0) gives (1, 0, 0, 1), then about (0.707, 0, 0, 0.707).
    return NormalizeQuaternion(float4{halfTangent(v.x), halfTangent(v.y), halfTangent(v.z), 1.0f});
}

// The share of its wanted speed a foot may move at: the allowed speed counts as 0 up to the
// minimum and double beyond the fast speed.
float AllowedFootShare(float allowed, float minimum, float fast, float wanted)
{
    // The wanted speed must be above zero, which both callers check. With a minimum of 0.1 and a
    // fast speed of 1, an allowed 0.05 gives a share of 0, while an allowed 2 is doubled to 4 and
    // gives 0.5 of a wanted 8. The share cannot exceed 1, so a foot does not overshoot its goal.
    allowed = allowed > minimum ? allowed : 0.0f;
    if (allowed > fast)
        allowed *= 2.0f;
    return std::min(allowed, wanted) / wanted;
}

// Leaves the goal transforms and hint positions alone; SolveAvatarIK stores the former in memory
// just before clearing.
void ClearIKWeights(HumanPose& pose)
{
    for (HumanGoal& goal : pose.m_GoalArray)
        goal.m_WeightT = goal.m_WeightR = goal.m_HintWeightT = 0.0f;
    pose.m_LookAtWeight = {0.0f, 0.0f, 0.0f, 0.0f};
}

// One positive weight, for look-at, goal position, goal rotation or hint, is enough to make the
// solver worth running.
bool NeedsIK(const HumanPose& pose)
{
    const float4 w = pose.m_LookAtWeight;
    if (w.x > 0.0f || w.y > 0.0f || w.z > 0.0f || w.w > 0.0f)
        return true;
    for (const HumanGoal& goal : pose.m_GoalArray)
        if (goal.m_WeightT > 0.0f || goal.m_WeightR > 0.0f || goal.m_HintWeightT > 0.0f)
            return true;
    return false;
}

// The part of the human's node 0 in the avatar skeleton.
int32_t HumanRootNode(const AvatarConstant& avatar)
{
    return avatar.m_HumanSkeletonIndexCount > 0 ? avatar.m_HumanSkeletonIndexArray[0] : -1;
}

// The length is handed back even when the vector is too short to normalize, so that MatrixToXform
// can tell a degenerate column from a usable one.
float4 Normalize3OrZero(float4 v, float& length)
{
    length = HumanVectorLength(v);
    return length > 1e-6f ? v * (1.0f / length) : float4{0, 0, 0, 0};
}

// Writes the human pose into local transforms of the avatar skeleton. Node e is where the human's
// node 0 sits in that skeleton, and human1 is scratch that gets changed on the way.
void WriteTransformOutput(const AvatarConstant& avatar, const HumanConstant& human, const AvatarMemory& memory,
                          SkeletonPose& human1, SkeletonPose& out, int32_t e)
{
    const Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    // Starting from the avatar's own pose gives nodes without a human counterpart a value; the
    // indexed copy at the end replaces the mapped ones.
    CopySkeletonPose(*avatar.m_AvatarSkeletonPose, out);
    out.m_X[0] = memory.m_AvatarX;
    SkeletonPoseComputeGlobalChain(humanSkeleton, human1, human1, 1, 1);
    SkeletonPoseComputeGlobalChain(avatarSkeleton, out, out, e, 0);
    // The human's node 0 takes the global transform of avatar node e, while node 1 keeps the
    // global transform it got from the old root. Computing node 1's local transform afterwards
    // therefore keeps the body in place under the new parent.
    human1.m_X[0] = out.m_X[static_cast<uint32_t>(e)];
    SkeletonPoseComputeLocalChain(avatarSkeleton, out, out, e, 0);
    SkeletonPoseComputeLocalChain(humanSkeleton, human1, human1, 1, 1);
    // By now out holds local transforms again, so the indexed copy writes node e's own local value
    // back instead of a global one.
    human1.m_X[0] = out.m_X[static_cast<uint32_t>(e)];
    CopySkeletonPoseIndexed(human1, out, avatar.m_HumanSkeletonIndexCount, avatar.m_HumanSkeletonIndexArray.Get());
}

// Follows the same steps as WriteTransformOutput, with the avatar side held as matrices. Node e is
// converted to an xform each time it is handed to the human pose.
void WriteMatrixOutput(const AvatarConstant& avatar, const HumanConstant& human, const AvatarMemory& memory,
                       SkeletonPose& human1, SkeletonMatrixPose& out, int32_t e)
{
    const Skeleton& avatarSkeleton = *avatar.m_AvatarSkeleton;
    const Skeleton& humanSkeleton = *human.m_Skeleton;
    SkeletonPoseToMatrices(*avatar.m_AvatarSkeletonPose, out);
    out.m_X[0] = XformToMatrix(memory.m_AvatarX);
    SkeletonPoseComputeGlobalChain(humanSkeleton, human1, human1, 1, 1);
    SkeletonMatrixPoseComputeGlobalChain(avatarSkeleton, out, out, e, 0);
    human1.m_X[0] = MatrixToXform(out.m_X[static_cast<uint32_t>(e)]);
    SkeletonMatrixPoseComputeLocalChain(avatarSkeleton, out, out, e, 0);
    SkeletonPoseComputeLocalChain(humanSkeleton, human1, human1, 1, 1);
    human1.m_X[0] = MatrixToXform(out.m_X[static_cast<uint32_t>(e)]);
    SkeletonPoseToMatricesIndexed(human1, out, avatar.m_HumanSkeletonIndexCount,
                                  avatar.m_HumanSkeletonIndexArray.Get());
}
}

xform MatrixToXform(const float4x4& m)
{
    xform x;
    x.t = {m.m_Col[3].x, m.m_Col[3].y, m.m_Col[3].z, 0.0f};
    float lengthX, lengthY;
    float4 axisX = Normalize3OrZero(m.m_Col[0], lengthX);
    // Removes the part of column 1 that lies along column 0, which drops shear. Columns (2, 0, 0)
    // and (1, 3, 0) give along = 1 and a remainder of (0, 3, 0), so the scales are 2 and 3.
    const float along = axisX.x * m.m_Col[1].x + axisX.y * m.m_Col[1].y + axisX.z * m.m_Col[1].z;
    float4 axisY = Normalize3OrZero(m.m_Col[1] - axisX * along, lengthY);
    // lengthY is measured after that removal, so parallel columns end here as well as zero ones.
    // The negated comparisons also catch NaN lengths, which a plain "less than" test would let
    // through.
    if (!(lengthX > 1e-6f) || !(lengthY > 1e-6f))
    {
        axisX = {1, 0, 0, 0};
        axisY = {0, 1, 0, 0};
    }
    const float4 axisZ = HumanCross(axisX, axisY);
    const float4 q = ColumnsToQuaternion(axisX, axisY, axisZ);
    x.q = NormalizeQuaternion(q);
    auto project = [](float4 column, float4 axis) { return column.x * axis.x + column.y * axis.y + column.z * axis.z; };
    x.s = {project(m.m_Col[0], axisX), project(m.m_Col[1], axisY), project(m.m_Col[2], axisZ), 1.0f};
    return x;
}

// Predicts this frame's body transform from the root motion, nudged so that the pivot between the
// feet stays where it was. The result goes to the workspace only; memory keeps the old body
// transform along with the new pivot.
void ComputeAvatarX(const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                    AvatarWorkspace& workspace, AvatarOutput& output)
{
    const HumanConstant* human = GetUsableHuman(avatar);
    if (human == nullptr || output.m_MotionOutput == nullptr || output.m_HumanPoseOutput == nullptr)
        return;
    MotionOutput& motion = *output.m_MotionOutput;
    const HumanPose& pose = *output.m_HumanPoseOutput;
    xform delta = DeltaXFromVelocity(motion);
    const float dt = motion.m_DeltaTime;
    const float4 g0 = pose.m_GoalArray[0].m_X.t, g1 = pose.m_GoalArray[1].m_X.t;
    float left = 0.0f, right = 0.0f;
    if (dt != 0.0f)
    {
        // Moves the foot goal by the frame's motion and measures it relative to the foot's
        // previous transform, which gives the speed at which the foot would slide. With a zero dt
        // both speeds stay 0 and the pivot ends midway.
        left = HumanVectorLength(ApplyInverseToPoint(motion.m_LeftFootX, ApplyToPoint(delta, g0))) / dt;
        right = HumanVectorLength(ApplyInverseToPoint(motion.m_RightFootX, ApplyToPoint(delta, g1))) / dt;
    }
    // On the first evaluation memory holds no pivot from an earlier frame to hold on to.
    if (!memory.m_FirstEval)
    {
        const float4 fl = motion.m_LeftFootX.t, fr = motion.m_RightFootX.t;
        const float4 old = fl + (fr - fl) * memory.m_PivotWeight;
        const float4 offset = memory.m_Pivot - old;
        const float k = input.m_FeetPivotFactor * motion.m_HorizontalMotion;
        // Only the horizontal drift is corrected, so the pivot does not alter the body's height.
        const float4 v = {k * offset.x, 0.0f, k * offset.z, 0.0f};
        delta.t = delta.t + RotateVector(delta.q, delta.s * v);
        // Written back before the human scale is applied, because AdvanceAvatarX reads these
        // velocities and applies that scale itself.
        VelocityFromDeltaX(motion, delta);
    }
    float shift = 0.0f;
    if (left + right > 0.0f)
    {
        // Weights the pivot toward the slower foot. Speeds of 1 left and 3 right give w = 0.25 and
        // a shift of -0.25, so at full horizontal motion the weight is 0.25, nearer the left goal.
        // Without horizontal motion it returns to 0.5.
        const float w = std::max(left / (left + right), 0.0f);
        shift = w > 1.0f ? 0.5f : w - 0.5f;
    }
    memory.m_PivotWeight = shift * motion.m_HorizontalMotion + 0.5f;
    memory.m_Pivot = g0 + (g1 - g0) * memory.m_PivotWeight;
    delta.t = delta.t * human->m_Scale;
    workspace.m_AvatarX = ComposeXform(memory.m_AvatarX, delta);
}

// Works for avatars without a usable human too, whose motion is applied unscaled. It reads the
// velocities as ComputeAvatarX corrected them, so running it earlier would leave out the pivot
// correction.
void AdvanceAvatarX(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory)
{
    if (output.m_MotionOutput == nullptr)
        return;
    xform delta = DeltaXFromVelocity(*output.m_MotionOutput);
    if (const HumanConstant* human = GetUsableHuman(avatar))
        delta.t = delta.t * human->m_Scale;
    memory.m_AvatarX = ComposeXform(memory.m_AvatarX, delta);
}

void RetargetAvatarPose(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                        AvatarMemory& memory, AvatarWorkspace& workspace, bool secondPoseIsCopy)
{
    const HumanConstant* human = GetUsableHuman(avatar);
    if (human == nullptr || output.m_HumanPoseOutput == nullptr || workspace.m_BodySkeletonPoseWs == nullptr)
        return;
    const xform avatarX = memory.m_AvatarX;
    HumanPose extra;
    InitHumanPose(extra);
    HumanPose& pose = *output.m_HumanPoseOutput;
    const HumanPose* extraPose = nullptr;
    // The conversion below also receives pose as its result, so the graph's values are copied out
    // first: into the base pose when that is to be the same pose, otherwise into a local extra
    // pose passed beside the existing base.
    if (secondPoseIsCopy)
    {
        CopyHumanPose(*output.m_HumanPoseBaseOutput, pose, false);
    }
    else
    {
        CopyHumanPose(extra, pose, false);
        extraPose = &extra;
    }
    HumanPoseToSkeletonPose(*human, *output.m_HumanPoseBaseOutput, extraPose, avatarX, pose,
                            *workspace.m_BodySkeletonPoseWs, *workspace.m_BodySkeletonPoseWsA);
    // Must come before the feet steps, since StabilizeFootGoal raises the foot weights to 1 and
    // clearing later would turn feet IK off.
    ClearIKWeights(pose);
    if (input.m_FeetIK)
    {
        StabilizeFootGoal(1, avatar, input, memory, workspace, output);
        StabilizeFootGoal(0, avatar, input, memory, workspace, output);
    }
}

void StabilizeFootGoal(int side, const AvatarConstant& avatar, const AvatarInput& input, AvatarMemory& memory,
                       AvatarWorkspace& workspace, AvatarOutput& output)
{
    const HumanConstant* human = GetUsableHuman(avatar);
    if (human == nullptr || output.m_HumanPoseOutput == nullptr || output.m_MotionOutput == nullptr)
        return;
    const bool leftGoal = side == 1;
    HumanGoal& goal = output.m_HumanPoseOutput->m_GoalArray[leftGoal ? 0 : 1];
    xform& foot = leftGoal ? memory.m_LeftFootX : memory.m_RightFootX;
    const MotionOutput& motion = *output.m_MotionOutput;
    const float linearSpeed = leftGoal ? motion.m_LeftFootSpeedT : motion.m_RightFootSpeedT;
    const float angularSpeed = leftGoal ? motion.m_LeftFootSpeedQ : motion.m_RightFootSpeedQ;
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;

    // The body's movement is the gap between the predicted transform and the one in memory, so it
    // depends on whether AdvanceAvatarX has already moved the latter.
    const float4 bodyDisplacement = workspace.m_AvatarX.t - memory.m_AvatarX.t;
    const float4 bodyRotation = RotationVector(
        NormalizeQuaternion(QuaternionProduct(ConjugateQuaternion(memory.m_AvatarX.q), workspace.m_AvatarX.q)));
    const float dt = input.m_DeltaTime;
    // A paused or manual zero-length update has no speed to limit by: the feet stay as they are.
    if (input.m_StabilizeFeet && !memory.m_FirstEval && dt != 0.0f)
    {
        // Position and rotation gaps are taken in the held foot's own frame, because they are
        // shortened there and then applied on top of that foot.
        float4 C = RotateVector(ConjugateQuaternion(foot.q), goal.m_X.t - foot.t);
        const float G = HumanVectorLength(C);
        float4 J = NormalizeQuaternion(QuaternionProduct(ConjugateQuaternion(foot.q), goal.m_X.q));
        if (G > 0.0f)
            C = C * AllowedFootShare(HumanVectorLength(bodyDisplacement) / dt + linearSpeed, kMinFootSpeed,
                                     kFastFootSpeed, G / dt);
        float4 Lj = RotationVector(J);
        const float P = HumanVectorLength(Lj);
        if (P > 0.0f)
        {
            // Scaling the angle vector shortens the turn while keeping its proportions: a share of
            // 0.5 halves each component's angle.
            Lj = Lj * AllowedFootShare(HumanVectorLength(bodyRotation) / dt + angularSpeed, kMinFootAngularSpeed,
                                       kFastFootAngularSpeed, P / dt);
            J = RotationFromVector(Lj);
        }
        foot.t = foot.t + RotateVector(foot.q, foot.s * C);
        foot.q = NormalizeQuaternion(QuaternionProduct(foot.q, J));
        goal.m_X = foot;
    }
    const float sigma = leftGoal ? -1.0f : 1.0f;
    // Spreads the feet along the goal's own z axis, the left one toward negative z and the right
    // one toward positive z. Clearing y afterwards keeps a tilted foot from being raised or
    // lowered.
    float4 sideways = RotateVector(goal.m_X.q, float4{0.0f, 0.0f, sigma * human->m_Scale * human->m_FeetSpacing, 0.0f});
    sideways.y = 0.0f;
    goal.m_X.t = goal.m_X.t + sideways * memory.m_AvatarX.s;
}

void SolveAvatarIK(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output, AvatarMemory& memory,
                   AvatarWorkspace& workspace, bool hints)
{
    const HumanConstant* human = GetUsableHuman(avatar);
    if (human == nullptr || output.m_HumanPoseOutput == nullptr || workspace.m_BodySkeletonPoseWs == nullptr)
        return;
    HumanPose& pose = *output.m_HumanPoseOutput;
    SkeletonPose& local = *workspace.m_BodySkeletonPoseWs;
    SkeletonPose& global = *workspace.m_BodySkeletonPoseWsA;
    const bool needed = NeedsIK(pose);
    // The root must be in node 0 before the global pose is computed, as the other nodes build on
    // it.
    local.m_X[0] = pose.m_RootX;
    if (needed || hints)
    {
        SkeletonPoseComputeGlobal(*human->m_Skeleton, local, global);
        // Hints are taken from the pose before the solver runs, so they reflect the retargeted
        // limbs.
        if (hints)
            for (int g = 0; g < kGoalCount; ++g)
                pose.m_GoalArray[g].m_HintT = ComputeGoalHintPosition(*human, global, g);
        if (needed)
            SolveHumanIK(*human, pose, local, global, *workspace.m_BodySkeletonPoseWsB);
    }
    // Recorded even when no solving was needed, because the next StabilizeFootGoal measures its
    // gap from these transforms.
    memory.m_LeftFootX = pose.m_GoalArray[0].m_X;
    memory.m_RightFootX = pose.m_GoalArray[1].m_X;
    ClearIKWeights(pose);
}

void WriteAvatarSkeletonPose(const AvatarConstant& avatar, const AvatarInput&, AvatarOutput& output,
                             AvatarMemory& memory, AvatarWorkspace& workspace)
{
    const HumanConstant* human = GetUsableHuman(avatar);
    const int32_t e = HumanRootNode(avatar);
    // Both writers work on human node 1 and index the avatar pose with e, so a second node and a
    // valid e are required.
    if (human == nullptr || workspace.m_BodySkeletonPoseWs == nullptr || e < 0 || human->m_Skeleton->m_Count < 2 ||
        avatar.m_AvatarSkeletonPose.IsNull())
        return;
    SkeletonPose& pose1 = *workspace.m_BodySkeletonPoseWsA;
    // The twist is applied to a copy, which leaves the solved local pose in the workspace
    // unchanged.
    CopySkeletonPose(*workspace.m_BodySkeletonPoseWs, pose1);
    ApplyHumanTwist(*human, pose1, *workspace.m_BodySkeletonPoseWsB);
    if (output.m_SkeletonPoseOutput != nullptr)
        WriteTransformOutput(avatar, *human, memory, pose1, *output.m_SkeletonPoseOutput, e);
    else if (output.m_SkeletonMatrixPoseOutput != nullptr)
        WriteMatrixOutput(avatar, *human, memory, pose1, *output.m_SkeletonMatrixPoseOutput, e);
}
}
