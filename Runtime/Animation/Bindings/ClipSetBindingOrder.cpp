/*
 * Decides when two clip bindings count as one value and in which order the distinct ones get their
 * slots. The hash and equality serve as the map's key functions and must agree, so both fold Euler
 * into rotation; the precedence serves std::sort and must stay a strict weak ordering.
 */
#include "Runtime/Animation/Bindings/ClipSetBindingOrder.h"

#include "Runtime/Animation/Bindings/ClipSetBindings.h"

#include "Runtime/ObjectModel/GameObjects/Transform.h"

namespace
{

bool IsRotation(uint32_t attribute)
{
    return attribute == kRotationChannel || attribute == kEulerChannel;
}

uint32_t FoldEuler(uint32_t attribute)
{
    return attribute == kEulerChannel ? kRotationChannel : attribute;
}

// Transforms sort before every other class.
int32_t ClassRank(uint16_t classID)
{
    return classID == Transform::kClassID ? -1 : int32_t(classID);
}

// -1, 0 or 1 as a compares before, equal to or after b.
template<class T>
int Compare(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}
}

size_t ClipSetBindingHash::operator()(const GenericBinding& binding) const
{
    // 0x20002 is the rotation channel 2 times 0x10001, so Euler (4) hashes as 2 would; unfolded it
    // would give 0x40004 and equal keys could land in different buckets.
    const uint32_t attribute = IsRotation(binding.attribute) ? 0x20002u : binding.attribute * 0x10001u;
    return uint32_t(binding.path ^ attribute);
}

bool ClipSetBindingEqual::operator()(const GenericBinding& a, const GenericBinding& b) const
{
    // Custom type is ignored between two rotations because Euler bindings keep their rotation
    // order in it.
    return a.path == b.path && a.script == b.script && a.classID == b.classID && a.isPPtrCurve == b.isPPtrCurve &&
           FoldEuler(a.attribute) == FoldEuler(b.attribute) &&
           (a.customType == b.customType || (IsRotation(a.attribute) && IsRotation(b.attribute)));
}

bool ClipSetBindingPrecedes(const GenericBinding& a, ClipSetConstancy constancyA, const GenericBinding& b,
                            ClipSetConstancy constancyB)
{
    // kAnimated (3) is greater than kConstant (2), hence the reversed comparison.
    if (constancyA != constancyB)
        return constancyA > constancyB;
    if (a.classID == Transform::kClassID && b.classID == Transform::kClassID)
    {
        if (const int channel = Compare(FoldEuler(a.attribute), FoldEuler(b.attribute)))
            return channel < 0;
        return a.path < b.path;
    }
    const int order[] = {
        Compare(ClassRank(a.classID), ClassRank(b.classID)),
        Compare(a.isPPtrCurve, b.isPPtrCurve),
        Compare(a.customType, b.customType),
        Compare(a.path, b.path),
        Compare(a.script.GetInstanceID(), b.script.GetInstanceID()),
        Compare(FoldEuler(a.attribute), FoldEuler(b.attribute)),
    };
    for (const int difference : order)
        if (difference != 0)
            return difference < 0;
    return false;
}
