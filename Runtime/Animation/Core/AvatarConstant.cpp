/*
 * Builds the constant data of an avatar, frees it, and checks data of that kind for consistency.
 * Creation links the skeletons, poses and human description it is given and allocates the index
 * maps between the skeletons, so destruction frees those maps and the constant but none of the
 * linked parts. Validation rejects an avatar whose generic parts do not fit together, yet it mends
 * two problems in place: a bad root motion bone becomes -1, and an unusable human description is
 * dropped. Throughout, index -1 stands for no node.
 */
#include "Runtime/Animation/Core/AvatarConstant.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

#include <cstring>
#include <new>

namespace halvorn
{
namespace
{
int32_t* AllocateAvatarIndexArray(uint32_t count, memory::Allocator& allocator)
{
    // Null is also the normal result for an empty skeleton, so callers must look at the count
    // before taking null for a failure.
    if (count == 0)
        return nullptr;
    // The product is formed in 64 bits: a count of 0x40000000 times 4 would wrap to 0 in 32 bits.
    return static_cast<int32_t*>(allocator.Allocate(uint64_t(count) * sizeof(int32_t), 4));
}

bool IsAvatarNodeOf(const Skeleton* skeleton, int32_t index)
{
    // A missing skeleton has no nodes, so every index fails. With three nodes, 0 to 2 pass while
    // -1 and 3 fail.
    return skeleton != nullptr && index >= 0 && static_cast<uint32_t>(index) < skeleton->m_Count;
}

bool IsAvatarIndexOrNone(int32_t index, uint32_t count)
{
    // Unlike IsAvatarNodeOf, this accepts -1; with a count of 0 it is the only value that passes.
    return index == -1 || (index >= 0 && static_cast<uint32_t>(index) < count);
}

bool ValidateAvatarPose(const SkeletonPose* pose, const Skeleton* skeleton, const char* what)
{
    // A pose is optional, but one that exists must have an entry per node. Without a skeleton the
    // node count is 0, so only an empty pose passes.
    if (pose == nullptr)
        return true;
    const uint32_t nodes = skeleton != nullptr ? skeleton->m_Count : 0;
    KS_ERROR_RETURN_IF(pose->m_Count != nodes, false, "Avatar %s has %u entries for %u skeleton nodes", what,
                       pose->m_Count, nodes);
    KS_ERROR_RETURN_IF(pose->m_Count != 0 && pose->m_X.IsNull(), false, "Avatar %s lacks its entries", what);
    return true;
}

bool ValidateAvatarIndexArray(uint32_t count, const OffsetPtr<int32_t>& array, uint32_t expected, uint32_t targetCount,
                              const char* what)
{
    // An absent map passes whatever size was expected, so a caller that cannot do without the map
    // has to compare the count itself, as ValidateAvatarConstant does for the human skeleton map.
    if (count == 0 && array.IsNull())
        return true;
    KS_ERROR_RETURN_IF(count != expected || array.IsNull(), false, "Avatar %s has %u entries, not %u", what, count,
                       expected);
    // The size and pointer were settled above, so each entry can be read. For a target of 60
    // nodes, entries from -1 to 59 pass.
    for (uint32_t i = 0; i < count; ++i)
        KS_ERROR_RETURN_IF(!IsAvatarIndexOrNone(array[i], targetCount), false, "Avatar %s entry %u is %d of %u nodes",
                           what, i, array[i], targetCount);
    return true;
}
}

// The skeletons, poses and human description are linked, not copied, and DestroyAvatarConstant
// does not free them, so they must outlive the constant. Null is returned only when the allocator
// cannot serve the constant or one of its maps.
AvatarConstant* CreateAvatarConstant(Skeleton* skeleton, SkeletonPose* skeletonPose, SkeletonPose* defaultPose,
                                     HumanConstant* human, Skeleton* rootMotionSkeleton, int32_t rootMotionBoneIndex,
                                     const xform& rootMotionBoneX, memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(AvatarConstant), 16);
    if (memory == nullptr)
        return nullptr;
    AvatarConstant* constant = new (memory) AvatarConstant{};
    // Zero would name the first node, so the index starts at -1 and keeps that value if the bone
    // is rejected below.
    constant->m_RootMotionBoneIndex = -1;
    constant->m_AvatarSkeleton = skeleton;
    constant->m_AvatarSkeletonPose = skeletonPose;
    constant->m_DefaultPose = defaultPose;
    constant->m_Human = human;
    constant->m_RootMotionSkeleton = rootMotionSkeleton;
    // Passing -1 is a valid way to ask for no bone and gives no warning. Index 70 in a 60-node
    // skeleton warns and leaves -1, and creation goes on.
    if (rootMotionBoneIndex != -1 && !IsAvatarNodeOf(skeleton, rootMotionBoneIndex))
        WarningStringF("Avatar root motion bone %d is not a node of its skeleton; the avatar has no root motion bone",
                       rootMotionBoneIndex);
    else
        constant->m_RootMotionBoneIndex = rootMotionBoneIndex;
    constant->m_RootMotionBoneX = rootMotionBoneX;

    const Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    bool served = true;
    if (humanSkeleton != nullptr && skeleton != nullptr)
    {
        int32_t* map = AllocateAvatarIndexArray(humanSkeleton->m_Count, allocator);
        int32_t* reverse = AllocateAvatarIndexArray(skeleton->m_Count, allocator);
        // A null array counts as a failure only if its skeleton has nodes.
        served = (map != nullptr || humanSkeleton->m_Count == 0) && (reverse != nullptr || skeleton->m_Count == 0);
        // Both pointers are stored even if one allocation failed, so that DestroyAvatarConstant
        // can release the one that succeeded.
        constant->m_HumanSkeletonIndexArray = map;
        constant->m_HumanSkeletonReverseIndexArray = reverse;
        if (served)
        {
            constant->m_HumanSkeletonIndexCount = humanSkeleton->m_Count;
            constant->m_HumanSkeletonReverseIndexCount = skeleton->m_Count;
            // The reverse map is built from the forward map, so this order matters.
            BuildSkeletonIndexMap(map, *humanSkeleton, *skeleton);
            BuildSkeletonReverseIndexMap(reverse, map, *humanSkeleton, *skeleton);
        }
    }
    else if (human == nullptr && constant->m_RootMotionBoneIndex != -1 && rootMotionSkeleton != nullptr)
    {
        int32_t* map = AllocateAvatarIndexArray(rootMotionSkeleton->m_Count, allocator);
        served = map != nullptr || rootMotionSkeleton->m_Count == 0;
        constant->m_RootMotionSkeletonIndexArray = map;
        if (served)
        {
            constant->m_RootMotionSkeletonIndexCount = rootMotionSkeleton->m_Count;
            BuildSkeletonIndexMap(map, *rootMotionSkeleton, *skeleton);
        }
    }
    if (!served)
    {
        DestroyAvatarConstant(constant, allocator);
        return nullptr;
    }
    return constant;
}

void DestroyAvatarConstant(AvatarConstant* constant, memory::Allocator& allocator)
{
    if (constant == nullptr)
        return;
    // The array pointers are read out of the constant, so the constant itself goes last.
    allocator.Deallocate(constant->m_HumanSkeletonIndexArray.Get());
    allocator.Deallocate(constant->m_HumanSkeletonReverseIndexArray.Get());
    allocator.Deallocate(constant->m_RootMotionSkeletonIndexArray.Get());
    allocator.Deallocate(constant);
}

void RegisterAvatarConstantRenames()
{
    // These let data that names the fields m_Skeleton and m_SkeletonPose reach the members this
    // struct declares.
    RegisterRenamedField("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    RegisterRenamedField("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

// The skeleton is checked first because its node count bounds every bone index that follows.
bool ValidateHumanConstant(const HumanConstant& human)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    KS_ERROR_RETURN_IF(skeleton == nullptr, false, "Human description has no skeleton");
    if (!ValidateSkeleton(*skeleton))
        return false;
    const uint32_t nodes = skeleton->m_Count;
    KS_ERROR_RETURN_IF(human.m_SkeletonPose.IsNull() || human.m_SkeletonPose->m_Count != nodes, false,
                       "Human description's default pose does not match its %u skeleton nodes", nodes);
    // A bone of -1 passes this range check, since many bones are optional; the next loop then
    // refuses the description if a required one is missing.
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        KS_ERROR_RETURN_IF(!IsAvatarIndexOrNone(human.m_HumanBoneIndex[bone], nodes), false,
                           "Human bone %s is node %d of %u", GetBoneName(bone), human.m_HumanBoneIndex[bone], nodes);
    for (HumanBone bone : kRequiredHumanBones)
        KS_ERROR_RETURN_IF(!HasHumanBone(human, bone), false, "Human description lacks the required bone %s",
                           GetBoneName(bone));
    const struct
    {
        bool present;
        const HandConstant* hand;
        const char* side;
    } hands[] = {{human.m_HasLeftHand, human.m_LeftHand.Get(), "left"},
                 {human.m_HasRightHand, human.m_RightHand.Get(), "right"}};
    for (const auto& entry : hands)
    {
        // A hand that is not flagged as present is ignored, even if its pointer is set.
        if (!entry.present)
            continue;
        KS_ERROR_RETURN_IF(entry.hand == nullptr, false, "Human description has a %s hand without its bones",
                           entry.side);
        for (int i = 0; i < kHandBoneCount; ++i)
            KS_ERROR_RETURN_IF(!IsAvatarIndexOrNone(entry.hand->m_HandBoneIndex[i], nodes), false,
                               "Human %s hand bone %d is node %d of %u", entry.side, i, entry.hand->m_HandBoneIndex[i],
                               nodes);
    }
    return true;
}

// Takes the avatar by mutable reference because it may clear the root motion bone or the human.
// False means that the generic parts are unusable; a bad human description alone still gives true.
bool ValidateAvatarConstant(AvatarConstant& avatar)
{
    const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
    if (skeleton != nullptr && !ValidateSkeleton(*skeleton))
        return false;
    const uint32_t nodes = skeleton != nullptr ? skeleton->m_Count : 0;
    if (!ValidateAvatarPose(avatar.m_AvatarSkeletonPose.Get(), skeleton, "skeleton pose") ||
        !ValidateAvatarPose(avatar.m_DefaultPose.Get(), skeleton, "default pose"))
        return false;
    KS_ERROR_RETURN_IF(avatar.m_SkeletonNameIDCount != 0 && avatar.m_SkeletonNameIDArray.IsNull(), false,
                       "Avatar lacks its %u skeleton names", avatar.m_SkeletonNameIDCount);

    const Skeleton* rootMotionSkeleton = avatar.m_RootMotionSkeleton.Get();
    if (rootMotionSkeleton != nullptr && !ValidateSkeleton(*rootMotionSkeleton))
        return false;
    // The map has one entry per root motion skeleton node, and each entry names a node of the
    // avatar skeleton or is -1.
    if (!ValidateAvatarPose(avatar.m_RootMotionSkeletonPose.Get(), rootMotionSkeleton, "root motion pose") ||
        !ValidateAvatarIndexArray(avatar.m_RootMotionSkeletonIndexCount, avatar.m_RootMotionSkeletonIndexArray,
                                  rootMotionSkeleton != nullptr ? rootMotionSkeleton->m_Count : 0, nodes,
                                  "root motion skeleton map"))
        return false;
    if (avatar.m_RootMotionBoneIndex != -1 && !IsAvatarNodeOf(skeleton, avatar.m_RootMotionBoneIndex))
    {
        WarningStringF("Avatar root motion bone %d is not a node of its %u-node skeleton; the avatar has no root "
                       "motion bone",
                       avatar.m_RootMotionBoneIndex, nodes);
        avatar.m_RootMotionBoneIndex = -1;
    }

    const HumanConstant* human = avatar.m_Human.Get();
    if (human == nullptr)
        return true;
    // The order matters: ValidateHumanConstant establishes that the human has a skeleton before
    // the later terms read its node count. The separate count comparison catches an absent forward
    // map, which ValidateAvatarIndexArray lets through: with 25 human nodes and no map, 0 differs
    // from 25 and the human is dropped.
    const bool humanValid =
        ValidateHumanConstant(*human) && skeleton != nullptr && avatar.m_AvatarSkeletonPose.Get() != nullptr &&
        ValidateAvatarIndexArray(avatar.m_HumanSkeletonIndexCount, avatar.m_HumanSkeletonIndexArray,
                                 human->m_Skeleton->m_Count, nodes, "human skeleton map") &&
        avatar.m_HumanSkeletonIndexCount == human->m_Skeleton->m_Count &&
        ValidateAvatarIndexArray(avatar.m_HumanSkeletonReverseIndexCount, avatar.m_HumanSkeletonReverseIndexArray,
                                 nodes, human->m_Skeleton->m_Count, "human skeleton reverse map");
    if (!humanValid)
    {
        WarningString("Avatar's human description cannot be used; the avatar is animated as a generic one");
        // The index arrays stay: they are unused without the human, and their owner frees them.
        avatar.m_Human = nullptr;
    }
    return true;
}
}
