/*
 * Turns an animator's skeleton pose into one matrix per bone for a skinned mesh.
 * CalculateSkinMatrices is the job's entry: it gets all global node matrices from
 * GlobalSkeletonPose, then picks the node of each bone by index. Depending on the request, it
 * hands these out unchanged or takes them relative to the root node through InverseRootFrame and
 * applies the bind poses. The pose is read from the animator's evaluation output, so that
 * evaluation has to be finished before the job runs.
 */
#include "Runtime/Animation/AnimatorSkinMatrices.h"

#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float kEpsilon = 1e-6f;

Matrix4x4f ToMatrix(const halvorn::float4x4& m)
{
    Matrix4x4f result;
    static_assert(sizeof(result.m_Data) == sizeof(m.m_Col), "both are four columns of four floats");
    std::memcpy(result.m_Data, m.m_Col, sizeof(result.m_Data));
    // Pose matrices carry the translation's w of 0: products need the affine bottom row.
    result.Get(3, 0) = result.Get(3, 1) = result.Get(3, 2) = 0.0f;
    result.Get(3, 3) = 1.0f;
    return result;
}

// The root node's frame undone: its axes normalised (when long enough), inverted through the
// determinant (the identity when nearly singular), its translation taken back.
Matrix4x4f InverseRootFrame(const Matrix4x4f& root)
{
    // Normalising drops the root's scale from the inverse, so that scale stays in the bones. With
    // a root scaled by 2 at (2, 0, 0) and unrotated, the inverse only moves by (-2, 0, 0): a bone
    // at (5, 0, 0) lands at (3, 0, 0), not at (1.5, 0, 0).
    float axes[3][3];
    for (int column = 0; column < 3; ++column)
    {
        const float x = root.Get(0, column), y = root.Get(1, column), z = root.Get(2, column);
        const float length = std::sqrt(x * x + y * y + z * z);
        const float scale = length > kEpsilon ? 1.0f / length : 1.0f;
        axes[0][column] = x * scale;
        axes[1][column] = y * scale;
        axes[2][column] = z * scale;
    }
    // Cofactors of the first row. They give the determinant and are used again below as the first
    // column of the inverse.
    const float c00 = axes[1][1] * axes[2][2] - axes[1][2] * axes[2][1];
    const float c01 = axes[1][2] * axes[2][0] - axes[1][0] * axes[2][2];
    const float c02 = axes[1][0] * axes[2][1] - axes[1][1] * axes[2][0];
    const float det = axes[0][0] * c00 + axes[0][1] * c01 + axes[0][2] * c02;
    Matrix4x4f inverse;
    inverse.SetIdentity();
    // The whole identity is returned here, so the root's translation is not undone either.
    if (std::fabs(det) < kEpsilon)
        return inverse;
    const float r = 1.0f / det;
    inverse.Get(0, 0) = c00 * r;
    inverse.Get(0, 1) = (axes[0][2] * axes[2][1] - axes[0][1] * axes[2][2]) * r;
    inverse.Get(0, 2) = (axes[0][1] * axes[1][2] - axes[0][2] * axes[1][1]) * r;
    inverse.Get(1, 0) = c01 * r;
    inverse.Get(1, 1) = (axes[0][0] * axes[2][2] - axes[0][2] * axes[2][0]) * r;
    inverse.Get(1, 2) = (axes[0][2] * axes[1][0] - axes[0][0] * axes[1][2]) * r;
    inverse.Get(2, 0) = c02 * r;
    inverse.Get(2, 1) = (axes[0][1] * axes[2][0] - axes[0][0] * axes[2][1]) * r;
    inverse.Get(2, 2) = (axes[0][0] * axes[1][1] - axes[0][1] * axes[1][0]) * r;
    for (int row = 0; row < 3; ++row)
    {
        // The translation is the inverted axes applied to the negated root position, so the 3x3
        // part above has to be complete first.
        float t = 0.0f;
        for (int k = 0; k < 3; ++k)
            t -= inverse.Get(row, k) * root.Get(k, 3);
        inverse.Get(row, 3) = t;
    }
    return inverse;
}

// The animator's global skeleton pose as matrices: the one its last write made for an optimised
// hierarchy, else the avatar's default pose with its root at the animator's body transform. Empty
// when the avatar has no skeleton pose.
dynamic_array<Matrix4x4f> GlobalSkeletonPose(const Animator& animator)
{
    dynamic_array<Matrix4x4f> matrices(MemoryLabel::TempJobAlloc);
    const halvorn::AvatarConstant* avatar = animator.GetBoundAvatarConstant();
    if (avatar == nullptr || avatar->m_AvatarSkeleton.IsNull() || avatar->m_AvatarSkeletonPose.IsNull())
        return matrices;
    const halvorn::Skeleton& skeleton = *avatar->m_AvatarSkeleton;
    const halvorn::AvatarOutput* output = animator.GetAvatarOutput();
    const halvorn::SkeletonMatrixPose* written = output != nullptr ? output->m_SkeletonMatrixPoseOutput : nullptr;
    // The written pose is used only if it is marked ready and has exactly one matrix per skeleton
    // node; otherwise node indices would not line up with it, and the default pose below is used.
    if (written != nullptr && animator.GetEvaluationState().m_SkeletonPoseOutputReady && written->m_Count != 0 &&
        written->m_Count == skeleton.m_Count)
    {
        matrices.resize_uninitialized(written->m_Count);
        for (uint32_t i = 0; i < written->m_Count; ++i)
            matrices[i] = ToMatrix(written->m_X[i]);
        return matrices;
    }
    const halvorn::SkeletonPose& defaultPose = *avatar->m_AvatarSkeletonPose;
    if (skeleton.m_Count == 0 || defaultPose.m_Count != skeleton.m_Count)
        return matrices;
    halvorn::memory::HalvornAllocator allocator(MemoryLabel::TempJobAlloc);
    halvorn::SkeletonPose* local = halvorn::CreateSkeletonPose(skeleton, allocator);
    halvorn::SkeletonPose* global = halvorn::CreateSkeletonPose(skeleton, allocator);
    // The default pose belongs to the avatar and is const here, so the root is replaced in a copy.
    // Only node 0 changes; computing the global pose carries the body transform down to its
    // descendants.
    halvorn::CopySkeletonPose(defaultPose, *local);
    local->m_X[0] = animator.GetEvaluationState().m_AvatarX;
    halvorn::SkeletonPoseComputeGlobal(skeleton, *local, *global);
    matrices.resize_uninitialized(skeleton.m_Count);
    for (uint32_t i = 0; i < skeleton.m_Count; ++i)
        matrices[i] = ToMatrix(halvorn::XformToMatrix(global->m_X[i]));
    halvorn::DestroySkeletonPose(global, allocator);
    halvorn::DestroySkeletonPose(local, allocator);
    return matrices;
}

bool InPose(int32_t node, const dynamic_array<Matrix4x4f>& pose)
{
    return node >= 0 && static_cast<size_t>(node) < pose.size();
}
}

void CalculateSkinMatrices(void* userData)
{
    SkinMatrixRequest* request = static_cast<SkinMatrixRequest*>(userData);
    const dynamic_array<Matrix4x4f> pose = GlobalSkeletonPose(*request->animator);
    Matrix4x4f* out = request->outMatrices;
    if (pose.empty())
    {
        ErrorString("no animated pose. thread failure.");
        // Every output matrix gets a value on each path, so the caller never reads leftover
        // memory.
        for (int32_t i = 0; i < request->boneCount; ++i)
            out[i].SetIdentity();
    }
    else if (request->skeletonSpace)
    {
        // In this mode rootNodeIndex and bindPoses play no part.
        for (int32_t i = 0; i < request->boneCount; ++i)
        {
            const int32_t node = request->nodeIndices[i];
            if (!InPose(node, pose))
            {
                out[i].SetIdentity();
                continue;
            }
            out[i] = pose[node];
        }
    }
    else
    {
        Matrix4x4f rootInverse;
        rootInverse.SetIdentity();
        // A root index outside the pose leaves rootInverse as the identity, so the bones stay in
        // the pose's global space.
        if (InPose(request->rootNodeIndex, pose))
            rootInverse = InverseRootFrame(pose[request->rootNodeIndex]);
        for (int32_t i = 0; i < request->boneCount; ++i)
        {
            const int32_t node = request->nodeIndices[i];
            if (!InPose(node, pose))
            {
                out[i].SetIdentity();
                continue;
            }
            Matrix4x4f bone;
            // The product is root inverse * node * bind pose, read from right to left: the bind
            // pose takes a vertex into the bone's space, the node places it in the pose, and the
            // root inverse makes it relative to the root. Swapping the factors would give a
            // different result.
            MultiplyMatrices4x4(rootInverse, pose[node], bone);
            if (request->bindPoses != nullptr)
                MultiplyMatrices4x4(bone, request->bindPoses[i], out[i]);
            else
                out[i] = bone;
        }
    }
    // The branches above all end here, so the request is freed once, after its last read. Whoever
    // queued the job must not touch it afterwards.
    KS_DELETE(request, MemoryLabel::TempJobAlloc);
}
