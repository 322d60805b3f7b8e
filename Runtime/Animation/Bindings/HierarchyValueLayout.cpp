/*
 * Decides how many constant transform channels have to stay bound, then builds the per-object
 * layout that says where each value lives and what it starts as. When constants are trimmed,
 * CountKeptTransformChannels runs first, and its result fixes both the value count given to
 * CreateHierarchyValueLayout and the channels MapSkeletonNodeValues walks. ReadDefaultValues comes
 * last, as it needs the created arrays and, for an optimised hierarchy, the mapped node indices.
 * Values are addressed by one running index per kind, so each walk over the channels must count
 * them in the same way.
 */
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Bindings/HierarchyBindingSteps.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/Animation/Core/ValueArrayBinding.h"
#include "Runtime/Animation/Core/ValueArrayOperations.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
using halvorn::memory::Allocator;

// The tolerance within which an object already holds a constant channel.
constexpr float kConstantTolerance = 1e-5f;

// Gives the stride of a channel in the packed constant values: four floats for a quaternion, three
// for position, Euler angles and scale.
uint32_t ConstantFloatCount(uint32_t channel)
{
    return channel == kRotationChannel ? 4 : 3;
}

// Whether the layer's skeleton mask lets the node id through: no mask or an empty one passes
// everything, otherwise the first element with the id decides.
bool LayerPassesNode(const halvorn::LayerConstant* layer, uint32_t nodeID)
{
    const halvorn::SkeletonMask* mask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
    if (mask == nullptr || mask->m_Count == 0)
        return true;
    for (uint32_t i = 0; i < mask->m_Count; ++i)
        if (mask->m_Data[i].m_PathHash == nodeID)
            return mask->m_Data[i].m_Weight > 0.0f;
    // A mask that has entries blocks the ids it does not list.
    return false;
}

// Without a skeleton, or with a bone index outside it, the result is 0, and the layer masks are
// then tested against that id. The negative check has to precede the cast, which would turn -1
// into a huge index.
uint32_t RootMotionNodeID(const halvorn::AvatarConstant* avatar)
{
    const halvorn::Skeleton* skeleton = AvatarSkeleton(avatar);
    if (skeleton == nullptr || avatar->m_RootMotionBoneIndex < 0 ||
        uint32_t(avatar->m_RootMotionBoneIndex) >= skeleton->m_Count)
        return 0;
    return skeleton->m_ID[avatar->m_RootMotionBoneIndex];
}

halvorn::float4 Position4(const Vector3f& v, float w)
{
    return {v.x, v.y, v.z, w};
}
}

// Trimming works by count, so constants can be dropped from the end but not from the middle. With
// 5 animated channels out of 8 and a difference in channel 6 alone, the result is 7: channel 5
// stays although it matches, and channel 7 goes. The current array holds one entry per constant
// channel, starting at the first constant.
uint64_t CountKeptTransformChannels(const ClipSetBindings& clipSetBindings, const CurrentChannelValue* current)
{
    uint64_t kept = clipSetBindings.m_AnimatedTransformCount;
    uint64_t offset = 0;
    for (uint64_t c = clipSetBindings.m_AnimatedTransformCount; c < clipSetBindings.m_TransformCount; ++c)
    {
        const uint32_t count = ConstantFloatCount(clipSetBindings.m_TransformChannels[c].channel);
        const CurrentChannelValue& value = current[c - clipSetBindings.m_AnimatedTransformCount];
        // A value that is not present skips the loop and so counts as matching. The offset test
        // keeps the read inside the constant array; floats past its end are not compared.
        for (uint32_t k = 0; value.present && k < count && offset + k < clipSetBindings.m_ConstantValueCount; ++k)
        {
            // The comparison goes component by component, so a quaternion with all signs flipped
            // counts as different and is kept, even though it describes the same rotation.
            if (std::fabs(value.values[k] - clipSetBindings.m_ConstantValues[offset + k]) > kConstantTolerance)
            {
                kept = c + 1;
                break;
            }
        }
        // Advances by the full stride even after an early break or a skipped comparison, because
        // the constants are packed. Position, rotation and scale in a row start at 0, 3 and 7.
        offset += count;
    }
    return kept;
}

// The avatar, controller and clip set are stored as borrowed pointers and have to outlive the
// layout, while the arrays belong to it. A failed allocation releases what was already built and
// returns null.
HierarchyValueLayout* CreateHierarchyValueLayout(const halvorn::ControllerConstant* controller,
                                                 const halvorn::ClipSetConstant& clipSet,
                                                 const halvorn::ValueArrayConstant& values, uint32_t valueCount,
                                                 const halvorn::AvatarConstant* avatar, Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(HierarchyValueLayout), 8);
    if (memory == nullptr)
        return nullptr;
    HierarchyValueLayout* layout = new (memory) HierarchyValueLayout{};
    layout->m_Avatar = avatar;
    layout->m_Controller = controller;
    layout->m_ClipSet = &clipSet;
    // The first failure makes the later steps fall through to the one cleanup at the end, which
    // relies on unfilled pointers still being null from value initialisation.
    bool failed = false;
    if (const halvorn::Skeleton* skeleton = AvatarSkeleton(avatar); skeleton != nullptr && skeleton->m_Count != 0)
    {
        layout->m_NodeValues = static_cast<halvorn::SkeletonValueBinding*>(
            allocator.Allocate(skeleton->m_Count * sizeof(halvorn::SkeletonValueBinding), 4));
        failed |= layout->m_NodeValues == nullptr;
        if (!failed)
        {
            layout->m_NodeCount = skeleton->m_Count;
            // The allocation is uninitialised, and 0 would name the first value, so nodes without
            // a channel need the explicit unbound marker.
            std::fill_n(layout->m_NodeValues, skeleton->m_Count,
                        halvorn::SkeletonValueBinding{halvorn::kUnboundValueIndex, halvorn::kUnboundValueIndex,
                                                      halvorn::kUnboundValueIndex});
        }
    }
    // The defaults are created from the shortened copy rather than from the full description, so
    // that both describe the same kept values.
    layout->m_Values = failed ? nullptr : halvorn::CopyValueArrayConstant(values, valueCount, allocator);
    layout->m_DefaultValues =
        layout->m_Values != nullptr ? halvorn::CreateValueArray(*layout->m_Values, allocator) : nullptr;
    // If the node array or the copy failed, the defaults are null as well, so this one test covers
    // the whole chain.
    failed |= layout->m_DefaultValues == nullptr;
    if (!failed && controller != nullptr && controller->m_LayerCount != 0)
    {
        layout->m_LayerRootMotionFlags = static_cast<bool*>(allocator.Allocate(controller->m_LayerCount, 1));
        failed |= layout->m_LayerRootMotionFlags == nullptr;
        if (!failed)
        {
            layout->m_LayerCount = controller->m_LayerCount;
            // The id is the same for the whole controller; just the mask differs from layer to
            // layer.
            const uint32_t rootMotionNode = RootMotionNodeID(avatar);
            for (uint32_t i = 0; i < controller->m_LayerCount; ++i)
                layout->m_LayerRootMotionFlags[i] = LayerPassesNode(controller->m_LayerArray[i].Get(), rootMotionNode);
        }
    }
    if (failed)
    {
        DestroyHierarchyValueLayout(layout, allocator);
        return nullptr;
    }
    return layout;
}

void DestroyHierarchyValueLayout(HierarchyValueLayout* layout, Allocator& allocator)
{
    if (layout == nullptr)
        return;
    halvorn::DestroyValueArray(layout->m_DefaultValues, allocator);
    halvorn::DestroyValueArrayConstant(layout->m_Values, allocator);
    allocator.Deallocate(layout->m_NodeValues);
    allocator.Deallocate(layout->m_LayerRootMotionFlags);
    allocator.Deallocate(layout);
}

// Numbers the channels the way BindHierarchy does, with Euler channels counted as rotations.
// channelNodes must hold keptCount entries, with -1 for channels that have no node.
void MapSkeletonNodeValues(const ClipSetBindings& clipSetBindings, uint64_t keptCount, const int32_t* channelNodes,
                           HierarchyValueLayout& layout)
{
    if (layout.m_NodeValues == nullptr)
        return;
    uint32_t positions = 0, rotations = 0, scales = 0;
    for (uint64_t c = 0; c < keptCount; ++c)
    {
        const uint32_t channel = clipSetBindings.m_TransformChannels[c].channel;
        uint32_t* running = channel == kPositionChannel                               ? &positions
                            : channel == kRotationChannel || channel == kEulerChannel ? &rotations
                                                                                      : &scales;
        // The index is taken before the node is checked, so channels without a node still use one
        // up. Three position channels on node 4, on no node and on node 2 give node 4 index 0 and
        // node 2 index 2.
        const uint32_t index = (*running)++;
        const int32_t node = channelNodes[c];
        if (node < 0 || uint32_t(node) >= layout.m_NodeCount)
            continue;
        // When two channels of the same kind name one node, the later index replaces the earlier
        // one.
        halvorn::SkeletonValueBinding& triple = layout.m_NodeValues[node];
        (running == &positions   ? triple.m_PositionIndex
         : running == &rotations ? triple.m_QuaternionIndex
                                 : triple.m_ScaleIndex) = index;
    }
}

// Expects the layout and its default array to exist. Slots with no source keep what
// CreateValueArray put in them.
void ReadDefaultValues(const HierarchyBindings& bindings, const halvorn::AvatarConstant* avatar, bool hierarchyPresent)
{
    HierarchyValueLayout& layout = *bindings.m_ValueLayout;
    halvorn::ValueArray& defaults = *layout.m_DefaultValues;
    if (hierarchyPresent)
    {
        uint32_t positions = 0, rotations = 0, scales = 0;
        for (uint64_t i = 0; i < bindings.m_TransformCount; ++i)
        {
            const BoundCurve& bound = bindings.m_TransformBindings[i];
            const Transform* transform = static_cast<const Transform*>(bound.targetObject);
            if (bound.kind == int32_t(kPositionChannel))
            {
                // Counted even when the target is null, so that later positions land in their own
                // slots; rotations and scales follow the same rule.
                const uint32_t at = positions++;
                if (transform != nullptr && at < defaults.m_PositionCount)
                    defaults.m_PositionValues[at] = Position4(transform->GetLocalPosition(), 0.0f);
            }
            else if (bound.kind == int32_t(kRotationChannel) || bound.kind == int32_t(kEulerChannel))
            {
                // Euler channels also start from the transform's quaternion, since they share the
                // quaternion values with rotation channels.
                const uint32_t at = rotations++;
                if (transform == nullptr || at >= defaults.m_QuaternionCount)
                    continue;
                const Quaternionf& q = transform->GetLocalRotation();
                defaults.m_QuaternionValues[at] = {q.x, q.y, q.z, q.w};
            }
            else if (bound.kind == int32_t(kScaleChannel))
            {
                const uint32_t at = scales++;
                if (transform != nullptr && at < defaults.m_ScaleCount)
                    defaults.m_ScaleValues[at] = Position4(transform->GetLocalScale(), 1.0f);
            }
        }
    }
    else if (avatar != nullptr && !avatar->m_AvatarSkeletonPose.IsNull() && layout.m_NodeValues != nullptr)
    {
        const halvorn::SkeletonPose& pose = *avatar->m_AvatarSkeletonPose;
        // The smaller of the two counts keeps the copy within both the node indices and the pose.
        halvorn::ValueArrayFromSkeletonPose(std::min(layout.m_NodeCount, pose.m_Count), pose, layout.m_NodeValues,
                                            defaults);
    }
    // Curves that did not resolve have kind 0 and are skipped, because there is no target to read
    // from. The second bound keeps the writes inside the default array.
    for (uint64_t i = 0; i < bindings.m_FloatCount && i < defaults.m_FloatCount; ++i)
        if (bindings.m_FloatBindings[i].kind != 0)
            defaults.m_FloatValues[i] = GetBoundFloat(bindings.m_FloatBindings[i]);
    for (uint64_t i = 0; i < bindings.m_ObjectReferenceCount && i < defaults.m_IntCount; ++i)
        if (bindings.m_ObjectReferenceBindings[i].kind != 0)
            defaults.m_IntValues[i] = GetBoundObjectReference(bindings.m_ObjectReferenceBindings[i]);
    const halvorn::ControllerConstant* controller = layout.m_Controller;
    // The index map is used only if its length equals the controller's value count; otherwise the
    // defaults read so far stand. The copy comes last so that it replaces scene values already
    // read into the same slots.
    if (controller != nullptr && !controller->m_Values.IsNull() && !controller->m_DefaultValues.IsNull() &&
        layout.m_ClipSet->m_ControllerValueIndices != nullptr &&
        layout.m_ClipSet->m_ControllerValueCount == controller->m_Values->m_Count)
    {
        // Animator-parameter curves start from the controller's defaults, not from the scene.
        halvorn::CopyValuesBySourceMap(*controller->m_Values, *controller->m_DefaultValues, *layout.m_Values, defaults,
                                       layout.m_ClipSet->m_ControllerValueIndices);
    }
}
