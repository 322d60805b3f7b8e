/*
 * Turns a clip set's bindings into write targets on one object's hierarchy. Both bind functions
 * collect the transforms under the root, work out how many transform channels survive trimming,
 * allocate the result, resolve the float and object-reference curves, and end in a shared tail
 * that builds the value layout and reads the defaults. The plain variant points channels straight
 * at transforms; the optimised one leaves the transform bindings empty and works through skeleton
 * nodes. Positions, rotations (quaternion and Euler together) and scales are numbered by separate
 * running counters in channel order, and the value layout relies on the same numbering.
 */
#include "Runtime/Animation/Bindings/HierarchyBindings.h"

#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Bindings/HierarchyBindingSteps.h"
#include "Runtime/Animation/Bindings/PropertyTable.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/HumanConstant.h"
#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
using halvorn::AvatarConstant;
using halvorn::memory::Allocator;

constexpr float kRadiansToDegrees = 57.29577951308232f;

// The collected transforms by path id; the first in collection order wins for a shared id.
class PathLookup
{
public:
    explicit PathLookup(const dynamic_array<TransformPathEntry>& paths)
        : m_Paths(paths),
          m_Order(MemoryLabel::TempAlloc)
    {
        m_Order.resize_uninitialized(paths.size());
        for (size_t i = 0; i < paths.size(); ++i)
            m_Order[i] = uint32_t(i);
        // The indices start in collection order, and stability keeps equal ids in that order, so
        // the binary search in Find lands on the first of them. Ids 7, 3, 7 sort to the indices 1,
        // 0, 2, and looking up 7 yields entry 0.
        std::stable_sort(m_Order.begin(), m_Order.end(),
                         [&](uint32_t a, uint32_t b) { return paths[a].pathID < paths[b].pathID; });
    }

    const TransformPathEntry* Find(uint32_t pathID) const
    {
        const uint32_t* at = std::lower_bound(m_Order.begin(), m_Order.end(), pathID,
                                              [&](uint32_t i, uint32_t id) { return m_Paths[i].pathID < id; });
        // The search gives the first id that is not smaller, which may be the end or a larger id,
        // so equality still has to be checked.
        return at != m_Order.end() && m_Paths[*at].pathID == pathID ? &m_Paths[*at] : nullptr;
    }

private:
    // Held by reference, and Find returns pointers into it, so the list must outlive the lookup
    // and must not grow or be reordered while either is in use.
    const dynamic_array<TransformPathEntry>& m_Paths;
    dynamic_array<uint32_t> m_Order;
};

// A count of zero succeeds with a null field, and a failed allocation also leaves the field null,
// so callers can hand a half-filled owner to its destroy function. No constructor runs: T has to
// be valid as zeroed bytes.
template<class T>
bool AllocateZeroed(Allocator& allocator, T*& field, uint64_t count, uint64_t alignment)
{
    field = nullptr;
    if (count == 0)
        return true;
    void* memory = allocator.Allocate(count * sizeof(T), alignment);
    if (memory == nullptr)
        return false;
    std::memset(memory, 0, count * sizeof(T));
    field = static_cast<T*>(memory);
    return true;
}

// The counts stay zero until the three arrays exist, so the cleanup after a failed allocation does
// not meet a count whose array is missing.
HierarchyBindings* NewHierarchyBindings(const ClipSetBindings& clipSetBindings, uint64_t transformCount,
                                        Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(HierarchyBindings), 8);
    if (memory == nullptr)
        return nullptr;
    HierarchyBindings* bindings = new (memory) HierarchyBindings{};
    // Value initialisation left these at 0, which is a valid index, so "none" has to be set
    // explicitly.
    bindings->m_RootPositionIndex = bindings->m_RootRotationIndex = bindings->m_RootScaleIndex = -1;
    if (!AllocateZeroed(allocator, bindings->m_TransformBindings, transformCount, 8) ||
        !AllocateZeroed(allocator, bindings->m_FloatBindings, clipSetBindings.m_GenericCount, 8) ||
        !AllocateZeroed(allocator, bindings->m_ObjectReferenceBindings, clipSetBindings.m_ObjectReferenceCount, 8))
    {
        DestroyHierarchyBindings(bindings, allocator);
        return nullptr;
    }
    bindings->m_TransformCount = transformCount;
    bindings->m_FloatCount = clipSetBindings.m_GenericCount;
    bindings->m_ObjectReferenceCount = clipSetBindings.m_ObjectReferenceCount;
    return bindings;
}

// Float and object-reference bindings on the transform each path names (transformOf gives it, or
// null); unresolved slots stay unbound.
template<class TransformOf>
void BindPropertyValues(HierarchyBindings& bindings, const ClipSetBindings& clipSetBindings, TransformOf&& transformOf)
{
    AnimationBindingRegistry* registry = GetAnimationBindingRegistry();
    // Without a registry both kinds of curve stay unbound, but the hierarchy as a whole still
    // binds.
    if (registry == nullptr)
        return;
    for (uint64_t i = 0; i < bindings.m_FloatCount; ++i)
    {
        const GenericBinding& binding = clipSetBindings.m_GenericBindings[i];
        // Slot i belongs to value i, so an unresolved binding keeps its slot instead of closing
        // the gap. The slot is reset after a failed resolve to discard anything written into it
        // before the failure; ReadDefaultValues skips slots whose kind is 0.
        if (Transform* transform = transformOf(binding.path))
            if (ResolveBinding(binding, *transform, bindings.m_FloatBindings[i]) == -1)
                bindings.m_FloatBindings[i] = BoundCurve{};
    }
    for (uint64_t i = 0; i < bindings.m_ObjectReferenceCount; ++i)
    {
        const GenericBinding& binding = clipSetBindings.m_ObjectReferenceBindings[i];
        if (Transform* transform = transformOf(binding.path))
            if (ResolveObjectReferenceBinding(*registry, binding, *transform, bindings.m_ObjectReferenceBindings[i]) ==
                -1)
                bindings.m_ObjectReferenceBindings[i] = BoundCurve{};
    }
}

// The constant channels' values as the object holds them, from a local position, rotation and scale.
void ReadCurrentChannel(uint32_t channel, const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale,
                        CurrentChannelValue& value)
{
    // Marks the value as comparable; without it CountKeptTransformChannels skips the comparison
    // for this channel.
    value.present = true;
    const Vector3f* vector = channel == kPositionChannel ? &position : channel == kScaleChannel ? &scale : nullptr;
    if (vector != nullptr)
    {
        value.values[0] = vector->x, value.values[1] = vector->y, value.values[2] = vector->z;
        return;
    }
    if (channel == kRotationChannel)
    {
        value.values[0] = rotation.x, value.values[1] = rotation.y, value.values[2] = rotation.z;
        value.values[3] = rotation.w;
        return;
    }
    // What remains is the Euler channel. Its angles are compared in degrees, so an angle of 1.5708
    // radians becomes about 90 before it is held against the clip's constant.
    const Vector3f euler = QuaternionToEuler(rotation, kOrderZXY) * kRadiansToDegrees;
    value.values[0] = euler.x, value.values[1] = euler.y, value.values[2] = euler.z;
}

// The kept channel count (all of them without trimming); currentOf(channel index, value) fills
// the object's current value of a constant channel.
template<class CurrentOf>
uint64_t KeptChannels(const ClipSetBindings& clipSetBindings, bool trimConstants, CurrentOf&& currentOf)
{
    if (!trimConstants)
        return clipSetBindings.m_TransformCount;
    // Animated channels come first and constants after them. With 10 channels of which 7 are
    // animated, current[0] to current[2] stand for channels 7 to 9.
    const uint64_t constantCount = clipSetBindings.m_TransformCount - clipSetBindings.m_AnimatedTransformCount;
    dynamic_array<CurrentChannelValue> current(MemoryLabel::TempAlloc);
    current.resize_uninitialized(constantCount);
    for (uint64_t i = 0; i < constantCount; ++i)
    {
        // The array starts uninitialised and currentOf may return without writing, so the present
        // flag must be cleared first.
        current[i] = CurrentChannelValue{};
        currentOf(clipSetBindings.m_AnimatedTransformCount + i, current[i]);
    }
    return CountKeptTransformChannels(clipSetBindings, current.data());
}

// The shared tail of both variants: the value layout of the kept values, the skeleton nodes'
// value indices, watching, and the scene's values as defaults.
bool FinishBinding(HierarchyBindings& bindings, const ClipSetBindings& clipSetBindings, uint64_t kept,
                   const int32_t* channelNodes, const AvatarConstant* avatar,
                   const halvorn::ControllerConstant* controller, bool hierarchyPresent, Allocator& allocator)
{
    const halvorn::ClipSetConstant& clipSet = *clipSetBindings.m_ClipSet;
    if (clipSet.m_Values == nullptr)
        return false;
    // One value is deducted for each dropped transform channel: 40 values and 12 channels of which
    // 9 are kept leave 37.
    const uint32_t valueCount = uint32_t(clipSet.m_Values->m_Count - (clipSetBindings.m_TransformCount - kept));
    bindings.m_ValueLayout =
        CreateHierarchyValueLayout(controller, clipSet, *clipSet.m_Values, valueCount, avatar, allocator);
    if (bindings.m_ValueLayout == nullptr)
        return false;
    // The node indices must be in place before the defaults are read, because the optimised path
    // copies the avatar's pose through them. Watching starts after the last step that can fail.
    MapSkeletonNodeValues(clipSetBindings, kept, channelNodes, *bindings.m_ValueLayout);
    WatchBoundTargets(bindings);
    ReadDefaultValues(bindings, avatar, hierarchyPresent);
    return true;
}

// Tells whether the human pose, rather than a transform channel, drives the node. A missing
// avatar, no usable human, a negative node or one beyond the reverse index table all answer false,
// which leaves the node to the clip.
bool BelongsToHuman(const AvatarConstant* avatar, int32_t node)
{
    return avatar != nullptr && halvorn::GetUsableHuman(*avatar) != nullptr && node >= 0 &&
           uint32_t(node) < avatar->m_HumanSkeletonReverseIndexCount &&
           avatar->m_HumanSkeletonReverseIndexArray[node] != -1;
}

// Returns the counter itself, so that the caller can both advance it and recognise the group by
// its address. Euler channels share the rotation counter: position, Euler, position, rotation
// receive the indices 0, 0, 1, 1.
uint32_t* RunningIndexOf(uint32_t channel, uint32_t& positions, uint32_t& rotations, uint32_t& scales)
{
    return channel == kPositionChannel                               ? &positions
           : channel == kRotationChannel || channel == kEulerChannel ? &rotations
                                                                     : &scales;
}

// Optimised hierarchy: per exposed transform, whether a scale channel moves its node or an ancestor.
bool ComputeExposedScaleFlags(HierarchyBindings& bindings, const ClipSetBindings& clipSetBindings, uint64_t kept,
                              const AvatarConstant* avatar, const SkeletonTransformBindings& skeletonBindings,
                              Allocator& allocator)
{
    if (skeletonBindings.m_ExposedCount == 0)
        return true;
    if (!AllocateZeroed(allocator, bindings.m_ExposedScaleFlags, skeletonBindings.m_ExposedCount, 1))
        return false;
    bindings.m_ExposedCount = skeletonBindings.m_ExposedCount;
    const halvorn::Skeleton* skeleton = AvatarSkeleton(avatar);
    // Without skeleton nodes the flags keep the zeroes they were allocated with, and this still
    // counts as success.
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return true;
    dynamic_array<bool> scaled(MemoryLabel::TempAlloc);
    scaled.resize_uninitialized(skeleton->m_Count);
    std::fill(scaled.begin(), scaled.end(), false);
    // Channels trimmed away do not mark their node, since nothing will write a scale for them.
    for (uint64_t c = 0; c < kept; ++c)
    {
        const TransformChannel& channel = clipSetBindings.m_TransformChannels[c];
        const int32_t node =
            channel.channel == kScaleChannel ? halvorn::FindSkeletonNodeIndex(*skeleton, channel.path) : -1;
        if (node >= 0)
            scaled[node] = true;
    }
    // A single forward pass carries the flag down whole chains because it expects a parent to have
    // a lower index than its children. Clearing a human node also stops the flag from passing
    // through it: with node 1 scaled, human node 2 below it and node 3 below that, node 3 ends up
    // false unless it has a scale channel of its own.
    for (uint32_t node = 1; node < skeleton->m_Count; ++node)
    {
        if (BelongsToHuman(avatar, int32_t(node)))
            scaled[node] = false;
        else if (const int32_t parent = skeleton->m_Node[node].m_ParentId; parent >= 0 && scaled[parent])
            scaled[node] = true;
    }
    for (uint64_t i = 0; i < skeletonBindings.m_ExposedCount; ++i)
    {
        const int32_t node = skeletonBindings.m_ExposedTransforms[i].nodeIndex;
        bindings.m_ExposedScaleFlags[i] = node >= 0 && uint32_t(node) < skeleton->m_Count && scaled[node];
    }
    return true;
}
}

bool IsRectTransform(const Object& object)
{
    return ClassRegistry::IsDerivedFrom(object.GetClassID(), UI::RectTransform::kClassID);
}

// A custom type takes precedence over the class id. For any class other than the script one the
// result is -1, on which BindPropertyValues leaves the slot unbound.
int32_t ResolveObjectReferenceBinding(AnimationBindingRegistry& registry, const GenericBinding& binding,
                                      Transform& transform, BoundCurve& bound)
{
    if (binding.customType != 0)
        return ResolveBinding(binding, transform, bound);
    if (binding.classID == AnimationBindingRegistry::kBehaviourScriptClassID)
        return BindScriptProperty(registry, binding, transform, bound);
    return -1;
}

// Resolves each channel to a transform once, then uses those matches both to compare constants
// with the scene and to fill the write targets. Channels without a usable transform keep their
// slot with a null target. Returns null when an allocation or the layout fails, with everything
// built so far released.
HierarchyBindings* BindHierarchy(const ClipSetBindings& clipSetBindings, Transform& root, const AvatarConstant* avatar,
                                 const halvorn::ControllerConstant* controller, bool trimConstants,
                                 Allocator& allocator)
{
    dynamic_array<TransformPathEntry> paths(MemoryLabel::TempAlloc);
    CollectTransformPaths(root, paths, avatar, true);
    const PathLookup lookup(paths);

    // Each channel's transform; the human pose drives the transforms of the human's skeleton.
    dynamic_array<const TransformPathEntry*> matches(MemoryLabel::TempAlloc);
    matches.resize_uninitialized(clipSetBindings.m_TransformCount);
    for (uint64_t c = 0; c < clipSetBindings.m_TransformCount; ++c)
    {
        const TransformPathEntry* entry = lookup.Find(clipSetBindings.m_TransformChannels[c].path);
        matches[c] = entry != nullptr && !BelongsToHuman(avatar, entry->nodeIndex) ? entry : nullptr;
    }
    // A channel without a transform reports no current value, so it cannot by itself hold back the
    // trimming of the constants at the end.
    const uint64_t kept = KeptChannels(clipSetBindings, trimConstants, [&](uint64_t c, CurrentChannelValue& value) {
        if (const Transform* transform = matches[c] != nullptr ? matches[c]->transform : nullptr)
            ReadCurrentChannel(clipSetBindings.m_TransformChannels[c].channel, transform->GetLocalPosition(),
                               transform->GetLocalRotation(), transform->GetLocalScale(), value);
    });

    HierarchyBindings* bindings = NewHierarchyBindings(clipSetBindings, kept, allocator);
    if (bindings == nullptr)
        return nullptr;
    // This also holds when trimming was requested and there were no constant channels to begin
    // with.
    bindings->m_ConstantChannelsSkipped = trimConstants && kept == clipSetBindings.m_AnimatedTransformCount;
    // The root counts even if no channel targets it.
    bindings->m_CompareBeforeWrite = IsRectTransform(root);
    dynamic_array<int32_t> channelNodes(MemoryLabel::TempAlloc);
    channelNodes.resize_uninitialized(kept);
    uint32_t positions = 0, rotations = 0, scales = 0;
    for (uint64_t c = 0; c < kept; ++c)
    {
        const uint32_t channel = clipSetBindings.m_TransformChannels[c].channel;
        uint32_t* running = RunningIndexOf(channel, positions, rotations, scales);
        // The counter advances before the target is tested, so an unmatched channel uses up its
        // index and the later ones stay aligned with their values.
        const int32_t index = int32_t((*running)++);
        BoundCurve& bound = bindings->m_TransformBindings[c];
        bound.kind = int32_t(channel);
        // Transforms driven by the human pose were nulled in matches, so they get -1 here and
        // their nodes receive no value index from these channels.
        channelNodes[c] = matches[c] != nullptr ? matches[c]->nodeIndex : -1;
        Transform* target = matches[c] != nullptr ? matches[c]->transform : nullptr;
        if (target == nullptr)
            continue;
        bound.targetObject = target;
        // Any bound channel sets 3 and a scale channel adds 8, so one bound scale is enough to
        // make the mask 11.
        bindings->m_ChangeMask |= channel == kScaleChannel ? 11 : 3;
        bindings->m_CompareBeforeWrite |= IsRectTransform(*target);
        // The address of the counter tells which of the three indices to set. If two channels of
        // one group target the root, such as a rotation and an Euler channel, the later index
        // stands.
        if (target == &root)
            (running == &positions   ? bindings->m_RootPositionIndex
             : running == &rotations ? bindings->m_RootRotationIndex
                                     : bindings->m_RootScaleIndex) = index;
    }
    // This looks paths up directly instead of through matches, so properties on transforms of the
    // human skeleton are bound although their transform channels are not.
    BindPropertyValues(*bindings, clipSetBindings, [&](uint32_t path) {
        const TransformPathEntry* entry = lookup.Find(path);
        return entry != nullptr ? entry->transform : nullptr;
    });
    if (!FinishBinding(*bindings, clipSetBindings, kept, channelNodes.data(), avatar, controller, true, allocator))
    {
        DestroyHierarchyBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

// Channels resolve to skeleton nodes by path id, and the transforms found under the root serve the
// property curves alone. An avatar without a skeleton gives node -1 for every path, so neither
// channels nor properties find a target, yet binding can still succeed.
HierarchyBindings* BindOptimizedHierarchy(const ClipSetBindings& clipSetBindings, Transform& root,
                                          const AvatarConstant* avatar, const halvorn::ControllerConstant* controller,
                                          const SkeletonTransformBindings& skeletonBindings, bool trimConstants,
                                          Allocator& allocator)
{
    dynamic_array<TransformPathEntry> paths(MemoryLabel::TempAlloc);
    CollectTransformPaths(root, paths, avatar, false);
    const halvorn::Skeleton* skeleton = AvatarSkeleton(avatar);
    const halvorn::SkeletonPose* pose = avatar != nullptr ? avatar->m_AvatarSkeletonPose.Get() : nullptr;
    const auto nodeOf = [&](uint32_t path) {
        return skeleton != nullptr ? halvorn::FindSkeletonNodeIndex(*skeleton, path) : -1;
    };

    // Constants are compared with the avatar's skeleton pose rather than with scene transforms. A
    // node outside the pose leaves the value marked as not present.
    const uint64_t kept = KeptChannels(clipSetBindings, trimConstants, [&](uint64_t c, CurrentChannelValue& value) {
        const int32_t node = nodeOf(clipSetBindings.m_TransformChannels[c].path);
        if (pose == nullptr || node < 0 || uint32_t(node) >= pose->m_Count)
            return;
        const halvorn::xform& x = pose->m_X[node];
        ReadCurrentChannel(clipSetBindings.m_TransformChannels[c].channel, Vector3f(x.t.x, x.t.y, x.t.z),
                           Quaternionf(x.q.x, x.q.y, x.q.z, x.q.w), Vector3f(x.s.x, x.s.y, x.s.z), value);
    });

    // Zero transform slots are requested because values reach the nodes through the layout's node
    // indices. The change mask, the compare flag and the root indices are likewise left at their
    // initial values by this function.
    HierarchyBindings* bindings = NewHierarchyBindings(clipSetBindings, 0, allocator);
    if (bindings == nullptr)
        return nullptr;
    bindings->m_ConstantChannelsSkipped = trimConstants && kept == clipSetBindings.m_AnimatedTransformCount;
    dynamic_array<int32_t> channelNodes(MemoryLabel::TempAlloc);
    channelNodes.resize_uninitialized(kept);
    for (uint64_t c = 0; c < kept; ++c)
        channelNodes[c] = nodeOf(clipSetBindings.m_TransformChannels[c].path);
    BindPropertyValues(*bindings, clipSetBindings, [&](uint32_t path) -> Transform* {
        const int32_t node = nodeOf(path);
        // Without this return, -1 would match the first collected transform that has no node
        // either.
        if (node < 0)
            return nullptr;
        for (const TransformPathEntry& entry : paths)
            if (entry.nodeIndex == node)
                return entry.transform;
        return nullptr;
    });
    // FinishBinding comes second because it starts watching the targets, and nothing after that
    // point can fail.
    if (!ComputeExposedScaleFlags(*bindings, clipSetBindings, kept, avatar, skeletonBindings, allocator) ||
        !FinishBinding(*bindings, clipSetBindings, kept, channelNodes.data(), avatar, controller, false, allocator))
    {
        DestroyHierarchyBindings(bindings, allocator);
        return nullptr;
    }
    return bindings;
}

// Also the cleanup path for half-built bindings, so parts that were not reached are still null
// here. The allocator has to be the one used for binding, since the arrays and the layout came
// from it.
void DestroyHierarchyBindings(HierarchyBindings* bindings, Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // Before anything is freed: a later destruction must not reach freed arrays.
    UnwatchBoundTargets(*bindings);
    DestroyHierarchyValueLayout(bindings->m_ValueLayout, allocator);
    allocator.Deallocate(bindings->m_TransformBindings);
    allocator.Deallocate(bindings->m_FloatBindings);
    allocator.Deallocate(bindings->m_ObjectReferenceBindings);
    allocator.Deallocate(bindings->m_ExposedScaleFlags);
    allocator.Deallocate(bindings);
}
