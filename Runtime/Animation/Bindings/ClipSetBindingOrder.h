#pragma once

#include "Runtime/Animation/AnimationBinding.h"

#include <cstddef>
#include <cstdint>

// How the union of a clip set's bindings is keyed and ordered (the clip-set build's own helpers).

// Whether a binding's curves keep one value in every clip that has them.
enum class ClipSetConstancy : int32_t
{
    kNotSeen = 0,
    kConstant = 2,
    kAnimated = 3,
};

// A rotation curve and an Euler curve on one transform are one value: the attribute of both
// counts as the rotation channel.
struct ClipSetBindingHash
{
    size_t operator()(const GenericBinding& binding) const;
};
struct ClipSetBindingEqual
{
    bool operator()(const GenericBinding& a, const GenericBinding& b) const;
};

// Animated before constant; transform channels first (position, rotation, scale, each by path),
// then by class, floats before object references, custom type, path, script and attribute.
bool ClipSetBindingPrecedes(const GenericBinding& a, ClipSetConstancy constancyA, const GenericBinding& b,
                            ClipSetConstancy constancyB);
