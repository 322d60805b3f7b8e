#pragma once

#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/Animation/Core/ValueArray.h"

#include <cstdint>

class BlobWriter;

// How the sampled curves of one clip fill a value array, and how value arrays meet skeleton poses.
namespace halvorn
{
struct ClipMuscleConstant;

// Per value of the target value array, the first curve sample that drives it, -1 for none.
struct ValueArrayBindingTables
{
    // Three samples x, y, z.
    const int16_t* m_PositionIndices;
    // Four samples x, y, z, w.
    const int16_t* m_QuaternionIndices;
    // Three samples, degrees, turned into a quaternion by the rotation order (0 to 5) of the value.
    const int16_t* m_EulerIndices;
    const int16_t* m_RotationOrders;
    const int16_t* m_ScaleIndices;
    const int16_t* m_FloatIndices;
    // One sample, truncated to a row number of the integer table.
    const int16_t* m_IntIndices;
    const int32_t* m_IntTable;
};

// The value indices of one bound skeleton node; kUnboundValueIndex where a component is not bound.
struct SkeletonValueBinding
{
    uint32_t m_PositionIndex;
    uint32_t m_QuaternionIndex;
    uint32_t m_ScaleIndex;
};
constexpr uint32_t kUnboundValueIndex = 0xFFFFFFFFu;

// Euler angles in degrees (x, y, z) as a quaternion, for rotation order 0 to 5 (0: about x, then y,
// then z), through the runtime's polynomial sine and cosine; not renormalised.
float4 EulerToQuaternion(float4 degrees, int32_t order);

// Fills every value but the bools: from the samples where a table names them (mask true), else from
// the defaults with the mask set to undrivenFlag. intRowStride is the integer table's row size in
// bytes.
void ValueArrayFromClipSamples(const ValueArray& defaults, const float* samples, const ValueArrayBindingTables& tables,
                               uint32_t intRowStride, ValueArray& destination, ValueArrayMask& destinationMask,
                               bool undrivenFlag);
// For the driven (masked and bound) positions, quaternions, scales and floats: their start and stop
// values from the clip's deltas, and the reference values from its reference pose (the start values
// without one). Values whose curves lie past the clip's arrays are left as they are.
void ValueArrayDeltasFromClip(const ClipMuscleConstant& clip, const ValueArrayBindingTables& tables,
                              const ValueArrayMask& driven, ValueArray& start, ValueArray& stop, ValueArray& reference);

// Writes the chain from node up to (not including) stopNode, parents first, into the destination
// pose: bound components from the value array, the others from the default pose's entry of the node's
// binding. Nothing for node -1 or node = stopNode; stopNode -1 runs up to the root.
void SkeletonPoseFromValueArrayChain(const Skeleton& skeleton, const SkeletonPose& defaultPose,
                                     const ValueArray& values, const SkeletonValueBinding* bindings,
                                     const int32_t* nodeToBinding, SkeletonPose& destination, int32_t node,
                                     int32_t stopNode);
// The mirror image: the chain's pose entries into the value array, unbound components skipped.
void ValueArrayFromSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& source,
                                     const SkeletonValueBinding* bindings, const int32_t* nodeToBinding,
                                     ValueArray& destination, int32_t node, int32_t stopNode);
// Pose entry i into the value array through binding i, for i below nodeCount.
void ValueArrayFromSkeletonPose(uint32_t nodeCount, const SkeletonPose& source, const SkeletonValueBinding* bindings,
                                ValueArray& destination);

// The flattened form: the record at alignment 8, then bools (1), ints and floats (4), positions,
// quaternions and scales (16); a zero count writes a null pointer and no data.
void WriteValueArray(BlobWriter& writer, const ValueArray& values);
}
