#pragma once

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/Core/Allocator.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class AnimationBindingRegistry;
class Transform;
struct ClipSetBindings;
namespace halvorn
{
struct AvatarConstant;
struct ClipSetConstant;
struct ControllerConstant;
struct SkeletonPose;
struct SkeletonValueBinding;
struct ValueArray;
struct ValueArrayConstant;
}

// One transform of an animated hierarchy, in depth-first order from the root: the id of its path
// below the root (0 for the root), and its node in the avatar's skeleton (or, optimised, in the
// skeleton's name array), -1 when none.
struct TransformPathEntry
{
    uint32_t pathID;
    Transform* transform;
    int32_t nodeIndex;
};

// A transform an optimised hierarchy keeps: a direct child of the root, with its skeleton node and
// the node of the root bone of the skinned mesh it carries (the node itself without one).
struct ExposedTransform
{
    Transform* transform;
    int32_t nodeIndex;
    int32_t skinningNodeIndex;
};

// The transforms of one object that stand for the avatar's skeleton nodes.
struct SkeletonTransformBindings
{
    uint32_t m_NodeCount;
    // Per node the bound transform, or null (also once the transform is destroyed).
    Transform** m_NodeTransforms;
    // 3 when at least one node was bound.
    int32_t m_Flags;
    int32_t m_RootInstanceID;
    uint64_t m_ExposedCount;
    ExposedTransform* m_ExposedTransforms;
    // The bound transforms' local values; null without skeleton.
    halvorn::SkeletonPose* m_DefaultPose;
};

// Where the values of one bound object live: the (possibly trimmed) value description, the scene's
// values at bind time, the value indices of each skeleton node and which layers pass the root-motion
// node.
struct HierarchyValueLayout
{
    halvorn::ValueArrayConstant* m_Values;
    halvorn::ValueArray* m_DefaultValues;
    // Per avatar skeleton node; null without skeleton.
    uint32_t m_NodeCount;
    halvorn::SkeletonValueBinding* m_NodeValues;
    // Per controller layer; null without controller.
    uint32_t m_LayerCount;
    bool* m_LayerRootMotionFlags;
    const halvorn::AvatarConstant* m_Avatar;
    const halvorn::ControllerConstant* m_Controller;
    const halvorn::ClipSetConstant* m_ClipSet;
};

// A clip set bound to one object's hierarchy: the write targets of every kept value.
struct HierarchyBindings
{
    // Per kept transform channel: kind = channel (1 to 4), target the transform or null.
    uint64_t m_TransformCount;
    BoundCurve* m_TransformBindings;
    uint64_t m_FloatCount;
    BoundCurve* m_FloatBindings;
    uint64_t m_ObjectReferenceCount;
    BoundCurve* m_ObjectReferenceBindings;
    // Optimised hierarchy: per exposed transform, whether a scale channel animates its node or an
    // ancestor of it.
    uint64_t m_ExposedCount;
    bool* m_ExposedScaleFlags;
    // The transform change bits the bindings can cause (position and rotation 3, scale 8).
    int32_t m_ChangeMask;
    // A rect transform is involved: only values that moved are written.
    bool m_CompareBeforeWrite;
    HierarchyValueLayout* m_ValueLayout;
    // Trimming was asked for and kept exactly the animated channels.
    bool m_ConstantChannelsSkipped;
    // The value indices of the root's own channels, -1 for none.
    int32_t m_RootPositionIndex;
    int32_t m_RootRotationIndex;
    int32_t m_RootScaleIndex;
};

// Appends the root (path id 0) and every descendant in depth-first child order; a path id is the
// CRC-32 of the "/"-joined names below the root. With useSkeleton the node is looked up in the
// avatar skeleton by id, else in the skeleton's name array.
void CollectTransformPaths(Transform& root, dynamic_array<TransformPathEntry>& list,
                           const halvorn::AvatarConstant* avatar, bool useSkeleton);

// Hierarchy present: the transforms of the human's skeleton nodes and their ancestors.
SkeletonTransformBindings* BindSkeletonTransforms(Transform& root, const halvorn::AvatarConstant* avatar,
                                                  halvorn::memory::Allocator& allocator);
// Optimised hierarchy: the direct children of the root that stand for a skeleton node.
SkeletonTransformBindings* BindExposedTransforms(Transform& root, const halvorn::AvatarConstant* avatar,
                                                 halvorn::memory::Allocator& allocator);
// Stops watching the transforms before anything is freed; nothing for null.
void DestroySkeletonTransformBindings(SkeletonTransformBindings* bindings, halvorn::memory::Allocator& allocator);

// Binds the clip set to the hierarchy under root. trimConstants drops the trailing constant
// channels the objects already hold.
HierarchyBindings* BindHierarchy(const ClipSetBindings& clipSetBindings, Transform& root,
                                 const halvorn::AvatarConstant* avatar, const halvorn::ControllerConstant* controller,
                                 bool trimConstants, halvorn::memory::Allocator& allocator);
// The optimised variant: transform values go through the avatar's skeleton pose.
HierarchyBindings* BindOptimizedHierarchy(const ClipSetBindings& clipSetBindings, Transform& root,
                                          const halvorn::AvatarConstant* avatar,
                                          const halvorn::ControllerConstant* controller,
                                          const SkeletonTransformBindings& skeletonBindings, bool trimConstants,
                                          halvorn::memory::Allocator& allocator);
// Stops watching the targets before anything is freed; nothing for null.
void DestroyHierarchyBindings(HierarchyBindings* bindings, halvorn::memory::Allocator& allocator);

// Object references bind through custom bindings and script fields only, never through class tables.
int32_t ResolveObjectReferenceBinding(AnimationBindingRegistry& registry, const GenericBinding& binding,
                                      Transform& transform, BoundCurve& bound);
