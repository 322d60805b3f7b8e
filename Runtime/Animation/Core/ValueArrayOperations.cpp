/*
 * Copies, sums, layers and subtracts value arrays in caller-owned records, kind by kind, with each
 * walk stopped at the shortest record. A weighted sum is a run of AccumulateValueArray calls
 * closed by one FinishValueArrayAccumulation; the sum, weights and written flags carry its state,
 * and the flags must be clear before the first call. Layering hands the output and its untouched
 * flags from one BlendValueArrayLayer call to the next, lowest layer first, with the flags set at
 * the start. Floats, positions and scales share templates, while quaternions also need sign
 * alignment and normalising. SubtractValueArrayReference produces the differences that an additive
 * layer puts back on a base.
 */
#include "Runtime/Animation/Core/ValueArrayOperations.h"

#include "Runtime/Animation/Core/ValueArrayKinds.h"
#include "Runtime/Animation/Core/Xform.h"

#include <algorithm>
#include <initializer_list>

namespace halvorn
{
namespace valueops
{
// Element i of one array to element j of another of the same kind, when both lie inside them.
template<class T>
void CopyElement(const OffsetPtr<T>& from, uint32_t fromCount, uint32_t i, const OffsetPtr<T>& to, uint32_t toCount,
                 uint32_t j)
{
    // Both indices come from description entries rather than from a walk over the arrays, so each
    // is held against its own array; a pair with either one outside is dropped and the destination
    // keeps its value.
    if (i < fromCount && j < toCount)
        to[j] = from[i];
}

void CopyMappedValue(const ValueConstant& from, const ValueArray& source, const ValueConstant& to,
                     ValueArray& destination)
{
    // An index only has meaning within its type's array, so a float entry is never copied to an
    // int entry, even where both indices would fit.
    if (from.m_Type != to.m_Type)
        return;
    const uint32_t i = from.m_Index, j = to.m_Index;
    const ValueArray& s = source;
    ValueArray& d = destination;
    switch (from.m_Type)
    {
    // Triggers live in the bool array. The type check above still keeps a bool entry from pairing
    // with a trigger entry.
    case kBoolValueType:
    case kTriggerValueType: CopyElement(s.m_BoolValues, s.m_BoolCount, i, d.m_BoolValues, d.m_BoolCount, j); break;
    case kIntValueType: CopyElement(s.m_IntValues, s.m_IntCount, i, d.m_IntValues, d.m_IntCount, j); break;
    case kFloatValueType: CopyElement(s.m_FloatValues, s.m_FloatCount, i, d.m_FloatValues, d.m_FloatCount, j); break;
    case kPositionValueType:
        CopyElement(s.m_PositionValues, s.m_PositionCount, i, d.m_PositionValues, d.m_PositionCount, j);
        break;
    case kQuaternionValueType:
        CopyElement(s.m_QuaternionValues, s.m_QuaternionCount, i, d.m_QuaternionValues, d.m_QuaternionCount, j);
        break;
    case kScaleValueType: CopyElement(s.m_ScaleValues, s.m_ScaleCount, i, d.m_ScaleValues, d.m_ScaleCount, j); break;
    default: break;
    }
}

// The linear kinds (floats, positions, scales) share their arithmetic; T is float or float4.
template<class T>
void AccumulateLinear(uint32_t count, T* sum, float* weights, bool* written, const T* source, const bool* flags,
                      float weight)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!flags[i])
            continue;
        // The first contribution clears whatever an earlier sum left in the slot, so a caller
        // restarts a sum by clearing the written flags alone. Sources of 10 at weight 0.25 and 20
        // at 0.5 leave a sum of 12.5 and a weight of 0.75.
        if (!written[i])
        {
            weights[i] = 0.0f;
            sum[i] = T{};
            written[i] = true;
        }
        weights[i] += weight;
        sum[i] = sum[i] + source[i] * weight;
    }
}

template<class T>
void FinishLinear(uint32_t count, T* sum, const bool* written, const float* weights, const T* defaults)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        // Only the missing share comes from the default: a sum of 12.5 at weight 0.75 with default
        // 4 becomes 12.5 + 4 * 0.25 = 13.5. A total above 1 is not scaled back, and unwritten
        // values keep what they held.
        if (written[i] && weights[i] < 1.0f)
            sum[i] = sum[i] + defaults[i] * (1.0f - weights[i]);
    }
}

float LinearBlend(float base, float layer, float weight)
{
    return layer * weight + base * (1.0f - weight);
}
float4 LinearBlend(float4 base, float4 layer, float weight)
{
    return base + (layer - base) * weight;
}

template<class T>
void BlendLinear(uint32_t count, const T* defaults, const T* layer, const bool* flags, bool additive, T* output,
                 bool* untouched, float weight)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!flags[i])
            continue;
        // Until a layer has written the value, the output holds nothing to build on, so the
        // default is the base. With default 2, a layer of 6 at weight 0.5 gives 4, and an additive
        // 1 at 0.5 above it then gives 4.5.
        const T base = untouched[i] ? defaults[i] : output[i];
        if (additive)
            output[i] = base + layer[i] * weight;
        else
            output[i] = weight >= 1.0f ? layer[i] : LinearBlend(base, layer[i], weight);
        // Cleared even at weight 0, which is right because the base has just been written to the
        // output; the next layer then builds on that.
        untouched[i] = false;
    }
}

template<class T>
void SubtractLinear(uint32_t count, const T* reference, T* values, const bool* flags)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (flags[i])
            values[i] = values[i] - reference[i];
    }
}

template<class T>
void AddLinearDifference(uint32_t count, const T* a, const T* b, T* output, const bool* flags, float weight)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (flags[i])
            output[i] = output[i] + (a[i] - b[i]) * weight;
    }
}

// fn(count, pointer into each record...) for the floats, positions and scales of the records.
template<class Fn, class... Records>
void ForEachLinearKind(Fn&& fn, Records&... records)
{
    // Pointers reach fn in the order of the records, so a lambda's parameters must follow the
    // argument list of its call. The element type changes between float and float4, hence the auto
    // parameters in the callers.
    fn(ShortestValueCount({records.m_FloatCount...}), records.m_FloatValues.Get()...);
    fn(ShortestValueCount({records.m_PositionCount...}), records.m_PositionValues.Get()...);
    fn(ShortestValueCount({records.m_ScaleCount...}), records.m_ScaleValues.Get()...);
}
}

void CopyValueArray(const ValueArray& source, ValueArray& destination)
{
    // Destination values past the shortest count keep their old content.
    ForEachValueKindOf([](uint32_t count, const auto* from, auto* to) { std::copy_n(from, count, to); }, source,
                       destination);
}

void CopyValueArrayMasked(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask)
{
    ForEachValueKindOf(
        [](uint32_t count, const auto* from, auto* to, const bool* flags) {
            for (uint32_t i = 0; i < count; ++i)
            {
                if (flags[i])
                    to[i] = from[i];
            }
        },
        source, destination, mask);
}

void CopyValuesByDestinationMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                                const ValueArrayConstant& destinationConstant, ValueArray& destination,
                                const int32_t* map)
{
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i)
    {
        const int32_t j = map[i];
        // The sign is tested before the cast, since -1 as unsigned would be 4294967295. The map
        // needs one entry per destination entry, and several of them may name the same source
        // entry.
        if (j >= 0 && static_cast<uint32_t>(j) < sourceConstant.m_Count)
            valueops::CopyMappedValue(sourceConstant.m_ValueArray[j], source, destinationConstant.m_ValueArray[i],
                                      destination);
    }
}

void CopyValuesBySourceMap(const ValueArrayConstant& sourceConstant, const ValueArray& source,
                           const ValueArrayConstant& destinationConstant, ValueArray& destination, const int32_t* map)
{
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i)
    {
        const int32_t j = map[i];
        // Two source entries may name one destination entry; if both fit its type and arrays, the
        // later one wins because the loop runs in source order.
        if (j >= 0 && static_cast<uint32_t>(j) < destinationConstant.m_Count)
            valueops::CopyMappedValue(sourceConstant.m_ValueArray[i], source, destinationConstant.m_ValueArray[j],
                                      destination);
    }
}

void AccumulateValueArray(ValueArray& sum, ValueArrayWeight& weights, ValueArrayMask& written, const ValueArray& source,
                          const ValueArrayMask& sourceMask, float weight)
{
    valueops::ForEachLinearKind(
        [&](uint32_t count, auto* s, float* w, bool* done, const auto* from, const bool* flags) {
            valueops::AccumulateLinear(count, s, w, done, from, flags, weight);
        },
        sum, weights, written, source, sourceMask);

    const uint32_t quaternions =
        ShortestValueCount({sum.m_QuaternionCount, weights.m_QuaternionCount, written.m_QuaternionCount,
                            source.m_QuaternionCount, sourceMask.m_QuaternionCount});
    for (uint32_t i = 0; i < quaternions; ++i)
    {
        if (!sourceMask.m_QuaternionValues[i])
            continue;
        float4& q = sum.m_QuaternionValues[i];
        if (!written.m_QuaternionValues[i])
        {
            weights.m_QuaternionValues[i] = 0.0f;
            q = float4{0.0f, 0.0f, 0.0f, 0.0f};
            written.m_QuaternionValues[i] = true;
        }
        weights.m_QuaternionValues[i] += weight;
        // A quaternion and its negation are the same rotation, yet would cancel in a plain sum: w
        // = 1 and w = -1 at weight 0.5 each would give 0 instead of 1. The sum stays unnormalised
        // so that its parts keep their proportions until the finish.
        q = q + AlignQuaternion(source.m_QuaternionValues[i], q) * weight;
    }

    const uint32_t ints = ShortestValueCount(
        {sum.m_IntCount, weights.m_IntCount, written.m_IntCount, source.m_IntCount, sourceMask.m_IntCount});
    for (uint32_t i = 0; i < ints; ++i)
    {
        if (!sourceMask.m_IntValues[i])
            continue;
        if (!written.m_IntValues[i])
        {
            // Below every weight, so that the first source always wins over none.
            weights.m_IntValues[i] = -1.0f;
            sum.m_IntValues[i] = 0;
            written.m_IntValues[i] = true;
        }
        // For ints the weight slot holds the heaviest weight so far, not a total. The strict
        // comparison lets the earlier source keep a tie: weights 0.3, 0.5, 0.5 pick the second
        // source.
        if (weight > weights.m_IntValues[i])
        {
            weights.m_IntValues[i] = weight;
            sum.m_IntValues[i] = source.m_IntValues[i];
        }
    }
}

void FinishValueArrayAccumulation(ValueArray& sum, const ValueArrayMask& written, const ValueArrayWeight& weights,
                                  const ValueArray* defaults)
{
    const uint32_t quaternions =
        ShortestValueCount({sum.m_QuaternionCount, written.m_QuaternionCount, weights.m_QuaternionCount});
    // The default share must go in before normalising, while the length of each sum still reflects
    // its weights. The weights are left as they are, so finishing the same sum twice would add
    // that share twice.
    if (defaults != nullptr)
    {
        valueops::ForEachLinearKind([](uint32_t count, auto* s, const bool* done, const float* w,
                                       const auto* from) { valueops::FinishLinear(count, s, done, w, from); },
                                    sum, written, weights, *defaults);
        for (uint32_t i = 0; i < std::min(quaternions, defaults->m_QuaternionCount); ++i)
        {
            const float weight = weights.m_QuaternionValues[i];
            float4& q = sum.m_QuaternionValues[i];
            if (written.m_QuaternionValues[i] && weight < 1.0f)
                q = q + AlignQuaternion(defaults->m_QuaternionValues[i], q) * (1.0f - weight);
        }
    }
    // Runs over the full count again, as quaternions past the end of the defaults, or with no
    // defaults at all, still have to be normalised.
    for (uint32_t i = 0; i < quaternions; ++i)
    {
        if (written.m_QuaternionValues[i])
            sum.m_QuaternionValues[i] = NormalizeQuaternion(sum.m_QuaternionValues[i]);
    }
}

void BlendValueArrayLayer(const ValueArray& defaults, const ValueArray& layer, const ValueArrayMask& layerMask,
                          bool additive, ValueArray& output, ValueArrayMask& untouched, float weight)
{
    valueops::ForEachLinearKind(
        [&](uint32_t count, const auto* from, const auto* on, const bool* flags, auto* out, bool* fresh) {
            valueops::BlendLinear(count, from, on, flags, additive, out, fresh, weight);
        },
        defaults, layer, layerMask, output, untouched);

    const uint32_t quaternions =
        ShortestValueCount({defaults.m_QuaternionCount, layer.m_QuaternionCount, layerMask.m_QuaternionCount,
                            output.m_QuaternionCount, untouched.m_QuaternionCount});
    for (uint32_t i = 0; i < quaternions; ++i)
    {
        if (!layerMask.m_QuaternionValues[i])
            continue;
        const float4 base =
            untouched.m_QuaternionValues[i] ? defaults.m_QuaternionValues[i] : output.m_QuaternionValues[i];
        const float4 q = layer.m_QuaternionValues[i];
        // The layer's rotation multiplies from the right, matching the differences
        // SubtractValueArrayReference makes: reference * (conjugate(reference) * value) gives the
        // value back for unit quaternions. Swapping the factors would turn about different axes.
        if (additive)
            output.m_QuaternionValues[i] = NormalizeQuaternion(QuaternionProduct(base, WeightQuaternion(q, weight)));
        else if (weight >= 1.0f)
            output.m_QuaternionValues[i] = q;
        else
            output.m_QuaternionValues[i] = NormalizeQuaternion(base + (AlignQuaternion(q, base) - base) * weight);
        untouched.m_QuaternionValues[i] = false;
    }

    const uint32_t ints = ShortestValueCount(
        {defaults.m_IntCount, layer.m_IntCount, layerMask.m_IntCount, output.m_IntCount, untouched.m_IntCount});
    for (uint32_t i = 0; i < ints; ++i)
    {
        if (!layerMask.m_IntValues[i])
            continue;
        // Additive or not, an int switches wholly once the layer outweighs its base.
        const int32_t base = untouched.m_IntValues[i] ? defaults.m_IntValues[i] : output.m_IntValues[i];
        // A weight of exactly 0.5 keeps the base. The base is written back even then, so the
        // output holds the default before the untouched flag is cleared.
        output.m_IntValues[i] = weight > 0.5f ? layer.m_IntValues[i] : base;
        untouched.m_IntValues[i] = false;
    }
}

// Works in place, so a second call would subtract the reference again. Ints and bools keep their
// full values, whatever the mask says.
void SubtractValueArrayReference(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask)
{
    valueops::ForEachLinearKind([](uint32_t count, const auto* from, auto* to,
                                   const bool* flags) { valueops::SubtractLinear(count, from, to, flags); },
                                reference, values, mask);
    const uint32_t quaternions =
        ShortestValueCount({reference.m_QuaternionCount, values.m_QuaternionCount, mask.m_QuaternionCount});
    for (uint32_t i = 0; i < quaternions; ++i)
    {
        // The conjugate undoes a unit reference from the left, so a value equal to its reference
        // becomes the identity rotation, the counterpart of 0 in the linear kinds.
        if (mask.m_QuaternionValues[i])
            values.m_QuaternionValues[i] = NormalizeQuaternion(
                QuaternionProduct(ConjugateQuaternion(reference.m_QuaternionValues[i]), values.m_QuaternionValues[i]));
    }
}

// There are no untouched flags here, so the output must already hold values to add to. With a = 5,
// b = 3, weight 0.5 and an output of 10 the result is 11; ints are left alone.
void AddValueArrayDifference(const ValueArray& a, const ValueArray& b, ValueArray& output, const ValueArrayMask& mask,
                             float weight)
{
    valueops::ForEachLinearKind(
        [&](uint32_t count, const auto* from, const auto* less, auto* to, const bool* flags) {
            valueops::AddLinearDifference(count, from, less, to, flags, weight);
        },
        a, b, output, mask);
    const uint32_t quaternions = ShortestValueCount(
        {a.m_QuaternionCount, b.m_QuaternionCount, output.m_QuaternionCount, mask.m_QuaternionCount});
    for (uint32_t i = 0; i < quaternions; ++i)
    {
        if (!mask.m_QuaternionValues[i])
            continue;
        // This rotation leads from b to a when multiplied on the right of b, which is why the
        // output stands on the left below. Unweighted, it would carry an output equal to b exactly
        // onto a.
        const float4 difference =
            QuaternionProduct(ConjugateQuaternion(b.m_QuaternionValues[i]), a.m_QuaternionValues[i]);
        output.m_QuaternionValues[i] =
            NormalizeQuaternion(QuaternionProduct(output.m_QuaternionValues[i], WeightQuaternion(difference, weight)));
    }
}
}
