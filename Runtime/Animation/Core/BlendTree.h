#pragma once

#include "Runtime/Animation/Core/ControllerConstant.h"

#include <cstdint>

class AnimationClip;

// The weights a state's blend tree gives its leaves for the current parameter values, and the
// tree's weighted duration. Inner nodes share their own weight out among their children by one of
// five rules; leaves are clips of the controller clip list.
namespace halvorn
{
// The controller's clips by clip index; entries may be null.
struct ControllerClipList
{
    AnimationClip* const* clips = nullptr;
    uint32_t count = 0;
};

// A clip's length in seconds: its muscle clip's stop minus start time, 0 for null or a clip without
// a muscle clip.
float GetClipMuscleLength(const AnimationClip* clip);
// The length of entry index of the list; 0 past its end.
float GetControllerClipLength(const ControllerClipList& clips, uint32_t index);

struct BlendTreeInput
{
    const ValueArrayConstant* m_Description;
    const ValueArray* m_Values;
};

struct BlendTreeOutputEntry
{
    float m_Weight;
    // The leaf's clip index; -1 marks an entry the last evaluation left unused.
    int32_t m_ClipIndex;
    float m_TimeScale;
    bool m_Mirror;
    float m_CycleOffset;
    // The state playable input that plays this leaf: its place among all leaves in node order.
    int32_t m_LeafOrdinal;
};

struct BlendTreeOutput
{
    OffsetPtr<BlendTreeOutputEntry> m_Entries;
    uint32_t m_Count;
    float m_Duration;
};

struct BlendTreeMemory
{
    uint32_t m_NodeCount;
    OffsetPtr<float> m_NodeWeights;
    OffsetPtr<float> m_ChildWeights;
    OffsetPtr<int32_t> m_NodeStates;
    // Angle and magnitude difference per child: the 2D rules' scratch.
    OffsetPtr<BlendVector2> m_AngleMagnitudes;
};

BlendTreeInput* CreateBlendTreeInput(memory::Allocator& allocator);
void DestroyBlendTreeInput(BlendTreeInput* input, memory::Allocator& allocator);
BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCount, memory::Allocator& allocator);
void DestroyBlendTreeOutput(BlendTreeOutput* output, memory::Allocator& allocator);
BlendTreeMemory* CreateBlendTreeMemory(uint32_t nodeCount, memory::Allocator& allocator);
void DestroyBlendTreeMemory(BlendTreeMemory* memory, memory::Allocator& allocator);

// Fills output with the leaves of weight above 0 in node order (the rest marked -1) and the
// weighted duration: 1 when no leaf has weight, divided by the weight sum when that is below 1.
// An output or memory smaller than the tree is used as far as it reaches.
void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeMemory& memory, const ControllerClipList& clips);

// One node's child weights for the blend position (x, y), by its kind; the direct kind only
// zeroes them, because its weights are parameters of their own.
void ComputeChildWeights(const BlendTreeNodeConstant& node, BlendTreeMemory& memory, float* childWeights, float x,
                         float y);
void ComputeBlend1dWeights(const Blend1dDataConstant& data, float* weights, float x);
void ComputeSimpleDirectionalWeights(const Blend2dDataConstant& data, float* weights, float x, float y);
void ComputeFreeformDirectionalWeights(const Blend2dDataConstant& data, BlendVector2* angleMagnitudes, float* weights,
                                       float x, float y);
// All children 0 when every weight is 0, rather than a division by zero.
void ComputeFreeformCartesianWeights(const Blend2dDataConstant& data, float* weights, float x, float y);

// Frees a tree assembled at run time node by node with all its data; null pointers are skipped.
void DestroyBlendTreeConstant(BlendTreeConstant* tree, memory::Allocator& allocator);
}
