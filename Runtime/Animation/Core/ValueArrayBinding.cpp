/*
 * Moves values between clip curves, typed value arrays and skeleton poses. Binding tables give the
 * first curve of each value, and a negative entry or a missing table means that no curve drives
 * it. Clip samples become values plus a mask of what was written, and a clip's start, stop and
 * reference values are read through the same tables. Skeleton bindings then link a node's
 * position, rotation and scale to array slots, in either direction. The last function serializes a
 * whole value array.
 */
#include "Runtime/Animation/Core/ValueArrayBinding.h"

#include "Runtime/Animation/Core/BlobFlattening.h"
#include "Runtime/Animation/Core/FastTrig.h"
#include "Runtime/Animation/Core/MuscleClip.h"

namespace halvorn
{
namespace valuebinding
{
// Per rotation order, the signs of the two product sums of the Euler conversion.
struct RotationOrderSigns
{
    // Signs for the products led by cos(y/2), lane by lane in x, y, z, w.
    float4 first;
    // Signs for the products led by sin(y/2). The rotation orders differ in these signs alone; the
    // products themselves are the same for all six.
    float4 second;
};
constexpr RotationOrderSigns kRotationOrderSigns[6] = {
    {{1, 1, 1, 1}, {-1, 1, -1, 1}}, {{1, 1, 1, 1}, {1, 1, -1, -1}}, {{1, -1, 1, 1}, {-1, 1, 1, 1}},
    {{1, 1, 1, 1}, {-1, 1, 1, -1}}, {{1, -1, 1, 1}, {1, 1, -1, 1}}, {{1, -1, 1, 1}, {1, 1, 1, -1}},
};

// Reads three consecutive samples with no range check, so the caller must pass a curve index that
// has two more after it.
float4 Vector3At(const float* samples, int32_t first, float w)
{
    return {samples[first], samples[first + 1], samples[first + 2], w};
}

// The clip's start, stop and reference values of `width` curves from `first` (missing lanes w).
void ReadDeltas(const ClipMuscleConstant& clip, int32_t first, int width, float w, float4& start, float4& stop,
                float4& reference)
{
    // The deltas are read unchecked; callers first make sure that first + width is within the
    // delta count.
    const ValueDelta* deltas = clip.m_ValueArrayDelta.Get();
    const float* pose = clip.m_ValueArrayReferencePose.Get();
    // The reference pose is used for the whole group or not at all. Curves 4 to 6 need a pose of
    // at least 7 entries; with 6, all three lanes take the start values instead, so a vector does
    // not mix the two sources.
    const bool hasReference =
        pose != nullptr && static_cast<uint64_t>(first) + width <= clip.m_ValueArrayReferencePoseCount;
    // Lane 3 is preset to w and is overwritten when width is 4. A width of 3 keeps it, which gives
    // positions 0 and scales 1 there.
    float lanes[3][4] = {{0, 0, 0, w}, {0, 0, 0, w}, {0, 0, 0, w}};
    for (int lane = 0; lane < width; ++lane)
    {
        lanes[0][lane] = deltas[first + lane].m_Start;
        lanes[1][lane] = deltas[first + lane].m_Stop;
        lanes[2][lane] = hasReference ? pose[first + lane] : deltas[first + lane].m_Start;
    }
    start = {lanes[0][0], lanes[0][1], lanes[0][2], lanes[0][3]};
    stop = {lanes[1][0], lanes[1][1], lanes[1][2], lanes[1][3]};
    reference = {lanes[2][0], lanes[2][1], lanes[2][2], lanes[2][3]};
}

// Runs read(i, first curve) for each masked value i whose table entry is set and whose `width`
// curves lie inside the clip's deltas.
template<class Read>
void ForEachDrivenValue(uint32_t count, const int16_t* indices, const bool* driven, int width, uint32_t deltaCount,
                        Read read)
{
    if (indices == nullptr)
        return;
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t first = indices[i];
        // Values that fail a test are not visited, so the outputs keep what they held before. The
        // sum is done in 64 bits, where it cannot overflow.
        if (driven[i] && first >= 0 && static_cast<uint64_t>(first) + width <= deltaCount)
            read(i, first);
    }
}

int32_t Entry(const int16_t* indices, uint32_t i)
{
    // A missing table reads as -1 throughout, so callers handle it exactly like a value without a
    // curve.
    return indices != nullptr ? indices[i] : -1;
}

void WriteNodeToPose(const SkeletonPose& defaultPose, const ValueArray& values, const SkeletonValueBinding& binding,
                     int32_t bindingIndex, xform& target)
{
    // The default pose is indexed by binding, while the target was picked by node index. The two
    // numberings can differ, so they must not be swapped.
    const xform& fallback = defaultPose.m_X[static_cast<uint32_t>(bindingIndex)];
    target.t =
        binding.m_PositionIndex != kUnboundValueIndex ? values.m_PositionValues[binding.m_PositionIndex] : fallback.t;
    target.q = binding.m_QuaternionIndex != kUnboundValueIndex ? values.m_QuaternionValues[binding.m_QuaternionIndex]
                                                               : fallback.q;
    target.s = binding.m_ScaleIndex != kUnboundValueIndex ? values.m_ScaleValues[binding.m_ScaleIndex] : fallback.s;
}

void WritePoseToValues(const xform& x, const SkeletonValueBinding& binding, ValueArray& values)
{
    // Unbound channels are skipped with no fallback, unlike in WriteNodeToPose: there is no slot
    // to write to.
    if (binding.m_PositionIndex != kUnboundValueIndex)
        values.m_PositionValues[binding.m_PositionIndex] = x.t;
    if (binding.m_QuaternionIndex != kUnboundValueIndex)
        values.m_QuaternionValues[binding.m_QuaternionIndex] = x.q;
    if (binding.m_ScaleIndex != kUnboundValueIndex)
        values.m_ScaleValues[binding.m_ScaleIndex] = x.s;
}

// visit(node, binding index) along the chain from the top down; nodes without a binding are passed.
template<class Visit>
void VisitChainTopDown(const Skeleton& skeleton, const int32_t* nodeToBinding, int32_t node, int32_t stopNode,
                       Visit visit)
{
    // The stop node itself is not visited. A negative parent ends the walk as well, so a stop node
    // that is not an ancestor, or -1, gives the chain from its root.
    if (node < 0 || node == stopNode)
        return;
    // Recursing before visiting yields parents first: with parents 5 to 2 to 0, starting at 5 and
    // stopping at 0 visits 2, then 5. The recursion is as deep as the chain is long.
    VisitChainTopDown(skeleton, nodeToBinding, skeleton.m_Node[static_cast<uint32_t>(node)].m_ParentId, stopNode,
                      visit);
    const int32_t binding = nodeToBinding[node];
    if (binding >= 0)
        visit(node, binding);
}

template<class T>
void FlattenKind(BlobWriter& writer, uint32_t count, const OffsetPtr<T>& values, size_t alignment)
{
    // The count goes out ahead of its array, as the pair is declared in ValueArrayRecord.
    writer.WriteValue(count);
    // A zero count is written as no array, whatever the field holds.
    const OffsetPtr<T> target(count != 0 ? values.Get() : nullptr);
    memory::FlattenValueArray(writer, target, count, alignment);
}
}

float4 EulerToQuaternion(float4 degrees, int32_t order)
{
    // Degrees to radians, halved, then divided by 2 pi: half the angle, measured in turns. 90
    // degrees gives 0.125.
    auto halfTurns = [](float angle) { return angle * 0.017453292f * 0.5f * 0.15915494f; };
    const float hx = halfTurns(degrees.x), hy = halfTurns(degrees.y), hz = halfTurns(degrees.z);
    const float cx = FastCosOfTurns(hx), cy = FastCosOfTurns(hy), cz = FastCosOfTurns(hz);
    // The sine is the cosine a quarter turn earlier, so one fast function serves for both.
    const float sx = FastCosOfTurns(hx - 0.25f), sy = FastCosOfTurns(hy - 0.25f), sz = FastCosOfTurns(hz - 0.25f);
    // An order outside 0 to 5 uses the signs of order 0. That includes the -1 that Entry returns
    // when there is no rotation order table.
    const valuebinding::RotationOrderSigns& signs =
        valuebinding::kRotationOrderSigns[order >= 0 && order < 6 ? order : 0];
    // Order 0 works out to the product z * y * x, with x applied first. For (90, 0, 0) the sines
    // of y and z are 0, leaving about (0.7071, 0, 0, 0.7071) in all six orders.
    const float4 first = signs.first * float4{sx, sx, cx, cx} * float4{cy, cy, cy, cy} * float4{cz, sz, sz, cz};
    const float4 second = signs.second * float4{cx, cx, sx, sx} * float4{sy, sy, sy, sy} * float4{sz, cz, cz, sz};
    return first + second;
}

void ValueArrayFromClipSamples(const ValueArray& defaults, const float* samples, const ValueArrayBindingTables& tables,
                               uint32_t intRowStride, ValueArray& destination, ValueArrayMask& destinationMask,
                               bool undrivenFlag)
{
    using valuebinding::Entry;
    // The destination's counts drive all the loops, so the defaults and the mask need at least as
    // many entries of each kind. Bools are not touched. A value without a curve takes its default,
    // and its flag becomes undrivenFlag, which lets the caller choose whether defaults count as
    // written.
    for (uint32_t i = 0; i < destination.m_PositionCount; ++i)
    {
        const int32_t k = Entry(tables.m_PositionIndices, i);
        destination.m_PositionValues[i] =
            k < 0 ? defaults.m_PositionValues[i] : valuebinding::Vector3At(samples, k, 0.0f);
        destinationMask.m_PositionValues[i] = k < 0 ? undrivenFlag : true;
    }
    for (uint32_t i = 0; i < destination.m_QuaternionCount; ++i)
    {
        const int32_t k = Entry(tables.m_QuaternionIndices, i);
        const int32_t e = Entry(tables.m_EulerIndices, i);
        float4& q = destination.m_QuaternionValues[i];
        // Quaternion curves win over Euler curves when a value has both, and the default is used
        // when it has neither. The four quaternion samples are copied as they are, without
        // normalizing.
        if (k >= 0)
            q = float4{samples[k], samples[k + 1], samples[k + 2], samples[k + 3]};
        else if (e >= 0)
            q = EulerToQuaternion(valuebinding::Vector3At(samples, e, 0.0f), Entry(tables.m_RotationOrders, i));
        else
            q = defaults.m_QuaternionValues[i];
        destinationMask.m_QuaternionValues[i] = k < 0 && e < 0 ? undrivenFlag : true;
    }
    for (uint32_t i = 0; i < destination.m_ScaleCount; ++i)
    {
        const int32_t k = Entry(tables.m_ScaleIndices, i);
        // The fourth lane of a sampled scale is 1, where a sampled position gets 0.
        destination.m_ScaleValues[i] = k < 0 ? defaults.m_ScaleValues[i] : valuebinding::Vector3At(samples, k, 1.0f);
        destinationMask.m_ScaleValues[i] = k < 0 ? undrivenFlag : true;
    }
    for (uint32_t i = 0; i < destination.m_FloatCount; ++i)
    {
        const int32_t k = Entry(tables.m_FloatIndices, i);
        destination.m_FloatValues[i] = k < 0 ? defaults.m_FloatValues[i] : samples[k];
        destinationMask.m_FloatValues[i] = k < 0 ? undrivenFlag : true;
    }
    for (uint32_t i = 0; i < destination.m_IntCount; ++i)
    {
        const int32_t k = Entry(tables.m_IntIndices, i);
        if (k < 0)
        {
            destination.m_IntValues[i] = defaults.m_IntValues[i];
            destinationMask.m_IntValues[i] = undrivenFlag;
            continue;
        }
        // The sample is a row number: truncated toward zero, negative and NaN samples give row 0.
        const float sample = samples[k];
        // Samples of 2^32 and above also give row 0, since the limit keeps the conversion in
        // range. NaN fails both comparisons. 2.9 gives row 2 and 0.5 gives row 0.
        const uint64_t row = sample >= 1.0f && sample < 4294967296.0f ? static_cast<uint64_t>(sample) : 0;
        const auto* table = reinterpret_cast<const uint8_t*>(tables.m_IntTable);
        int32_t value;
        // The stride is in bytes and the value is the first four bytes of its row: row 2 with a
        // stride of 12 is read at byte 24. Copying the bytes puts no alignment demand on the
        // stride.
        memcpy(&value, table + row * intRowStride, sizeof(value));
        destination.m_IntValues[i] = value;
        destinationMask.m_IntValues[i] = true;
    }
}

void ValueArrayDeltasFromClip(const ClipMuscleConstant& clip, const ValueArrayBindingTables& tables,
                              const ValueArrayMask& driven, ValueArray& start, ValueArray& stop, ValueArray& reference)
{
    using valuebinding::ForEachDrivenValue;
    using valuebinding::ReadDeltas;
    // Without a delta array the count is taken as 0, so no value passes the range tests and the
    // three outputs stay as they were.
    const uint32_t deltaCount = clip.m_ValueArrayDelta.IsNull() ? 0 : clip.m_ValueArrayDeltaCount;
    // The counts of start bound the loops, so stop, reference and the driven mask must be at least
    // as large in each kind.
    ForEachDrivenValue(start.m_PositionCount, tables.m_PositionIndices, driven.m_PositionValues.Get(), 3, deltaCount,
                       [&](uint32_t i, int32_t first) {
                           ReadDeltas(clip, first, 3, 0.0f, start.m_PositionValues[i], stop.m_PositionValues[i],
                                      reference.m_PositionValues[i]);
                       });
    ForEachDrivenValue(start.m_ScaleCount, tables.m_ScaleIndices, driven.m_ScaleValues.Get(), 3, deltaCount,
                       [&](uint32_t i, int32_t first) {
                           ReadDeltas(clip, first, 3, 1.0f, start.m_ScaleValues[i], stop.m_ScaleValues[i],
                                      reference.m_ScaleValues[i]);
                       });
    for (uint32_t i = 0; i < start.m_QuaternionCount; ++i)
    {
        // The quaternion curves, or the Euler curves where the value has none.
        int32_t first = valuebinding::Entry(tables.m_QuaternionIndices, i);
        if (first < 0)
            first = valuebinding::Entry(tables.m_EulerIndices, i);
        if (driven.m_QuaternionValues[i] && first >= 0 && static_cast<uint64_t>(first) + 4 <= deltaCount)
            ReadDeltas(clip, first, 4, 0.0f, start.m_QuaternionValues[i], stop.m_QuaternionValues[i],
                       reference.m_QuaternionValues[i]);
    }
    ForEachDrivenValue(start.m_FloatCount, tables.m_FloatIndices, driven.m_FloatValues.Get(), 1, deltaCount,
                       [&](uint32_t i, int32_t first) {
                           float4 s, e, r;
                           // A float is one curve wide, so it lands in lane x and the other lanes
                           // are dropped.
                           ReadDeltas(clip, first, 1, 0.0f, s, e, r);
                           start.m_FloatValues[i] = s.x;
                           stop.m_FloatValues[i] = e.x;
                           reference.m_FloatValues[i] = r.x;
                       });
}

void SkeletonPoseFromValueArrayChain(const Skeleton& skeleton, const SkeletonPose& defaultPose,
                                     const ValueArray& values, const SkeletonValueBinding* bindings,
                                     const int32_t* nodeToBinding, SkeletonPose& destination, int32_t node,
                                     int32_t stopNode)
{
    // Nodes outside the chain, and chain nodes without a binding, keep what the destination pose
    // held. On a bound node, a channel without a slot comes from the default pose.
    valuebinding::VisitChainTopDown(skeleton, nodeToBinding, node, stopNode, [&](int32_t at, int32_t binding) {
        valuebinding::WriteNodeToPose(defaultPose, values, bindings[binding], binding,
                                      destination.m_X[static_cast<uint32_t>(at)]);
    });
}

void ValueArrayFromSkeletonPoseChain(const Skeleton& skeleton, const SkeletonPose& source,
                                     const SkeletonValueBinding* bindings, const int32_t* nodeToBinding,
                                     ValueArray& destination, int32_t node, int32_t stopNode)
{
    // The reverse of SkeletonPoseFromValueArrayChain. It needs no default pose, because slots that
    // no visited node binds are left unchanged.
    valuebinding::VisitChainTopDown(skeleton, nodeToBinding, node, stopNode, [&](int32_t at, int32_t binding) {
        valuebinding::WritePoseToValues(source.m_X[static_cast<uint32_t>(at)], bindings[binding], destination);
    });
}

void ValueArrayFromSkeletonPose(uint32_t nodeCount, const SkeletonPose& source, const SkeletonValueBinding* bindings,
                                ValueArray& destination)
{
    // Pose entry i pairs directly with binding i, with no node table between them, so the source
    // pose must be laid out in binding order.
    for (uint32_t i = 0; i < nodeCount; ++i)
        valuebinding::WritePoseToValues(source.m_X[i], bindings[i], destination);
}

void WriteValueArray(BlobWriter& writer, const ValueArray& values)
{
    using valuebinding::FlattenKind;
    // The six kinds follow in the field order of ValueArrayRecord. The last argument is each
    // array's alignment: 1 for bools, 4 for ints and floats, 16 for the four-lane vectors.
    writer.PushBlock(sizeof(ValueArray), &values, 8);
    FlattenKind(writer, values.m_BoolCount, values.m_BoolValues, 1);
    FlattenKind(writer, values.m_IntCount, values.m_IntValues, 4);
    FlattenKind(writer, values.m_FloatCount, values.m_FloatValues, 4);
    FlattenKind(writer, values.m_PositionCount, values.m_PositionValues, 16);
    FlattenKind(writer, values.m_QuaternionCount, values.m_QuaternionValues, 16);
    FlattenKind(writer, values.m_ScaleCount, values.m_ScaleValues, 16);
    writer.PopBlock();
}
}
