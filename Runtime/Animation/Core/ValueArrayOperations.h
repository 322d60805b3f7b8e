#pragma once

#include "Runtime/Animation/Core/ValueArray.h"

// What the animator and the controllers run on value arrays every frame: copies, weighted sums,
// layer blending and additive differences. Caller-owned records, no allocation. Bools and triggers
// are copied but never masked, blended or accumulated.
namespace halvorn
{
// The first min(source count, destination count) values of each kind.
void CopyValueArray(const ValueArray& source, ValueArray& destination);
// Value i of each kind where the mask's flag i is set (bools only as far as the mask has bool flags).
void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);
// For each destination entry i with map[i] = j not -1: when source entry j has the same type, the
// source value at its index goes to the destination value at entry i's index. Other pairs are
// skipped, as are indices past their array.
void CopyValuesByDestinationMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                                const ValueArrayConstant& destinationConstant, ValueArray& destination,
                                const int32_t* map);
// The same with the map indexed by source entry, naming the destination entry.
void CopyValuesBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map);

// One step of a weighted sum: every value the source mask flags gains weight times its source value
// (quaternions sign-aligned to the sum, not normalised); the first step of a value clears it and
// flags it written. An int takes the source's value only when weight is above its heaviest so far.
void AccumulateValueArray(ValueArray& sum, ValueArrayWeight& weights, ValueArrayMask& written, const ValueArray& source,
                          const ValueArrayMask& sourceMask, float weight);
// Ends a weighted sum: written values whose weight stayed below 1 take the rest from the defaults
// (when given), then every written quaternion is normalised. Ints are not touched.
void FinishValueArrayAccumulation(ValueArray& sum, const ValueArrayMask& written, const ValueArrayWeight& weights,
                                  const ValueArray* defaults);
// Blends one layer into the layered output where the layer mask is set, from the defaults where no
// lower layer wrote a value yet (its untouched flag, cleared here) and from the output otherwise.
void BlendValueArrayLayer(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                          bool additive, ValueArray& output, ValueArrayMask& untouched, float weight);
// The values less the reference (a quaternion turned back by it), where the mask is set.
void SubtractValueArrayReference(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
// output += weight * (a - b) where the mask is set (for quaternions the weighted rotation from b to a).
void AddValueArrayDifference(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                             float weight);
}
