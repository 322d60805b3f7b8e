#pragma once

#include <cstdint>

class Transform;
struct HierarchyBindings;
struct SkeletonTransformBindings;
namespace halvorn
{
struct SkeletonPose;
struct ValueArray;
}

// Writes an evaluated value array into the scene through the bindings of one object. Transform
// writes only raise pending change flags; DispatchTransformChanges (or WriteRootTransform) sends
// the notifications for the whole hierarchy in one pass.

// Float value i into float binding i. Every run of consecutive changed values of one component
// ends with one AwakeFromLoad (16) on it; a changed rect transform value marks its position pending.
void WriteFloatBindings(const HierarchyBindings& bindings, const halvorn::ValueArray& values);
// Integer value i (an instance ID) into object-reference binding i, with the same awake rule.
void WriteObjectReferenceBindings(const HierarchyBindings& bindings, const halvorn::ValueArray& values);
// Positions, rotations and scales into the bound transforms, except skipped (the root, when its own
// channels go through WriteRootTransform), and null targets.
void WriteTransformBindings(const HierarchyBindings& bindings, const halvorn::ValueArray& values,
                            const Transform* skipped);
// Whether WriteRootTransform has anything to write.
bool RootHasWritableChannels(const HierarchyBindings& bindings, bool applyingRootMotion);
// The root's own channels (its scale only while root motion moves it), then the hierarchy's
// pending changes are sent.
void WriteRootTransform(const HierarchyBindings& bindings, const halvorn::ValueArray& values, Transform& root,
                        bool applyingRootMotion);
// Nodes from firstNode on: local position and rotation of each bound transform (scale is never
// written); 1 leaves the skeleton root alone.
void WriteSkeletonPose(const SkeletonTransformBindings& bindings, const halvorn::SkeletonPose& pose,
                       uint32_t firstNode);
// Sends the pending changes of the transform's hierarchy.
void DispatchTransformChanges(Transform& transform);
