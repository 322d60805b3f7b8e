#pragma once

#include "Runtime/Animation/Core/HumanConstant.h"

#include <cstdint>

// An animated character: its skeleton and default poses, an optional human description mapped onto
// that skeleton, and the bone that carries its root motion. A read-only blob.
namespace halvorn
{
struct AvatarConstant
{
    OffsetPtr<Skeleton> m_AvatarSkeleton;
    OffsetPtr<SkeletonPose> m_AvatarSkeletonPose;
    OffsetPtr<SkeletonPose> m_DefaultPose;
    uint32_t m_SkeletonNameIDCount;
    OffsetPtr<uint32_t> m_SkeletonNameIDArray;
    OffsetPtr<HumanConstant> m_Human;
    // Per node of the human's skeleton: the avatar skeleton node with its ID, or -1.
    uint32_t m_HumanSkeletonIndexCount;
    OffsetPtr<int32_t> m_HumanSkeletonIndexArray;
    // Per avatar skeleton node: the human skeleton node that maps to it, or -1.
    uint32_t m_HumanSkeletonReverseIndexCount;
    OffsetPtr<int32_t> m_HumanSkeletonReverseIndexArray;
    int32_t m_RootMotionBoneIndex;
    xform m_RootMotionBoneX;
    OffsetPtr<Skeleton> m_RootMotionSkeleton;
    OffsetPtr<SkeletonPose> m_RootMotionSkeletonPose;
    // Per root motion skeleton node: the same node in the avatar skeleton.
    uint32_t m_RootMotionSkeletonIndexCount;
    OffsetPtr<int32_t> m_RootMotionSkeletonIndexArray;
};

// Null references stay null. A root motion bone index that is not a node of the avatar skeleton
// becomes -1 with a warning. Null when the allocator cannot serve the record or its index arrays.
AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     HumanConstant* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator);
// Frees the three index arrays and the record; the referenced skeletons and poses are the caller's.
void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator);

// The older names of the two skeleton fields, read into the current ones.
void RegisterAvatarConstantRenames();

// The human description when the avatar has one that can be evaluated, else null.
inline const HumanConstant* GetUsableHuman(const AvatarConstant& avatar)
{
    const HumanConstant* human = avatar.m_Human.Get();
    return HasUsableHuman(human) ? human : nullptr;
}

// Checks an avatar from a file before it is evaluated: its skeletons walkable, its poses and index
// arrays the size of their skeletons, every index inside the skeleton it names. False, logged,
// when the avatar cannot be read at all. A human description that fails ValidateHumanConstant is
// detached (the avatar is then evaluated as a generic one), and a root motion bone index outside
// the skeleton becomes -1, each with a logged warning.
bool ValidateAvatarConstant(AvatarConstant& avatar);
}
