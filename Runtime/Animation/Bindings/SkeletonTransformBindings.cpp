/*
 * Connects the transforms below a root to the nodes of an avatar's skeleton. Both bind functions
 * first flatten the hierarchy into a list of path hashes with their node indices, then fill a
 * SkeletonTransformBindings whose memory comes from the caller's allocator. BindSkeletonTransforms
 * keeps one transform for each human node and captures its pose, while BindExposedTransforms keeps
 * direct children of the root that follow a node. Both start watching the bound targets as their
 * last step. DestroySkeletonTransformBindings undoes either result and also cleans up when a later
 * allocation fails, so it must cope with half-filled bindings.
 */
#include "Runtime/Animation/Bindings/HierarchyBindingSteps.h"

#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/HumanConstant.h"
#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"

#include <cstring>
#include <new>

namespace
{
using halvorn::AvatarConstant;
using halvorn::memory::Allocator;

// The node of the path id: in the skeleton, or in the avatar's name array.
int32_t FindNode(const AvatarConstant* avatar, uint32_t pathID, bool useSkeleton)
{
    if (avatar == nullptr)
        return -1;
    // The two sources number their nodes separately: one result is an index into the skeleton, the
    // other a position in the name array. BindSkeletonTransforms asks for the first,
    // BindExposedTransforms for the second.
    if (useSkeleton)
    {
        const halvorn::Skeleton* skeleton = AvatarSkeleton(avatar);
        return skeleton != nullptr ? halvorn::FindSkeletonNodeIndex(*skeleton, pathID) : -1;
    }
    for (uint32_t i = 0; i < avatar->m_SkeletonNameIDCount; ++i)
        if (avatar->m_SkeletonNameIDArray[i] == pathID)
            return int32_t(i);
    return -1;
}

// A transform still to visit, with the unfinished CRC-32 of its path.
struct PendingTransform
{
    Transform* transform;
    uint32_t runningHash;
};

// A CRC can be continued from its running state, so each child adds only its own part: the state
// after "Hips", extended by "/" and "Spine", equals that of "Hips/Spine". Children of the root
// pass below as false and get no leading slash. A null name adds no characters.
uint32_t ExtendPath(uint32_t running, bool below, const char* name)
{
    if (below)
        running = Crc32Update(running, "/", 1);
    return Crc32Update(running, name, name != nullptr ? std::strlen(name) : 0);
}

// Returns null only when an allocation fails. An avatar without a skeleton still gives valid
// bindings, with a node count of 0.
SkeletonTransformBindings* NewSkeletonTransformBindings(Transform& root, const AvatarConstant* avatar,
                                                        Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(SkeletonTransformBindings), 8);
    if (memory == nullptr)
        return nullptr;
    // The braces initialise every field, so DestroySkeletonTransformBindings can run however few
    // of them are filled later.
    SkeletonTransformBindings* bindings = new (memory) SkeletonTransformBindings{};
    const Kestrum::GameObject* gameObject = root.GetGameObjectPtr();
    bindings->m_RootInstanceID = gameObject != nullptr ? gameObject->GetInstanceID() : 0;
    const halvorn::Skeleton* skeleton = AvatarSkeleton(avatar);
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return bindings;
    bindings->m_NodeTransforms =
        static_cast<Transform**>(allocator.Allocate(skeleton->m_Count * sizeof(Transform*), 8));
    if (bindings->m_NodeTransforms == nullptr)
    {
        DestroySkeletonTransformBindings(bindings, allocator);
        return nullptr;
    }
    // A null entry means that no transform is bound to the node, and many nodes may stay that way.
    std::fill_n(bindings->m_NodeTransforms, skeleton->m_Count, nullptr);
    bindings->m_NodeCount = skeleton->m_Count;
    return bindings;
}

// The nodes the human's skeleton stands on: its first node with all its ancestors, and every node
// of the human's skeleton.
void MarkHumanNodes(const AvatarConstant& avatar, const halvorn::Skeleton& skeleton, dynamic_array<bool>& marked)
{
    if (avatar.m_Human.IsNull() || avatar.m_HumanSkeletonIndexCount == 0)
        return;
    const int32_t* humanNodes = avatar.m_HumanSkeletonIndexArray.Get();
    // Climbs from the first human node through the parents until an index is negative or out of
    // range. With node 2 first and parents 2 to 1 to 0 to -1, it marks 2, 1 and 0.
    for (int32_t node = humanNodes[0]; node >= 0 && uint32_t(node) < skeleton.m_Count;
         node = skeleton.m_Node[node].m_ParentId)
        marked[node] = true;
    // Entries that are negative or beyond the skeleton have no node to mark and are skipped.
    for (uint32_t i = 0; i < avatar.m_HumanSkeletonIndexCount; ++i)
        if (humanNodes[i] >= 0 && uint32_t(humanNodes[i]) < skeleton.m_Count)
            marked[humanNodes[i]] = true;
}

// The skeleton node of the root bone of the skinned mesh on the transform's game object, or -1.
int32_t SkinningNode(Transform& transform, const AvatarConstant* avatar)
{
    const halvorn::Skeleton* skeleton = AvatarSkeleton(avatar);
    Kestrum::GameObject* gameObject = transform.GetGameObjectPtr();
    if (skeleton == nullptr || gameObject == nullptr)
        return -1;
    const SkinnedMeshRenderer* renderer = gameObject->QueryComponent<SkinnedMeshRenderer>();
    const Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    // A root bone hash of 0 is taken as no root bone, so it is never looked up.
    if (mesh == nullptr || mesh->GetRootBoneNameHash() == 0)
        return -1;
    return halvorn::FindSkeletonNodeIndex(*skeleton, mesh->GetRootBoneNameHash());
}
}

// Folds a missing avatar and a missing skeleton into one null result, so callers have a single
// case to test.
const halvorn::Skeleton* AvatarSkeleton(const AvatarConstant* avatar)
{
    return avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
}

void CollectTransformPaths(Transform& root, dynamic_array<TransformPathEntry>& list, const AvatarConstant* avatar,
                           bool useSkeleton)
{
    // The root is listed first under ID 0, and its own name is part of no path.
    list.push_back({0, &root, FindNode(avatar, 0, useSkeleton)});
    // Depth first in child order, without recursion: hierarchies may be deep.
    dynamic_array<PendingTransform> pending(MemoryLabel::TempAlloc);
    const auto pushChildren = [&](Transform& parent, uint32_t running, bool below) {
        // Pushed last to first, so the first child is popped first. For children A and B, where A
        // has a child C, the list becomes root, A, C, B. The decrement inside the test keeps the
        // unsigned counter right when there are no children.
        for (size_t i = parent.GetChildrenCount(); i-- > 0;)
        {
            Transform* child = parent.GetChild(i);
            pending.push_back({child, ExtendPath(running, below, child->GetName())});
        }
    };
    pushChildren(root, Crc32Init(), false);
    while (!pending.empty())
    {
        // A copy, not a reference, since pushing the children may reallocate the array.
        const PendingTransform next = pending.back();
        pending.resize_uninitialized(pending.size() - 1);
        // Only the listed ID is finished; the children below go on from the unfinished state.
        const uint32_t pathID = Crc32Finish(next.runningHash);
        list.push_back({pathID, next.transform, FindNode(avatar, pathID, useSkeleton)});
        pushChildren(*next.transform, next.runningHash, true);
    }
}

SkeletonTransformBindings* BindSkeletonTransforms(Transform& root, const AvatarConstant* avatar, Allocator& allocator)
{
    dynamic_array<TransformPathEntry> paths(MemoryLabel::TempAlloc);
    CollectTransformPaths(root, paths, avatar, true);
    SkeletonTransformBindings* bindings = NewSkeletonTransformBindings(root, avatar, allocator);
    // Bindings without nodes are returned as they are, with no pose. Past this point the avatar
    // and its skeleton are known to exist, so both can be dereferenced.
    if (bindings == nullptr || bindings->m_NodeCount == 0)
        return bindings;
    const halvorn::Skeleton& skeleton = *AvatarSkeleton(avatar);
    bindings->m_DefaultPose = halvorn::CreateSkeletonPose(skeleton, allocator);
    if (bindings->m_DefaultPose == nullptr)
    {
        DestroySkeletonTransformBindings(bindings, allocator);
        return nullptr;
    }
    dynamic_array<bool> marked(MemoryLabel::TempAlloc);
    marked.resize_uninitialized(skeleton.m_Count);
    std::fill(marked.begin(), marked.end(), false);
    MarkHumanNodes(*avatar, skeleton, marked);
    for (const TransformPathEntry& entry : paths)
    {
        // The first transform of a node wins.
        if (entry.nodeIndex < 0 || !marked[entry.nodeIndex])
            continue;
        // Clearing the mark makes later transforms with the same path, such as equally named
        // siblings, skip this node.
        marked[entry.nodeIndex] = false;
        bindings->m_NodeTransforms[entry.nodeIndex] = entry.transform;
        bindings->m_Flags = 3;
        // Replaces translation and rotation with the transform's current local values; scale is
        // not touched. Nodes without a transform keep what CreateSkeletonPose gave them.
        halvorn::xform& pose = bindings->m_DefaultPose->m_X[entry.nodeIndex];
        const Vector3f& position = entry.transform->GetLocalPosition();
        const Quaternionf& rotation = entry.transform->GetLocalRotation();
        pose.t = {position.x, position.y, position.z, 0.0f};
        pose.q = {rotation.x, rotation.y, rotation.z, rotation.w};
    }
    WatchBoundTargets(*bindings);
    return bindings;
}

// Makes no default pose and leaves the node transforms null; the result is in the exposed array.
SkeletonTransformBindings* BindExposedTransforms(Transform& root, const AvatarConstant* avatar, Allocator& allocator)
{
    dynamic_array<TransformPathEntry> paths(MemoryLabel::TempAlloc);
    CollectTransformPaths(root, paths, avatar, false);
    SkeletonTransformBindings* bindings = NewSkeletonTransformBindings(root, avatar, allocator);
    if (bindings == nullptr)
        return nullptr;
    dynamic_array<ExposedTransform> exposed(MemoryLabel::TempAlloc);
    for (const TransformPathEntry& entry : paths)
    {
        // Deeper descendants and the root itself are passed over.
        if (entry.transform->GetParent() != &root)
            continue;
        // Both indices start as the entry's own node, and a skinned mesh with a known root bone
        // replaces the second. A child with no node of its own whose mesh hangs on node 7 is kept
        // with -1 and 7; one with neither is dropped.
        ExposedTransform kept = {entry.transform, entry.nodeIndex, entry.nodeIndex};
        const int32_t skinning = SkinningNode(*entry.transform, avatar);
        if (skinning >= 0)
            kept.skinningNodeIndex = skinning;
        if (kept.skinningNodeIndex >= 0)
            exposed.push_back(kept);
    }
    if (!exposed.empty())
    {
        bindings->m_ExposedTransforms =
            static_cast<ExposedTransform*>(allocator.Allocate(exposed.size() * sizeof(ExposedTransform), 8));
        if (bindings->m_ExposedTransforms == nullptr)
        {
            DestroySkeletonTransformBindings(bindings, allocator);
            return nullptr;
        }
        std::copy(exposed.begin(), exposed.end(), bindings->m_ExposedTransforms);
        // Set only once the array is filled; with nothing exposed, no array is allocated.
        bindings->m_ExposedCount = exposed.size();
    }
    WatchBoundTargets(*bindings);
    return bindings;
}

// Needs the allocator that the bindings were created with; null bindings are ignored.
void DestroySkeletonTransformBindings(SkeletonTransformBindings* bindings, Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Before anything is freed: a later destruction must not reach freed arrays.
    UnwatchBoundTargets(*bindings);
    allocator.Deallocate(bindings->m_NodeTransforms);
    allocator.Deallocate(bindings->m_ExposedTransforms);
    halvorn::DestroySkeletonPose(bindings->m_DefaultPose, allocator);
    // The object goes last because the calls above still read its fields.
    allocator.Deallocate(bindings);
}
