/*
 * Runs a batch of animators through a prepare and a write pass that alternate between jobs and the
 * calling thread. Prepare evaluates the graphs in jobs, then fires events and state messages and
 * applies root motion. Write solves human poses, fills the hierarchy, repeats solve and write for
 * each IK layer and ends with float and object reference bindings. The stages pass data through
 * the Animator itself: m_Output holds evaluated values, m_EvalState the avatar's place,
 * m_HumanStages the work still due. Callbacks may unbind an animator, so later steps test it again
 * before they use it.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Bindings/AnimatedValueWriteBack.h"
#include "Runtime/Animation/Bindings/HierarchyBindings.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/AvatarEvaluation.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Core/HumanPoseOperations.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Core/ValueArrayBinding.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Math/RootMotionData.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Up to this many job records live on the stack (16 bytes each, with room to align).
constexpr size_t kStackJobRecords = 125;

// Restores the previous setting when the step ends, also when a handler throws.
class ImmediateDestroyForbidden
{
public:
    // Saving the old value lets scopes nest: a handler that calls Animator::Update opens an inner
    // one, and its end leaves the setting on for the outer.
    ImmediateDestroyForbidden() : m_Previous(IsImmediateDestroyDisallowed()) { SetDisallowImmediateDestroy(true); }
    ~ImmediateDestroyForbidden() { SetDisallowImmediateDestroy(m_Previous); }
    ImmediateDestroyForbidden(const ImmediateDestroyForbidden&) = delete;
    ImmediateDestroyForbidden& operator=(const ImmediateDestroyForbidden&) = delete;

private:
    bool m_Previous;
};

// Marks in the animator's flags that a step is running, for code reached from inside it. The bit
// is cleared at the end whatever it was before, so the event step tests its bit before taking it.
// The object holds a reference into the animator, which must outlive the step.
class PassFlag
{
public:
    PassFlag(uint32_t& flags, uint32_t bit) : m_Flags(flags), m_Bit(bit) { m_Flags |= m_Bit; }
    ~PassFlag() { m_Flags &= ~m_Bit; }
    PassFlag(const PassFlag&) = delete;
    PassFlag& operator=(const PassFlag&) = delete;

private:
    uint32_t& m_Flags;
    uint32_t m_Bit;
};

// The first record's graph speaks for the whole batch: at time 2.50 after 2.48 every animator on
// scaled time gets 0.02. An empty batch or a missing graph gives zero, which the write pass treats
// as a step without time.
float BatchDeltaTime(const dynamic_array<PlayableJobRecord>& records)
{
    if (records.empty() || records[0].graph == nullptr)
        return 0.0f;
    const DirectorFrameData& frame = records[0].graph->GetFrameData();
    return static_cast<float>(frame.time - frame.previousTime);
}

float UnscaledDeltaTime()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? static_cast<float>(time->GetRealDeltaTime()) : 0.0f;
}

Quaternionf NormalizedRotation(const halvorn::float4& q)
{
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Written as a negated comparison so that a NaN length ends here too, as zero length does,
    // instead of spreading through the division.
    if (!(length > 0.0f))
        return Quaternionf::Identity();
    return Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
}

Vector3f ToVector3(const halvorn::float4& v)
{
    return Vector3f(v.x, v.y, v.z);
}

Quaternionf ToQuaternion(const halvorn::float4& q)
{
    // Takes the components as they are; a caller that needs unit length normalises first.
    return Quaternionf(q.x, q.y, q.z, q.w);
}

halvorn::float4 Cross3(const halvorn::float4& a, const halvorn::float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float Dot3(const halvorn::float4& a, const halvorn::float4& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A node's global matrix as the local values of a child of the root node: the root's 3x3 part
// inverted through its determinant (the identity when nearly singular) takes the node's axes and
// its translation from the root's into the root's frame; the rotation comes from the orthonormalised
// axes, identity axes when too short.
halvorn::xform ExposedLocalXform(const halvorn::float4x4& root, const halvorn::float4x4& node)
{
    // The cross products of the columns are the rows of the inverse times the determinant. For a
    // root scaled by 2, rows[0] is (4, 0, 0) and the determinant 8, so the vector (2, 0, 0)
    // becomes 8 / 8 = 1 along x.
    const halvorn::float4 rows[3] = {Cross3(root.m_Col[1], root.m_Col[2]), Cross3(root.m_Col[2], root.m_Col[0]),
                                     Cross3(root.m_Col[0], root.m_Col[1])};
    const float det = Dot3(root.m_Col[0], rows[0]);
    // The negation makes a NaN determinant count as singular. The limit applies to the volume, not
    // to one axis: a uniform scale of 0.005 gives 1.25e-7 and is already below it.
    const bool singular = !(std::fabs(det) >= 1e-6f);
    auto inRoot = [&](const halvorn::float4& v) -> halvorn::float4 {
        if (singular)
            return {v.x, v.y, v.z, 0.0f};
        return {Dot3(rows[0], v) / det, Dot3(rows[1], v) / det, Dot3(rows[2], v) / det, 0.0f};
    };
    halvorn::float4x4 relative;
    for (int column = 0; column < 3; ++column)
        relative.m_Col[column] = inRoot(node.m_Col[column]);
    // Subtracting the root's translation first leaves a plain direction, which the 3x3 inverse can
    // take like an axis.
    relative.m_Col[3] = inRoot(node.m_Col[3] - root.m_Col[3]);
    // inRoot clears w, but the translation column of an affine matrix needs 1 there.
    relative.m_Col[3].w = 1.0f;
    return halvorn::MatrixToXform(relative);
}

// Compares exactly, without a tolerance, so even a tiny velocity counts as motion.
bool IsZero(const Vector3f& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}
}

// The per-animator steps of a batch, in the order the passes run them.
struct AnimatorPasses
{
    // The job records of one batch: on the stack for small batches.
    class JobRecords
    {
    public:
        explicit JobRecords(size_t count) : m_Heap(MemoryLabel::TempAlloc)
        {
            // The memory may stay uninitialised because RunJobs fills the records it uses before
            // any of them is read. A batch of 125 still fits the stack array, one of 126 goes to
            // the heap.
            if (count > kStackJobRecords)
                m_Heap.resize_uninitialized(count);
            m_Records = count > kStackJobRecords ? m_Heap.data() : m_Stack;
        }
        JobDescription* Get() const { return m_Records; }
        bool OnStack() const { return m_Records == m_Stack; }

    private:
        JobDescription m_Stack[kStackJobRecords];
        dynamic_array<JobDescription> m_Heap;
        // May point into this very object, so a JobRecords is handed on by reference; a copy would
        // keep pointing at the first one's stack array.
        JobDescription* m_Records;
    };

    static float DeltaTimeOf(const Animator& animator, float batchDelta, float unscaledDelta)
    {
        // An animator on unscaled time gets the time manager's real delta, also under a forced
        // Animator::Update that was given a delta of its own.
        return animator.m_UpdateMode == kAnimatorUpdateUnscaledTime ? unscaledDelta : batchDelta;
    }

    // The test that jobs rely on: RunJobs applies it before it makes a record, so a job may use
    // m_Output and the playable without checking them. Steps that follow a callback repeat it.
    static bool Evaluates(const Animator& animator)
    {
        return animator.IsInitialized() && animator.m_Output != nullptr && EvaluatedPlayable(animator) != nullptr;
    }

    static AnimationPlayable* EvaluatedPlayable(const Animator& animator)
    {
        // The animator's own controller wins over the bound playable. Without one the result is
        // null when nothing is bound or when the bound playable is not an AnimationPlayable.
        if (animator.m_ControllerPlayable != nullptr)
            return animator.m_ControllerPlayable;
        return dynamic_cast<AnimationPlayable*>(animator.m_BoundPlayable);
    }

    // On a worker: the graph's values of this frame, and the events its clips passed over.
    static void EvaluationJob(void* userData)
    {
        Animator& animator = *static_cast<Animator*>(userData);
        // ComputeRootMotion can return without writing anything. The reset keeps last frame's
        // motion from being applied a second time in that case.
        animator.m_RootMotion = AnimatorRootMotion{};
        animator.m_RootMotion.deltaRotation = animator.m_RootMotion.bodyRotation = Quaternionf::Identity();
        AnimationPlayable& playable = *EvaluatedPlayable(animator);
        AnimationEvaluationInput input;
        input.avatarInput = &animator.m_AvatarInput;
        AnimationPlayable::BeginEvaluation(animator.m_BindingInfo, input, *animator.m_Output);
        playable.Evaluate(animator.m_BindingInfo, input, *animator.m_Output);
        AnimationPlayable::EndEvaluation(animator.m_BindingInfo, animator.m_AvatarInput, *animator.m_Output);
        // Reads the motion and human pose in m_Output, so it has to follow the end of the
        // evaluation.
        ComputeRootMotion(animator);
        // The bit is set when an event handler updates the animator again. FireAnimationEvents
        // would refuse to fire in that nested update, so nothing is collected that would then be
        // left over.
        if ((animator.m_PassFlags & kAnimatorPassEvents) == 0)
        {
            if (AnimationPlayable* bound = dynamic_cast<AnimationPlayable*>(animator.m_BoundPlayable))
                bound->CollectAnimationEvents(animator.m_AnimationEvents, 1.0f);
        }
    }

    // On a worker, after the graph evaluated: the frame's root motion in world space from the motion
    // the graph produced (scaled by the animator root's scale, and a human's by its scale, and
    // turned by the root's rotation); the avatar's body moved on by it; a human's body in the world.
    static void ComputeRootMotion(Animator& animator)
    {
        const halvorn::AvatarConstant* avatar = animator.m_AvatarConstant;
        halvorn::AnimationNodeOutput& output = *animator.m_Output;
        halvorn::MotionOutput* motion = output.m_MotionOutput;
        // The cleared root motion set by EvaluationJob then stands as the frame's result.
        if (avatar == nullptr || motion == nullptr)
            return;
        const halvorn::HumanConstant* human = halvorn::GetUsableHuman(*avatar);
        // All three are needed: an avatar with a usable human, bindings made for one, and a pose
        // from the graph. Otherwise the motion is treated as generic, with a human scale of 1.
        const bool humanPose = human != nullptr && animator.m_BindingInfo.humanoid && output.m_HumanPose != nullptr;
        if (!humanPose && !animator.m_BindingInfo.rootMotion)
            return;
        halvorn::AvatarOutput view{};
        view.m_MotionOutput = motion;
        float humanScale = 1.0f;
        if (humanPose)
        {
            humanScale = human->m_Scale;
            // Scales the graph's own output in place, so the body computed below and the copy made
            // by HumanEvaluationJob both see the scaled height. It must therefore run once per
            // evaluation: a height of 1.0 at scale 0.9 becomes 0.9, and a second run would make it
            // 0.81.
            output.m_HumanPose->m_RootX.t = output.m_HumanPose->m_RootX.t * humanScale;
            view.m_HumanPoseOutput = output.m_HumanPose;
            if (animator.m_Workspace != nullptr)
                halvorn::ComputeAvatarX(*avatar, animator.m_AvatarInput, animator.m_EvalState, *animator.m_Workspace,
                                        view);
        }
        const halvorn::xform& avatarX = animator.m_EvalState.m_AvatarX;
        // Rotation and scale are copied before AdvanceAvatarX moves the state that avatarX refers
        // to, so the delta is turned by the orientation at the start of the step.
        const halvorn::float4 rotation = halvorn::NormalizeQuaternion(avatarX.q);
        const halvorn::float4 scale = halvorn::float4{avatarX.s.x, avatarX.s.y, avatarX.s.z, 0.0f} * humanScale;
        const halvorn::xform delta = halvorn::DeltaXFromVelocity(*motion);
        AnimatorRootMotion& result = animator.m_RootMotion;
        // The scale is applied in the avatar's own axes, before the turn. A local step of 0.1 with
        // a root scale of 2 and a human scale of 0.5 stays 0.1.
        result.deltaPosition = ToVector3(halvorn::RotateVector(rotation, delta.t * scale));
        result.deltaRotation = ToQuaternion(halvorn::NormalizeQuaternion(delta.q));
        result.velocity = ToVector3(halvorn::RotateVector(rotation, motion->m_Velocity * scale));
        // A turning rate does not depend on size, so no scale goes in here.
        result.angularVelocity = ToVector3(halvorn::RotateVector(rotation, motion->m_AngularVelocity));
        halvorn::AdvanceAvatarX(*avatar, animator.m_AvatarInput, view, animator.m_EvalState);
        if (humanPose)
        {
            // Composed after the advance, so the body's place includes this frame's step. Without
            // a human pose bodyPosition and bodyRotation keep their reset values.
            const halvorn::xform body =
                halvorn::ComposeXform(animator.m_EvalState.m_AvatarX, output.m_HumanPose->m_RootX);
            result.bodyPosition = ToVector3(body.t);
            result.bodyRotation = ToQuaternion(halvorn::NormalizeQuaternion(body.q));
        }
    }

    static bool IsHuman(const Animator& animator)
    {
        return animator.m_AvatarConstant != nullptr && halvorn::GetUsableHuman(*animator.m_AvatarConstant) != nullptr;
    }

    // Whether the human pose comes from one layer, so that the retargeting's base pose is a copy of
    // the pose: always without a second pose, else when the own controller has exactly one layer.
    static bool SingleLayer(const Animator& animator)
    {
        if (animator.m_Output->m_HumanPoseBase == nullptr || animator.m_ControllerPlayable == nullptr)
            return true;
        return animator.m_ControllerPlayable->GetLayerCount() == 1;
    }

    // On a worker, in the write pass: the graph's human pose and motion handed to the avatar.
    static void HumanEvaluationJob(void* userData)
    {
        Animator& animator = *static_cast<Animator*>(userData);
        halvorn::AvatarOutput& avatarOutput = *animator.m_AvatarOutput;
        const halvorn::AnimationNodeOutput& graph = *animator.m_Output;
        // Leaves the avatar's poses untouched when either target or the source is missing.
        if (avatarOutput.m_HumanPoseOutput == nullptr || avatarOutput.m_HumanPoseBaseOutput == nullptr ||
            graph.m_HumanPose == nullptr)
            return;
        const bool singleLayer = SingleLayer(animator);
        // Kept for SolveJob, which passes it to the retargeting.
        animator.m_HumanStages.singleLayer = singleLayer;
        halvorn::CopyHumanPose(*avatarOutput.m_HumanPoseOutput, *graph.m_HumanPose, false);
        // SingleLayer answers true whenever the second pose is missing, so m_HumanPoseBase is read
        // here only when there is one.
        const halvorn::HumanPose& base = singleLayer ? *graph.m_HumanPose : *graph.m_HumanPoseBase;
        halvorn::CopyHumanPose(*avatarOutput.m_HumanPoseBaseOutput, base, false);
        if (avatarOutput.m_MotionOutput != nullptr && graph.m_MotionOutput != nullptr)
            *avatarOutput.m_MotionOutput = *graph.m_MotionOutput;
    }

    // On a worker: the first solve of the frame turns the human pose into the skeleton's pose; every
    // solve runs the IK on it.
    static void SolveJob(void* userData)
    {
        Animator& animator = *static_cast<Animator*>(userData);
        Animator::HumanStages& stages = animator.m_HumanStages;
        // IKLayers hands the whole human list to this job for each layer; the flag picks out the
        // animators that took part.
        if (!stages.solvePending || animator.m_Workspace == nullptr || !IsHuman(animator))
            return;
        stages.solvePending = false;
        const halvorn::AvatarConstant& avatar = *animator.m_AvatarConstant;
        halvorn::AvatarOutput& avatarOutput = *animator.m_AvatarOutput;
        halvorn::AvatarWorkspace& workspace = *animator.m_Workspace;
        // IKLayers clears firstPass, so later solves of the frame build on the skeleton pose that
        // is already there instead of starting over from the human pose.
        if (stages.firstPass)
            halvorn::RetargetAvatarPose(avatar, animator.m_AvatarInput, avatarOutput, animator.m_EvalState, workspace,
                                        stages.singleLayer);
        halvorn::SolveAvatarIK(avatar, animator.m_AvatarInput, avatarOutput, animator.m_EvalState, workspace,
                               workspace.m_IKHints);
    }

    // The local pose of an optimised hierarchy: each node the evaluated position, rotation and scale
    // its bindings point to, else its default; a human's nodes as its skeleton write left them (the
    // pose then holds the other nodes only), the root at the avatar's body otherwise.
    static void BuildOptimizedLocalPose(const Animator& animator, halvorn::SkeletonPose& local, bool human)
    {
        const halvorn::AvatarConstant& avatar = *animator.m_AvatarConstant;
        // Starting from the default pose gives every channel without a binding a valid value.
        halvorn::CopySkeletonPose(*avatar.m_AvatarSkeletonPose, local);
        const HierarchyValueLayout& layout = *animator.m_ControllerBindings->m_ValueLayout;
        const halvorn::ValueArray& values = *animator.m_Output->m_Values;
        // Clamped to both sides, since layout and skeleton bring their own counts: 40 node values
        // on a skeleton of 32 nodes fill 32. A layout without a table counts as empty.
        const uint32_t nodes = std::min(layout.m_NodeValues != nullptr ? layout.m_NodeCount : 0u, local.m_Count);
        for (uint32_t i = 0; i < nodes; ++i)
        {
            const halvorn::SkeletonValueBinding& binding = layout.m_NodeValues[i];
            halvorn::xform& x = local.m_X[i];
            // The position, rotation and scale of a node are bound separately, so each is tested
            // alone, against the unbound mark and against the length of its own array.
            if (binding.m_PositionIndex != halvorn::kUnboundValueIndex &&
                binding.m_PositionIndex < values.m_PositionCount)
                x.t = values.m_PositionValues[binding.m_PositionIndex];
            if (binding.m_QuaternionIndex != halvorn::kUnboundValueIndex &&
                binding.m_QuaternionIndex < values.m_QuaternionCount)
                x.q = values.m_QuaternionValues[binding.m_QuaternionIndex];
            if (binding.m_ScaleIndex != halvorn::kUnboundValueIndex && binding.m_ScaleIndex < values.m_ScaleCount)
                x.s = values.m_ScaleValues[binding.m_ScaleIndex];
        }
        // The root's place comes from the root motion state rather than from a curve. For a human
        // the caller does not take node 0 from this pose.
        if (!human)
            local.m_X[0] = animator.m_EvalState.m_AvatarX;
    }

    // On a worker, for an animator whose hierarchy was optimised away: the skeleton's global pose
    // into the avatar output's matrices, the exposed transforms placed from it, and the pose marked
    // ready for skinning.
    static void WriteOptimizedSkeleton(Animator& animator)
    {
        const halvorn::AvatarConstant& avatar = *animator.m_AvatarConstant;
        halvorn::AvatarOutput& avatarOutput = *animator.m_AvatarOutput;
        halvorn::SkeletonMatrixPose* matrices = avatarOutput.m_SkeletonMatrixPoseOutput;
        const halvorn::Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
        // The loops below index all three poses by the skeleton's count, so the counts have to
        // agree. On a mismatch m_SkeletonPoseOutputReady stays false, as Prepare left it.
        if (matrices == nullptr || skeleton == nullptr || avatar.m_AvatarSkeletonPose.IsNull() ||
            skeleton->m_Count == 0 || matrices->m_Count != skeleton->m_Count ||
            avatar.m_AvatarSkeletonPose->m_Count != skeleton->m_Count)
            return;
        // The allocator and the scratch poses belong to this one job, so animators running in
        // parallel share none of them.
        halvorn::memory::HalvornAllocator temporary(MemoryLabel::TempJobAlloc);
        halvorn::SkeletonPose* local = halvorn::CreateSkeletonPose(*skeleton, temporary);
        halvorn::SkeletonPose* global = halvorn::CreateSkeletonPose(*skeleton, temporary);
        halvorn::SkeletonMatrixPose* globalMatrices = halvorn::CreateSkeletonMatrixPose(*skeleton, temporary);
        if (local != nullptr && global != nullptr && globalMatrices != nullptr)
        {
            // The human path needs the workspace; without it even a human avatar is posed from the
            // bound values alone.
            const bool human = IsHuman(animator) && animator.m_Workspace != nullptr;
            BuildOptimizedLocalPose(animator, *local, human);
            if (human)
            {
                // The human's nodes as the skeleton write leaves them, the others from the values.
                halvorn::WriteAvatarSkeletonPose(avatar, animator.m_AvatarInput, avatarOutput, animator.m_EvalState,
                                                 *animator.m_Workspace);
                // An entry of zero or more marks a node that the human skeleton drives. With no
                // table no node counts as human, and all but the root come from the values.
                const int32_t* reverse = avatar.m_HumanSkeletonReverseIndexArray.Get();
                for (uint32_t i = 0; i < skeleton->m_Count; ++i)
                {
                    const bool humanNode =
                        reverse != nullptr && i < avatar.m_HumanSkeletonReverseIndexCount && reverse[i] >= 0;
                    // Node 0 is left out so that the root keeps what the skeleton write put there.
                    if (!humanNode && i != 0)
                        matrices->m_X[i] = halvorn::XformToMatrix(local->m_X[i]);
                }
                // Children need their parents' results, so the globals go into a second buffer
                // while the local matrices are still being read.
                halvorn::SkeletonMatrixPoseComputeGlobal(*skeleton, *matrices, *globalMatrices);
            }
            else
            {
                halvorn::SkeletonPoseComputeGlobal(*skeleton, *local, *global);
                halvorn::SkeletonPoseToMatrices(*global, *globalMatrices);
            }
            // From here on the output holds global matrices, which WriteExposedTransforms expects.
            for (uint32_t i = 0; i < skeleton->m_Count; ++i)
                matrices->m_X[i] = globalMatrices->m_X[i];
            WriteExposedTransforms(animator, *matrices);
            // Set after the matrices are complete, and not at all when a scratch pose could not be
            // made.
            animator.m_EvalState.m_SkeletonPoseOutputReady = true;
        }
        // Reached as well when one of the creations failed, so each of these calls may get a null
        // pose.
        halvorn::DestroySkeletonMatrixPose(globalMatrices, temporary);
        halvorn::DestroySkeletonPose(global, temporary);
        halvorn::DestroySkeletonPose(local, temporary);
    }

    static void WriteExposedTransforms(const Animator& animator, const halvorn::SkeletonMatrixPose& pose)
    {
        const SkeletonTransformBindings* exposed = animator.m_AvatarBindings;
        if (exposed == nullptr)
            return;
        const HierarchyBindings& bindings = *animator.m_ControllerBindings;
        for (uint64_t i = 0; i < exposed->m_ExposedCount; ++i)
        {
            const ExposedTransform& entry = exposed->m_ExposedTransforms[i];
            // Skips entries whose transform is gone or whose node lies outside the pose; the
            // others are still placed.
            if (entry.transform == nullptr || entry.nodeIndex < 0 || uint32_t(entry.nodeIndex) >= pose.m_Count)
                continue;
            // Exposed transforms are placed relative to node 0 whatever their depth in the
            // skeleton, since the nodes between them have no transforms here.
            const halvorn::xform x = ExposedLocalXform(pose.m_X[0], pose.m_X[entry.nodeIndex]);
            entry.transform->SetLocalPosition(Vector3f(x.t.x, x.t.y, x.t.z));
            entry.transform->SetLocalRotation(ToQuaternion(x.q));
            // Scale is written for flagged entries alone, so the others keep the scale set on
            // their transform. The flags have a count of their own, hence the extra bound.
            if (i < bindings.m_ExposedCount && bindings.m_ExposedScaleFlags != nullptr &&
                bindings.m_ExposedScaleFlags[i])
                entry.transform->SetLocalScale(Vector3f(x.s.x, x.s.y, x.s.z));
        }
    }

    // On a worker: the evaluated values into the animator's hierarchy, once per pending write: a
    // human's skeleton pose first, then the bound transforms (the root's own channels go with the
    // root motion step). An optimised hierarchy gets its skeleton pose and exposed transforms.
    static void WriteJob(void* userData)
    {
        Animator& animator = *static_cast<Animator*>(userData);
        if (!animator.m_HumanStages.writePending)
            return;
        // Makes the write happen once until IKLayers asks for another.
        animator.m_HumanStages.writePending = false;
        if (!animator.m_HasTransformHierarchy)
        {
            WriteOptimizedSkeleton(animator);
            return;
        }
        halvorn::AvatarOutput& avatarOutput = *animator.m_AvatarOutput;
        if (IsHuman(animator) && animator.m_Workspace != nullptr && avatarOutput.m_SkeletonPoseOutput != nullptr)
        {
            halvorn::WriteAvatarSkeletonPose(*animator.m_AvatarConstant, animator.m_AvatarInput, avatarOutput,
                                             animator.m_EvalState, *animator.m_Workspace);
            if (animator.m_AvatarBindings != nullptr)
                WriteSkeletonPose(*animator.m_AvatarBindings, *avatarOutput.m_SkeletonPoseOutput, 1);
        }
        // Comes after the human skeleton, so a bound value wins where both reach the same
        // transform.
        WriteTransformBindings(*animator.m_ControllerBindings, *animator.m_Output->m_Values, animator.m_AvatarRoot);
    }

    // Main thread, before the jobs: memory for playables the state machines made since the last
    // frame, and what each node's result lands in.
    static void PrepareEvaluation(Animator& animator)
    {
        // The same test as in RunJobs, so the animators prepared here are the ones evaluated.
        if (!Evaluates(animator))
            return;
        AnimationPlayable& playable = *EvaluatedPlayable(animator);
        AnimationPlayable::AllocateMemoryRecursive(&playable, animator.m_BindingInfo);
        // The root has no output of a layer to hand down: only a controller gives its layers theirs.
        playable.BeforeEvaluate(animator.m_BindingInfo, nullptr);
    }

    // Forced updates prepare the controller themselves: the director does not prepare this graph.
    static void UpdateControllerDirectly(Animator& animator, const PlayableJobRecord& record)
    {
        if (animator.m_ControllerPlayable == nullptr || record.graph == nullptr)
            return;
        // Uses the frame data of the record's graph, so the controller advances by the same step
        // as the batch.
        animator.m_ControllerPlayable->PrepareFrame(record.graph->GetFrameData());
    }

    // Runs one job per animator that can evaluate and returns when all are done. The wait lets the
    // next call reuse the same records and lets the calling thread touch the animators again.
    // There is room for every record because the lists hold at most one animator per entry of the
    // batch.
    static void RunJobs(JobFunc* job, dynamic_array<Animator*>& animators, JobRecords& records)
    {
        int count = 0;
        for (Animator* animator : animators)
        {
            if (Evaluates(*animator))
                records.Get()[count++] = JobDescription{job, animator};
        }
        // Without a job queue (a tool, a test) the jobs run here, one after the other; so does a lone
        // job, which this thread waits for at once: on a worker it would cost a wake-up and a sleep.
        if (!JobQueueExists() || count == 1)
        {
            for (int i = 0; i < count; ++i)
                records.Get()[i].function(records.Get()[i].userData);
            return;
        }
        JobFence fence;
        ScheduleDifferentJobsConcurrent(fence, records.Get(), count);
        SyncFence(fence);
    }

    static void Prepare(dynamic_array<PlayableJobRecord>& records, bool force, float batchDelta, float unscaledDelta,
                        JobRecords& jobs)
    {
        dynamic_array<Animator*> selected(MemoryLabel::TempAlloc);
        dynamic_array<const PlayableJobRecord*> selectedRecords(MemoryLabel::TempAlloc);
        for (size_t i = 0; i < records.size(); ++i)
        {
            if (records[i].root == nullptr)
                continue;
            Animator& animator = *static_cast<Animator*>(records[i].player);
            // Binding comes before the tests below, so a disabled animator also learns of its new
            // playable.
            animator.BindPlayable(records[i].root);
            // The order matters: a disabled animator that is not forced is passed over before
            // EnsureInitialized could set it up.
            if (!(animator.GetEnabled() || force) || !animator.EnsureInitialized())
                continue;
            // An animator that was never shown is evaluated once even when out of sight: with
            // m_FirstEval true and m_Visible 0 it still goes in, and is culled after the first
            // write has cleared the mark.
            const bool culledCompletely = animator.m_CullingMode == kCullCompletely &&
                                          !animator.m_EvalState.m_FirstEval && animator.m_Visible == 0;
            if (!culledCompletely)
            {
                selected.push_back(&animator);
                // Both arrays grow together, so index i names the same animator and record below.
                selectedRecords.push_back(&records[i]);
            }
        }
        for (size_t i = 0; i < selected.size(); ++i)
        {
            Animator* animator = selected[i];
            animator->m_AvatarInput.m_DeltaTime = DeltaTimeOf(*animator, batchDelta, unscaledDelta);
            animator->m_AvatarInput.m_NoVelocityFromDeltas = animator->m_LinearVelocityBlending;
            // Waits for earlier work on this animator before its playables and pose flag are
            // changed.
            SyncFence(animator->m_JobFence);
            animator->m_EvalState.m_SkeletonPoseOutputReady = false;
            // The controller advances first, so that PrepareEvaluation can give memory to
            // playables its state machines made in this step.
            if (force)
                UpdateControllerDirectly(*animator, *selectedRecords[i]);
            PrepareEvaluation(*animator);
        }
        RunJobs(&EvaluationJob, selected, jobs);
        {
            // Covers the events and the state messages, and closes before the root motion loop,
            // which opens its own scope for the state machines.
            ImmediateDestroyForbidden forbidden;
            for (Animator* animator : selected)
            {
                if (animator->IsInitialized())
                    FireAnimationEvents(*animator);
                // Tested again because an event handler may have unbound the animator a moment
                // ago.
                if (animator->IsInitialized())
                    animator->SendStateMachineMessages(kOnStateEnter | kOnStateExit | kOnStateUpdate);
            }
        }
        // A loop of its own, so the whole batch has had its events and state messages before any
        // root moves.
        for (Animator* animator : selected)
        {
            if (!animator->IsInitialized())
                continue;
            RootMotionStep(*animator);
            // The first-update marks go last, after every callback this pass makes for the
            // animator.
            for (AnimatorControllerPlayable* playable : animator->m_ControllerPlayables)
                playable->ClearFirstUpdate();
        }
    }

    static void Write(dynamic_array<PlayableJobRecord>& records, bool force, float batchDelta, JobRecords& jobs)
    {
        dynamic_array<Animator*> written(MemoryLabel::TempAlloc);
        dynamic_array<Animator*> human(MemoryLabel::TempAlloc);
        uint32_t layerCount = 0;
        for (size_t i = 0; i < records.size(); ++i)
        {
            if (records[i].root == nullptr)
                continue;
            Animator& animator = *static_cast<Animator*>(records[i].player);
            // Evaluation also runs out of sight, but writing needs a visible animator. One that is
            // skipped here keeps its m_FirstEval mark.
            if (!(animator.GetEnabled() || force) || !animator.EnsureInitialized() || animator.m_Visible != 1)
                continue;
            written.push_back(&animator);
            for (AnimatorControllerPlayable* playable : animator.GetControllerPlayables())
                layerCount = std::max(layerCount, static_cast<uint32_t>(std::max(playable->GetLayerCount(), 0)));
            Animator::HumanStages& stages = animator.m_HumanStages;
            stages.writePending = true;
            if (IsHuman(animator))
            {
                human.push_back(&animator);
                // Arms the first solve of the frame, the one that also retargets.
                stages.firstPass = stages.solvePending = true;
            }
        }
        RunJobs(&HumanEvaluationJob, human, jobs);
        RunJobs(&SolveJob, human, jobs);
        // Human poses reach the hierarchy before the IK callbacks, so handlers find this frame's
        // pose in the transforms.
        RunJobs(&WriteJob, human, jobs);
        IKLayers(human, layerCount, jobs);
        // Human animators that were written above have no write pending any more, so this run does
        // the work for the others.
        RunJobs(&WriteJob, written, jobs);
        ImmediateDestroyForbidden forbidden;
        for (Animator* animator : written)
        {
            const Kestrum::GameObject* gameObject = animator->GetGameObjectPtr();
            // The IK callbacks may have deactivated the object or unbound the animator since the
            // list was made.
            if (gameObject == nullptr || !gameObject->IsActive() || !Evaluates(*animator))
                continue;
            WriteFloatBindings(*animator->m_ControllerBindings, *animator->m_Output->m_Values);
            // Asked again after the float write, because bindings and values are about to be
            // dereferenced once more.
            if (!Evaluates(*animator))
                continue;
            WriteObjectReferenceBindings(*animator->m_ControllerBindings, *animator->m_Output->m_Values);
            // The transforms were filled in by jobs; the change is announced here, back on the
            // calling thread and after the last write of the frame.
            if (animator->m_AvatarRoot != nullptr)
                DispatchTransformChanges(*animator->m_AvatarRoot);
            // A step of zero time shows the same pose again: the next write still counts as the first.
            if (batchDelta != 0.0f)
                animator->m_EvalState.m_FirstEval = false;
        }
    }

    // Whether a controller of the animator asks for the IK pass on the layer.
    static bool NeedsIK(Animator& animator, uint32_t layer)
    {
        // A callback on an earlier layer may have torn the animator down.
        if (!animator.IsInitialized())
            return false;
        for (AnimatorControllerPlayable* playable : animator.GetControllerPlayables())
        {
            RuntimeAnimatorController* controller = playable->GetController();
            const halvorn::ControllerConstant* constant =
                controller != nullptr ? controller->GetControllerConstant() : nullptr;
            // The count is compared before the array is read, since the round number can exceed a
            // controller's own layers: in round 2 a controller with one layer is simply passed
            // over.
            if (constant != nullptr && constant->m_LayerCount > layer && constant->m_LayerArray[layer]->m_IKPass)
                return true;
        }
        return false;
    }

    // The IK callbacks of every human animator, layer by layer, for the layers whose IK pass is on;
    // after each layer the animators that took part solve and write again.
    static void IKLayers(dynamic_array<Animator*>& human, uint32_t layerCount, JobRecords& jobs)
    {
        for (uint32_t layer = 0; layer < layerCount; ++layer)
        {
            for (Animator* animator : human)
            {
                // Decided before the callbacks run, so the solve follows even if a handler changes
                // the controller's layers.
                const bool needed = NeedsIK(*animator, layer);
                if (needed)
                    IKStep(*animator, static_cast<int32_t>(layer));
                Animator::HumanStages& stages = animator->m_HumanStages;
                // Cleared also for animators that sit this layer out; otherwise a later layer
                // would retarget again and lose the solved pose.
                stages.firstPass = false;
                // Arms exactly the two job runs below. Animators without the IK pass keep their
                // pose as it is.
                stages.solvePending = stages.writePending = needed;
            }
            // Waits until all callbacks of the layer are through, so each layer's handlers see the
            // result of the layer before.
            RunJobs(&SolveJob, human, jobs);
            RunJobs(&WriteJob, human, jobs);
        }
    }

    static void IKStep(Animator& animator, int32_t layer)
    {
        // Set for both kinds of handlers, the game object's and the state machines'.
        PassFlag step(animator.m_PassFlags, kAnimatorPassIK);
        Kestrum::GameObject* gameObject = animator.GetGameObjectPtr();
        if (gameObject != nullptr && gameObject->WillHandleMessage(kOnAnimatorIK))
        {
            MessageData message;
            message.parameterType = kOnAnimatorIK.parameterType;
            // Handlers receive the index of the layer whose IK pass is running.
            message.value.integerValue = layer;
            gameObject->SendMessage(kOnAnimatorIK, message);
        }
        // Opened after the game object's message, so it covers the state machine behaviours and
        // not that message.
        ImmediateDestroyForbidden forbidden;
        if (animator.IsInitialized())
            animator.SendStateMachineMessages(kOnStateIK);
    }

    // Fires the events the evaluation collected. Handlers may rebind or update the animator, so the
    // loop works on the events moved out of it.
    static void FireAnimationEvents(Animator& animator)
    {
        // With the bit set a handler has updated the animator from within an event; returning here
        // stops events from firing recursively.
        if (animator.m_BoundPlayable == nullptr || (animator.m_PassFlags & kAnimatorPassEvents) != 0)
            return;
        PassFlag firing(animator.m_PassFlags, kAnimatorPassEvents);
        const dynamic_array<AnimationEventRange> events(std::move(animator.m_AnimationEvents));
        for (const AnimationEventRange& range : events)
        {
            // A handler may have unbound the animator; the events that remain are dropped with it.
            if (!animator.IsInitialized())
                break;
            // A handler may have destroyed the clip.
            auto* clip = dynamic_cast<AnimationClip*>(InstanceIDToObject(range.clipInstanceID));
            if (clip == nullptr)
                continue;
            AnimatorClipInfo clipInfo{range.clipInstanceID, range.weight};
            // The sign gives the playing direction: -0.5 means backwards. signbit also reports
            // -0.0 as backwards, which a comparison with zero would miss. The two pointers refer
            // to the range and a local, so they hold for the length of this call.
            clip->SendEventsInRange(animator, &range.stateInfo, &clipInfo, std::signbit(range.effectiveSpeed),
                                    range.previousTime, range.currentTime);
        }
    }

    static void RootMotionStep(Animator& animator)
    {
        PassFlag step(animator.m_PassFlags, kAnimatorPassRootMotion);
        Kestrum::GameObject* gameObject = animator.GetGameObjectPtr();
        // Once a script or a state behaviour handles the move, it owns the root: both the built-in
        // motion and the write of the root's own channels are left out.
        bool handled = false;
        if (gameObject->WillHandleMessage(kOnAnimatorMove))
        {
            gameObject->SendMessage(kOnAnimatorMove);
            handled = true;
        }
        {
            ImmediateDestroyForbidden forbidden;
            // The call stands on the left so that it runs even when the game object has handled
            // the move; swapped, the short circuit would skip the state machines.
            handled = animator.SendStateMachineMessages(kOnStateMove) || handled;
        }
        if (!handled)
        {
            if (animator.m_ApplyRootMotion)
                ApplyBuiltinRootMotion(animator, *gameObject);
            // Checked afresh because the built-in step sends a message of its own. The root's
            // channels are written with or without root motion, and the flag tells the write which
            // case it is.
            if (Evaluates(animator) && animator.m_AvatarRoot != nullptr)
                WriteRootTransform(*animator.m_ControllerBindings, *animator.m_Output->m_Values, *animator.m_AvatarRoot,
                                   animator.m_ApplyRootMotion);
        }
        // Reads back where the root really ended up, after handlers, physics or the write had
        // their say. The next step's motion is turned and advanced from there, not from the
        // predicted place. The scale in m_AvatarX is not touched here.
        if (Transform* transform = gameObject->GetTransform())
        {
            Vector3f position;
            Quaternionf rotation;
            transform->GetPositionAndRotation(position, rotation);
            animator.m_EvalState.m_AvatarX.t = {position.x, position.y, position.z, 0.0f};
            animator.m_EvalState.m_AvatarX.q = {rotation.x, rotation.y, rotation.z, rotation.w};
        }
    }

    static void ApplyBuiltinRootMotion(Animator& animator, Kestrum::GameObject& gameObject)
    {
        // Lives on this stack frame and goes out by pointer, so a receiver may use it during the
        // message but not keep it.
        RootMotionData data{};
        data.deltaPosition = animator.m_RootMotion.deltaPosition;
        // m_AvatarX has already been advanced by the evaluation, so this is the rotation to reach,
        // not a difference.
        data.targetRotation =
            animator.IsInitialized() ? NormalizedRotation(animator.m_EvalState.m_AvatarX.q) : Quaternionf::Identity();
        const halvorn::MotionOutput* evaluated =
            animator.m_Output != nullptr ? animator.m_Output->m_MotionOutput : nullptr;
        // Without an evaluated motion the gravity weight is zero.
        data.gravityWeight = evaluated != nullptr ? evaluated->m_GravityWeight : 0.0f;
        data.didApply = false;
        MessageData message;
        message.parameterType = kOnAnimatorMoveBuiltin.parameterType;
        message.value.pointerValue = &data;
        gameObject.SendMessage(kOnAnimatorMoveBuiltin, message);
        // A receiver that moved the object itself says so here, and the transform must not be
        // moved a second time.
        if (data.didApply)
            return;
        // Bindings that animate the root hold still when the evaluation found no motion; without
        // controller bindings nothing animates the root.
        const AnimatorRootMotion& motion = animator.m_RootMotion;
        if (animator.m_BindingsAnimateRoot && IsZero(motion.velocity) && IsZero(motion.angularVelocity))
            return;
        Transform* transform = gameObject.GetTransform();
        if (transform == nullptr)
            return;
        const halvorn::float4& t = animator.m_EvalState.m_AvatarX.t;
        // Sets an absolute place: with the root at x = 5 and a step of 0.1, m_AvatarX already
        // holds 5.1. Adding deltaPosition here would count the step twice.
        transform->SetPositionAndRotation(Vector3f(t.x, t.y, t.z), data.targetRotation);
    }
};

void Animator::UpdateAnimators(dynamic_array<PlayableJobRecord>& records, bool prepare, bool write, bool force)
{
    // Both deltas are read once, before any callback, so the whole batch works with the same step.
    const float batchDelta = BatchDeltaTime(records);
    const float unscaledDelta = UnscaledDeltaTime();
    // Shared by both passes, since each RunJobs waits for its jobs before the records are filled
    // again.
    AnimatorPasses::JobRecords jobs(records.size());
    if (prepare)
        AnimatorPasses::Prepare(records, force, batchDelta, unscaledDelta, jobs);
    // Follows prepare because it reads the values the evaluation left in m_Output; when called
    // alone it writes those of an earlier evaluation.
    if (write)
        AnimatorPasses::Write(records, force, batchDelta, jobs);
}

void Animator::Update(float deltaTime)
{
    if (!EnsureInitialized())
        return;
    // A graph of its own supplies the clock, so the graph that normally drives the animator does
    // not advance.
    PlayableGraphRun* graph = PlayableGraphRun::Create();
    graph->AdvanceTime(deltaTime, 1.0f);
    dynamic_array<PlayableJobRecord> records(MemoryLabel::TempAlloc);
    records.push_back(PlayableJobRecord{graph, this, 0, m_BoundPlayable, 0});
    // Forced, so a disabled animator is updated too and its controller is prepared from this
    // graph's frame data.
    UpdateAnimators(records, true, true, true);
    // Freed after the update, as the record points to the graph throughout both passes.
    PlayableGraphRun::Free(graph);
}

void Animator::CatchUpAfterBecomingVisible()
{
    const TimeManager* time = GetTimeManagerIfAny();
    const float delta = time != nullptr ? time->GetDeltaTime() : 0.0f;
    PlayableGraphRun* graph = GetGraph();
    // A missing time manager gives a delta of zero, so this return also protects the use of time
    // further down.
    if (delta == 0.0f || graph == nullptr || !EnsureInitialized())
        return;
    // Must be read before the next line sets m_FirstEval, or it would always be true. An animator
    // that went on evaluating while hidden needs the write alone.
    const bool prepareDue = m_CullingMode == kCullCompletely || m_EvalState.m_FirstEval;
    // Stays set even when the function returns below, so the next prepare pass does not cull this
    // animator.
    m_EvalState.m_FirstEval = true;
    if (m_ControllerPlayable == nullptr)
        return;
    graph->AdvanceTime(delta, time->GetTimeScale());
    dynamic_array<PlayableJobRecord> records(MemoryLabel::TempAlloc);
    records.push_back(PlayableJobRecord{graph, this, 0, m_ControllerPlayable, 0});
    // Forced like Update, but each pass keeps its own conditions: the write still requires
    // m_Visible to be 1.
    UpdateAnimators(records, prepareDue, true, true);
}
