/*
 * Turns a state's blend parameters into weighted leaf clips and one blended duration.
 * EvaluateBlendTree makes a single forward pass over the node array: an inner node reads its
 * parameters, a weight rule fills a shared child scratch array, and each result times the node's
 * own weight is stored for that child to pick up later in the pass. Leaves that receive weight
 * become output entries. The scratch arrays live in a BlendTreeMemory sized by node count, so the
 * weight rules allocate nothing themselves. Create and destroy functions come in pairs and must be
 * given the same allocator.
 */
#include "Runtime/Animation/Core/BlendTree.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/RecordAllocation.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace halvorn
{
float GetClipMuscleLength(const AnimationClip* clip)
{
    const ClipMuscleConstant* muscleClip = clip != nullptr ? clip->GetMuscleClip() : nullptr;
    return muscleClip != nullptr ? muscleClip->m_StopTime - muscleClip->m_StartTime : 0.0f;
}

float GetControllerClipLength(const ControllerClipList& clips, uint32_t index)
{
    return index < clips.count ? GetClipMuscleLength(clips.clips[index]) : 0.0f;
}

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator)
{
    void* memory = allocator.Allocate(sizeof(BlendTreeInput), 8);
    // Both pointers start out null; the caller has to set them before a tree is evaluated with
    // this input.
    return memory != nullptr ? new (memory) BlendTreeInput{} : nullptr;
}

void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator)
{
    allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::Allocator& allocator)
{
    BlendTreeOutput* output = memory::CreateRecordWithArray(allocator, &BlendTreeOutput::m_Entries, leafCount, 8);
    if (output == nullptr)
        return nullptr;
    output->m_Count = leafCount;
    // These are neutral values, not the unused mark: clip index 0 is a valid clip, and -1 is
    // written only at the start of EvaluateBlendTree.
    for (uint32_t i = 0; i < leafCount; ++i)
        output->m_Entries[i] = BlendTreeOutputEntry{0.0f, 0, 1.0f, false, 0.0f, 0};
    return output;
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator)
{
    memory::DestroyRecordWithArray(allocator, output, &BlendTreeOutput::m_Entries);
}

namespace
{
// Stores the pointer only on success, so after a failure the field keeps the value its record was
// initialised with. The zero fill makes the elements start as 0 weights, states and angles.
template<class T>
bool AllocateBlendScratch(OffsetPtr<T>& field, uint32_t count, memory::Allocator& allocator)
{
    void* elements = allocator.Allocate(sizeof(T) * uint64_t{count}, alignof(T));
    if (elements == nullptr)
        return false;
    memset(elements, 0, sizeof(T) * uint64_t{count});
    field = static_cast<T*>(elements);
    return true;
}
}

BlendTreeMemory* CreateBlendTreeMemory(uint32_t nodeCount, memory::Allocator& allocator)
{
    void* record = allocator.Allocate(sizeof(BlendTreeMemory), 8);
    if (record == nullptr)
        return nullptr;
    BlendTreeMemory* memory = new (record) BlendTreeMemory{};
    memory->m_NodeCount = nodeCount;
    // A memory for no nodes has no arrays; EvaluateBlendTree returns on a node count of 0 before
    // it would touch them.
    if (nodeCount == 0)
        return memory;
    // The node count bounds the child arrays as well, because EvaluateBlendTree skips a node that
    // claims more children than that. The chain stops at the first failed allocation, and the
    // destroy call then releases whatever the earlier ones obtained.
    if (!AllocateBlendScratch(memory->m_NodeWeights, nodeCount, allocator) ||
        !AllocateBlendScratch(memory->m_ChildWeights, nodeCount, allocator) ||
        !AllocateBlendScratch(memory->m_NodeStates, nodeCount, allocator) ||
        !AllocateBlendScratch(memory->m_AngleMagnitudes, nodeCount, allocator))
    {
        DestroyBlendTreeMemory(memory, allocator);
        return nullptr;
    }
    return memory;
}

void DestroyBlendTreeMemory(BlendTreeMemory* memory, memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    allocator.Deallocate(memory->m_NodeWeights.Get());
    allocator.Deallocate(memory->m_ChildWeights.Get());
    allocator.Deallocate(memory->m_NodeStates.Get());
    allocator.Deallocate(memory->m_AngleMagnitudes.Get());
    // The record goes last, since the array pointers are read out of it.
    allocator.Deallocate(memory);
}

// Gives each child a linear ramp that is 1 at its own threshold and 0 at the neighbouring ones,
// which requires ascending thresholds. With thresholds 0, 1, 3 and x = 2 the weights are 0, (2 -
// 3) / (1 - 3) = 0.5 and (2 - 1) / (3 - 1) = 0.5.
void ComputeBlend1dWeights(const Blend1dDataConstant& data, float* weights, float x)
{
    const uint32_t n = data.m_ChildThresholdCount;
    if (n == 0)
        return;
    const float* t = data.m_ChildThresholdArray.Get();
    // Outside the range the end child plays alone. The inner max keeps the upper bound from
    // dropping below the lower one, which std::clamp does not allow.
    x = std::clamp(x, t[0], std::max(t[0], t[n - 1]));
    // Equal thresholds would divide by zero, so the ramp is 1 there.
    auto ramp = [](float value, float from, float to) { return from == to ? 1.0f : (value - to) / (from - to); };
    for (uint32_t i = 0; i < n; ++i)
    {
        // A child at or below x fades towards the next threshold, a child above x towards the
        // previous one. The tests on i come first because they keep t[i + 1] and t[i - 1] inside
        // the array.
        if (x >= t[i])
            weights[i] = i == n - 1 ? 1.0f : x > t[i + 1] ? 0.0f : ramp(x, t[i], t[i + 1]);
        else
            weights[i] = i == 0 ? 1.0f : x < t[i - 1] ? 0.0f : ramp(x, t[i], t[i - 1]);
    }
}

namespace
{
bool IsBlendOrigin(const BlendVector2& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

// A child's weight: start, lowered to the smallest limit its neighbours set, and 0 as soon as one
// limit falls below 0 (or reaches it, when zeroCuts). limit(j, h) gives false for no limit.
template<class Limit>
float LimitByNeighbours(const Blend2dDataConstant& data, uint32_t child, float start, bool zeroCuts, Limit limit)
{
    // Indexed by child without a bounds check, so the data must hold one neighbour list per child.
    const MotionNeighborList& neighbours = data.m_ChildNeighborListArray[child];
    float weight = start;
    for (uint32_t k = 0; k < neighbours.m_NeighborCount; ++k)
    {
        float h = 0.0f;
        if (!limit(neighbours.m_NeighborArray[k], h))
            continue;
        if (h < 0.0f || (zeroCuts && h == 0.0f))
            return 0.0f;
        // Limits do not multiply: a start of 1 with limits 0.7 and 0.4 gives 0.4.
        weight = std::min(weight, h);
    }
    return weight;
}
}

// Finds the child nearest in direction on each side of the input and writes the input as a mix of
// those two positions. What is left up to 1 goes to the child at the origin, or evenly to all
// children if there is none.
void ComputeSimpleDirectionalWeights(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildPositionCount;
    const BlendVector2* p = data.m_ChildPositionArray.Get();
    // Later steps write only the chosen children, and an early return must leave zeros behind.
    std::fill(weights, weights + n, 0.0f);
    if (n == 0)
        return;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    int32_t center = -1;
    // An input at the origin has no direction to compare. The first child at the origin takes it
    // all; without one, four children get 0.25 each.
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < n && center < 0; ++i)
            if (IsBlendOrigin(p[i]))
                center = static_cast<int32_t>(i);
        if (center >= 0)
            weights[center] = 1.0f;
        else
            std::fill(weights, weights + n, 1.0f / static_cast<float>(n));
        return;
    }
    int32_t a = -1, b = -1;
    // The dot product can be as low as minus the input's length, so the starting value must lie
    // below that for a child facing away to be picked at all.
    float bestA = -100000.0f, bestB = -100000.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (IsBlendOrigin(p[i]))
        {
            // Two children at the origin leave the blend undefined: nothing plays.
            if (center >= 0)
                return;
            center = static_cast<int32_t>(i);
            continue;
        }
        // Unit length makes the choice depend on direction alone, not on how far out a child sits.
        // Children at the origin were skipped above, as they have no direction.
        const float length = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
        const float ux = p[i].x / length, uy = p[i].y / length;
        const float dot = ux * x + uy * y;
        // The sign of the cross product tells the sides apart: above 0 the input lies
        // counterclockwise of the child. A child exactly in line with the input gives 0 and counts
        // for b.
        const float side = ux * y - uy * x;
        if (side > 0.0f && dot > bestA)
        {
            bestA = dot;
            a = static_cast<int32_t>(i);
        }
        else if (side <= 0.0f && dot > bestB)
        {
            bestB = dot;
            b = static_cast<int32_t>(i);
        }
    }
    // Stays 1 when one side has no child, so the whole weight then falls to the centre handling
    // below.
    float centerWeight = 1.0f;
    if (a >= 0 && b >= 0)
    {
        const BlendVector2 pa = p[a], pb = p[b];
        // Cramer's rule for wa * pa + wb * pb = (x, y). With pa = (1, 0), pb = (0, 1) and input
        // (0.25, 0.5), det is 1, wa 0.25, wb 0.5 and the centre keeps 0.25.
        const float det = pa.x * pb.y - pa.y * pb.x;
        float wa = (pb.y * x - pb.x * y) / det;
        float wb = (pa.x * y - pa.y * x) / det;
        centerWeight = 1.0f - wa - wb;
        // The input is beyond the line through the two children, so they are scaled back to a sum
        // of 1. With the same children, input (1, 1) gives 1 and 1, which become 0.5 each.
        if (centerWeight < 0.0f)
        {
            centerWeight = 0.0f;
            const float sum = wa + wb;
            wa /= sum;
            wb /= sum;
        }
        else if (centerWeight > 1.0f)
        {
            centerWeight = 1.0f;
            wa = wb = 0.0f;
        }
        weights[a] = wa;
        weights[b] = wb;
    }
    if (center >= 0)
        weights[center] = centerWeight;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += centerWeight / static_cast<float>(n);
}

// Compares children by angle and magnitude rather than by position. The first loop must finish for
// all children before the second starts, because a child's limit can read the angle of its
// neighbour. angleMagnitudes needs room for one element per child.
void ComputeFreeformDirectionalWeights(const Blend2dDataConstant& data, BlendVector2* angleMagnitudes, float* weights,
                                       float x, float y)
{
    const uint32_t n = data.m_ChildPositionCount;
    if (n == 0)
        return;
    const BlendVector2* p = data.m_ChildPositionArray.Get();
    const bool inputAtOrigin = x == 0.0f && y == 0.0f;
    const float r = std::sqrt(x * x + y * y);
    // x: the angle from the input to the child, y: the magnitude difference.
    for (uint32_t i = 0; i < n; ++i)
    {
        float angle = 0.0f;
        if (!inputAtOrigin && !IsBlendOrigin(p[i]))
        {
            const float length = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
            // Rounding can push the quotient slightly past 1 or -1, where acos would return NaN.
            const float cosine = std::clamp((p[i].x * x + p[i].y * y) / (length * r), -1.0f, 1.0f);
            angle = std::acos(cosine);
            // acos gives no side, so the cross product supplies the sign: negative when the input
            // lies clockwise of the child.
            if (p[i].x * y - p[i].y * x < 0.0f)
                angle = -angle;
        }
        angleMagnitudes[i] = BlendVector2{angle, r - data.m_ChildMagnitudeArray[i]};
    }
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        // Falls linearly with the angle in radians: 1 when the input points at the child, 0.5 at a
        // right angle and about 0 in the opposite direction.
        const float start = -0.31830987f * std::fabs(angleMagnitudes[i].x) + 1.0f;
        const float weight = LimitByNeighbours(data, i, start, true, [&](uint32_t j, float& h) {
            // The pair tables are n by n with the neighbour as row and the child as column: with n
            // = 4, neighbour 2 of child 1 is element 9.
            const BlendVector2 v = data.m_ChildPairVectorArray[j * n + i];
            const float inverseAverage = data.m_ChildPairAvgMagInvArray[j * n + i];
            float across = v.x, along = angleMagnitudes[i].x;
            // A child at the origin has no angle of its own, so the other child's angle to the
            // input replaces the stored pair angle. With the input at the origin the angles carry
            // no meaning either; along is then set to the pair angle itself.
            if (IsBlendOrigin(p[i]))
                across = angleMagnitudes[j].x;
            else if (IsBlendOrigin(p[j]))
                across = angleMagnitudes[i].x;
            else if (v.x == 0.0f || inputAtOrigin)
                along = v.x;
            const float denominator = v.y * v.y + across * across;
            // The pair differs in neither angle nor magnitude, so it sets no limit; dividing would
            // give NaN.
            if (denominator == 0.0f)
                return false;
            // One minus the progress from the child towards the neighbour, as a projection onto
            // the pair vector. For a pair vector (0, 1) between children off the origin and a
            // scaled magnitude difference of 0.25, h is 0.75.
            h = 1.0f - (v.y * (angleMagnitudes[i].y * inverseAverage) + across * along) / denominator;
            return true;
        });
        weights[i] = weight;
        sum += weight;
    }
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / static_cast<float>(n);
}

// Limits a child by how far the input has moved from it towards each neighbour, measured in plain
// x and y.
void ComputeFreeformCartesianWeights(const Blend2dDataConstant& data, float* weights, float x, float y)
{
    const uint32_t n = data.m_ChildPositionCount;
    const BlendVector2* p = data.m_ChildPositionArray.Get();
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
    {
        const float dx = x - p[i].x, dy = y - p[i].y;
        const float weight = LimitByNeighbours(data, i, 1.0f, false, [&](uint32_t j, float& h) {
            if (j == i)
                return false;
            const BlendVector2 v = data.m_ChildPairVectorArray[j * n + i];
            // With a pair vector (2, 0), a table factor of 0.25 and the input 1 to the right of
            // the child, h is 1 - 2 * 0.25 = 0.5. Moving away from the neighbour gives more than
            // 1, which does not lower the weight.
            h = 1.0f - (dx * v.x + dy * v.y) * data.m_ChildPairAvgMagInvArray[j * n + i];
            return true;
        });
        weights[i] = weight;
        sum += weight;
    }
    // Every child out of reach: nothing plays rather than NaN weights.
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 0.0f;
}

void ComputeChildWeights(const BlendTreeNodeConstant& node, BlendTreeMemory& memory, float* childWeights, float x,
                         float y)
{
    // The node must carry the data block that belongs to its blend type, since the pointer is
    // dereferenced unchecked.
    switch (node.m_BlendType)
    {
    case kBlend1d: ComputeBlend1dWeights(*node.m_Blend1dData, childWeights, x); break;
    case kBlendSimpleDirectional2d: ComputeSimpleDirectionalWeights(*node.m_Blend2dData, childWeights, x, y); break;
    case kBlendFreeformDirectional2d:
        ComputeFreeformDirectionalWeights(*node.m_Blend2dData, memory.m_AngleMagnitudes.Get(), childWeights, x, y);
        break;
    case kBlendFreeformCartesian2d: ComputeFreeformCartesianWeights(*node.m_Blend2dData, childWeights, x, y); break;
    default: std::fill(childWeights, childWeights + node.m_ChildCount, 0.0f); break;
    }
}

namespace
{
// The float parameter with that id; false when it is missing or not a float.
bool ReadBlendParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    const int32_t found = FindValueIndex(input.m_Description, id);
    if (found < 0 || input.m_Values == nullptr)
        return false;
    // Two indices are in play: found is the place in the description, m_Index the slot in the
    // float array.
    const ValueConstant& parameter = input.m_Description->m_ValueArray[found];
    if (parameter.m_Type != kFloatValueType || parameter.m_Index >= input.m_Values->m_FloatCount)
        return false;
    // Written only on success, so a caller's default survives a missing parameter.
    value = input.m_Values->m_FloatValues[parameter.m_Index];
    return true;
}

void ComputeDirectWeights(const BlendTreeNodeConstant& node, const BlendTreeInput& input, float* weights)
{
    const BlendDirectDataConstant& data = *node.m_BlendDirectData;
    // The raw values make the total, so negative parameters lower it.
    float total = 0.0f;
    for (uint32_t k = 0; k < node.m_ChildCount; ++k)
    {
        float value = 0.0f;
        const uint32_t id = data.m_ChildBlendEventIDArray[k];
        // kNoClip doubles as the mark for a child without a parameter; its weight stays 0.
        if (id != kNoClip)
            ReadBlendParameter(input, id, value);
        weights[k] = std::max(value, 0.0f);
        total += value;
    }
    // Scales down but never up, so small parameters still fade the whole node. Values 1, 1 and
    // -0.5 total 1.5 and give 0.667, 0.667 and 0.
    if (total > 1.0f && data.m_NormalizedBlendValues)
        for (uint32_t k = 0; k < node.m_ChildCount; ++k)
            weights[k] /= total;
}

// The weights of an inner node's children; all 0 when its parameters are missing.
void ComputeInnerNodeWeights(const BlendTreeNodeConstant& node, const BlendTreeInput& input, BlendTreeMemory& memory,
                             float* weights)
{
    // The array still holds the previous inner node's weights, and the early returns below rely on
    // the zeros.
    std::fill(weights, weights + node.m_ChildCount, 0.0f);
    if (node.m_BlendType == kBlendDirect)
    {
        ComputeDirectWeights(node, input, weights);
        return;
    }
    float x = 0.0f, y = 0.0f;
    if (!ReadBlendParameter(input, node.m_BlendEventID, x))
        return;
    // The 1D rule has no second axis, so a missing y parameter must not silence it.
    if (node.m_BlendType != kBlend1d && !ReadBlendParameter(input, node.m_BlendEventYID, y))
        return;
    ComputeChildWeights(node, memory, weights, x, y);
}
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeMemory& memory, const ControllerClipList& clips)
{
    // Clears entries from the last evaluation, because fewer leaves may have weight this time.
    for (uint32_t i = 0; i < output.m_Count; ++i)
        output.m_Entries[i].m_ClipIndex = -1;
    output.m_Duration = 0.0f;
    const uint32_t nodeCount = std::min(tree.m_NodeCount, memory.m_NodeCount);
    if (nodeCount == 0)
    {
        output.m_Duration = 1.0f;
        return;
    }
    float* nodeWeights = memory.m_NodeWeights.Get();
    float* childWeights = memory.m_ChildWeights.Get();
    nodeWeights[0] = 1.0f;
    float duration = 0.0f, weightSum = 0.0f;
    uint32_t entry = 0;
    int32_t leaf = 0;
    // A parent must come before its children in the node array: a node's weight is read when the
    // pass reaches it, and the stored weights are not cleared between evaluations.
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const BlendTreeNodeConstant& node = *tree.m_NodeArray[i];
        const float weight = nodeWeights[i];
        if (node.m_ClipID != kNoClip)
        {
            if (weight > 0.0f && entry < output.m_Count)
            {
                output.m_Entries[entry++] =
                    BlendTreeOutputEntry{weight,
                                         static_cast<int32_t>(node.m_ClipID),
                                         node.m_Duration == 0.0f ? 1.0f : 1.0f / node.m_Duration,
                                         node.m_Mirror,
                                         node.m_CycleOffset,
                                         leaf};
                // The absolute value lets a negative duration factor still add length. Lengths 1
                // and 2 with factor 1 and weights 0.25 and 0.75 add up to 1.75.
                duration += std::fabs(GetControllerClipLength(clips, node.m_ClipID) * node.m_Duration) * weight;
                weightSum += weight;
            }
            // Counts leaves without weight too, so a leaf keeps its ordinal while the weights
            // change.
            ++leaf;
            continue;
        }
        // childWeights has m_NodeCount elements, and a longer child list would write past its end.
        if (node.m_ChildCount == 0 || node.m_ChildCount > memory.m_NodeCount)
            continue;
        // The scratch is shared by the inner nodes, so its values are passed on to the children
        // before the next node overwrites them.
        ComputeInnerNodeWeights(node, input, memory, childWeights);
        for (uint32_t k = 0; k < node.m_ChildCount; ++k)
            if (node.m_ChildIndices[k] < nodeCount)
                nodeWeights[node.m_ChildIndices[k]] = childWeights[k] * weight;
    }
    // Two leaves of length 2 with weights 0.2 and 0.3 sum to 1.0, and dividing by 0.5 restores 2.
    output.m_Duration = weightSum == 0.0f ? 1.0f : weightSum < 1.0f ? duration / weightSum : duration;
}

// Expects every node, data block and array to be an allocation of its own; a tree lying in one
// flattened block must not come here. Inner blocks are freed before the record that holds their
// pointers.
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator)
{
    if (tree == nullptr)
        return;
    for (uint32_t i = 0; i < tree->m_NodeCount && !tree->m_NodeArray.IsNull(); ++i)
    {
        BlendTreeNodeConstant* node = tree->m_NodeArray[i].Get();
        if (node == nullptr)
            continue;
        allocator.Deallocate(node->m_ChildIndices.Get());
        if (Blend1dDataConstant* data = node->m_Blend1dData.Get())
        {
            allocator.Deallocate(data->m_ChildThresholdArray.Get());
            allocator.Deallocate(data);
        }
        if (Blend2dDataConstant* data = node->m_Blend2dData.Get())
        {
            allocator.Deallocate(data->m_ChildPositionArray.Get());
            allocator.Deallocate(data->m_ChildMagnitudeArray.Get());
            allocator.Deallocate(data->m_ChildPairVectorArray.Get());
            allocator.Deallocate(data->m_ChildPairAvgMagInvArray.Get());
            // The neighbour arrays hang off the list elements, so they have to go before the list
            // itself.
            for (uint32_t k = 0; k < data->m_ChildNeighborListCount && !data->m_ChildNeighborListArray.IsNull(); ++k)
                allocator.Deallocate(data->m_ChildNeighborListArray[k].m_NeighborArray.Get());
            allocator.Deallocate(data->m_ChildNeighborListArray.Get());
            allocator.Deallocate(data);
        }
        if (BlendDirectDataConstant* data = node->m_BlendDirectData.Get())
        {
            allocator.Deallocate(data->m_ChildBlendEventIDArray.Get());
            allocator.Deallocate(data);
        }
        allocator.Deallocate(node);
    }
    allocator.Deallocate(tree->m_NodeArray.Get());
    allocator.Deallocate(tree);
}
}
