#pragma once

#include "Runtime/Animation/AnimationBinding.h"
#include "Runtime/Animation/Core/Allocator.h"

#include <cstdint>

class AnimationClip;
namespace halvorn
{
struct ClipSetConstant;
struct ControllerConstant;
struct ValueArrayConstant;
}

// What a transform binding animates (the attribute of a class-4 binding, and a transform
// bound value's kind).
enum TransformChannelKind : uint32_t
{
    kPositionChannel = 1,
    kRotationChannel = 2,
    kScaleChannel = 3,
    // A rotation given as Euler angles.
    kEulerChannel = 4,
};

// One animated transform value: the transform's path id and its channel.
struct TransformChannel
{
    uint32_t path;
    uint32_t channel;
};

// The union of the curves of a set of clips (a controller's, or a clip playable's), computed once
// and shared by every object that plays the set: the distinct bindings in value-slot order, the
// transform channels (animated ones first, then those every clip holds at one constant value) and,
// in the clip set, the value description and the per-clip tables that bind each clip's sampled
// curves to the value slots.
struct ClipSetBindings
{
    // Float bindings: slot i is float value i.
    uint64_t m_GenericCount;
    GenericBinding* m_GenericBindings;
    // Object-reference bindings: slot i is integer value i.
    uint64_t m_ObjectReferenceCount;
    GenericBinding* m_ObjectReferenceBindings;
    // The leading channels that at least one clip animates.
    uint64_t m_AnimatedTransformCount;
    uint64_t m_TransformCount;
    TransformChannel* m_TransformChannels;
    // The values of the constant channels in channel order: 3 floats each, 4 for a rotation.
    uint64_t m_ConstantValueCount;
    float* m_ConstantValues;
    halvorn::ClipSetConstant* m_ClipSet;
};

// A clip's curves are refused beyond this many: its index tables hold signed 16-bit curve numbers.
constexpr uint32_t kMaxClipSetCurvesPerClip = 32767;

// Builds the union over the clips (null entries and clips without a muscle clip add nothing; a clip
// whose curves do not fit the index tables is refused with an error and adds nothing either).
// controllerValues, when given, is the controller's parameter description: animator-parameter
// curves are linked to its entries. Everything in the result comes from the allocator; null when
// it cannot serve the result.
ClipSetBindings* CreateClipSetBindings(AnimationClip* const* clips, uint32_t clipCount, uint32_t layerCount,
                                       const halvorn::ValueArrayConstant* controllerValues,
                                       halvorn::memory::Allocator& allocator);
// The bindings of a controller's clips (references resolved, loading clips when needed), with one
// value mask per layer from the layer's skeleton mask. Null for a null controller.
ClipSetBindings* CreateClipSetBindingsForController(const halvorn::ControllerConstant* controller,
                                                    const PPtr<AnimationClip>* clips, uint32_t clipCount,
                                                    halvorn::memory::Allocator& allocator);
// One layer, no controller parameters: what a clip playable evaluates.
ClipSetBindings* CreateClipSetBindingsForClips(AnimationClip* const* clips, uint32_t clipCount,
                                               halvorn::memory::Allocator& allocator);
// Nothing for null.
void DestroyClipSetBindings(ClipSetBindings* bindings, halvorn::memory::Allocator& allocator);
