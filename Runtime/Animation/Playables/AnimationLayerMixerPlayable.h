#pragma once

#include "Runtime/Animation/Playables/AnimationPlayable.h"

namespace halvorn
{
struct ValueArrayMask;
}

// How one input of a layer mixer is laid over the layers below it. Zero when the layer is added.
struct AnimationLayer
{
    // The layer's root motion is blended in (only with root motion wanted).
    bool rootMotion;
    // Added onto the layers below instead of blended over them.
    bool additive;
    // The values the layer may write; null for all.
    const halvorn::ValueArrayMask* valueMask;
    // The parts of the human pose the layer may write; null for the caller's mask.
    const halvorn::HumanPoseMask* humanPoseMask;
};

// Lays its inputs over each other in port order, each into an output of its own that keeps the
// layer's last result between frames; layer 0's result is the base the later layers see.
class AnimationLayerMixerPlayable : public AnimationPlayable
{
public:
    ~AnimationLayerMixerPlayable() override;

    // A new port adds a zeroed layer.
    bool SetInput(Playable* source, int port) override;
    void ReleaseScriptHandle() override;
    void AllocateMemory(const AnimatorBindingInfo& bindings) override;
    void Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                  halvorn::AnimationNodeOutput& output) override;

    // Layer i of an existing port (callers pass valid ports).
    virtual AnimationLayer* GetLayer(size_t port);
    virtual const AnimationLayer* GetLayer(size_t port) const;

    size_t GetLayerCount() const { return m_Layers.size(); }
    // The last result of layer i; null before the memory is allocated.
    const halvorn::AnimationNodeOutput* GetLayerOutput(size_t port) const;

private:
    void DestroyLayerOutputs();
    void EvaluateLayer(size_t port, const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                       halvorn::AnimationNodeOutput& layerOutput);

    dynamic_array<halvorn::AnimationNodeOutput*> m_LayerOutputs{MemoryLabel::DynamicArray};
    dynamic_array<AnimationLayer> m_Layers{MemoryLabel::DynamicArray};

public:
    // Layer i's output, for the owner that hands it to the layer's subtree before an evaluation.
    halvorn::AnimationNodeOutput* GetLayerOutput(size_t port)
    {
        return port < m_LayerOutputs.size() ? m_LayerOutputs[port] : nullptr;
    }
};
