#pragma once

#include "Runtime/Animation/Bindings/HierarchyBindings.h"

#include <cstdint>

namespace halvorn
{
struct Skeleton;
}

// The steps the two hierarchy binding variants share (this folder's own helpers).

// An object's current value of one constant transform channel, when it has the transform or node.
struct CurrentChannelValue
{
    bool present;
    float values[4];
};

// The channels to keep: every animated one, and the constant ones up to the last whose constant
// differs (by more than 1e-5) from what the object already holds. current has one entry per
// constant channel, in channel order.
uint64_t CountKeptTransformChannels(const ClipSetBindings& clipSetBindings, const CurrentChannelValue* current);

// The layout over the first valueCount values of the clip set (the trimmed channels dropped), with
// unbound node triples per avatar skeleton node and, with a controller, each layer's root-motion flag.
HierarchyValueLayout* CreateHierarchyValueLayout(const halvorn::ControllerConstant* controller,
                                                 const halvorn::ClipSetConstant& clipSet,
                                                 const halvorn::ValueArrayConstant& values, uint32_t valueCount,
                                                 const halvorn::AvatarConstant* avatar,
                                                 halvorn::memory::Allocator& allocator);
void DestroyHierarchyValueLayout(HierarchyValueLayout* layout, halvorn::memory::Allocator& allocator);

// Stores, for every kept channel with a skeleton node (channelNodes, -1 for none), its value index
// in that node's triple.
void MapSkeletonNodeValues(const ClipSetBindings& clipSetBindings, uint64_t keptCount, const int32_t* channelNodes,
                           HierarchyValueLayout& layout);

// The default values from the scene as bound: transforms (or, optimised, the avatar's skeleton
// pose), bound floats and references, and the controller's parameter defaults.
void ReadDefaultValues(const HierarchyBindings& bindings, const halvorn::AvatarConstant* avatar, bool hierarchyPresent);

// Destroyed targets unbind the entries that point at them.
void WatchBoundTargets(HierarchyBindings& bindings);
void UnwatchBoundTargets(HierarchyBindings& bindings);
void WatchBoundTargets(SkeletonTransformBindings& bindings);
void UnwatchBoundTargets(SkeletonTransformBindings& bindings);

// The avatar skeleton, or null without avatar or skeleton.
const halvorn::Skeleton* AvatarSkeleton(const halvorn::AvatarConstant* avatar);

// The object is a rect transform, whose writes go through the change-testing setters.
bool IsRectTransform(const Object& object);
