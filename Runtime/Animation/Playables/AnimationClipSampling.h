#pragma once

struct AnimationEvaluationInput;
struct AnimatorBindingInfo;
namespace halvorn
{
struct AnimationNodeOutput;
struct ClipMemory;
struct ClipMuscleConstant;
struct ClipSetClip;
}

// One bound clip at one moment of its playable, in the playable's own seconds.
struct ClipSampling
{
    const halvorn::ClipMuscleConstant* muscleClip = nullptr;
    const halvorn::ClipSetClip* bindings = nullptr;
    halvorn::ClipMemory* memory = nullptr;
    // Seconds; 0 evaluates the clip at its start.
    float length = 0.0f;
    float time = 0.0f;
    float previousTime = 0.0f;
    // Added to the clip's own cycle offset.
    float cycleOffset = 0.0f;
    float speed = 1.0f;
    bool mirror = false;
    // Values the clip does not animate are left to the defaults (set) or held at the base (clear).
    bool writeDefaultValues = true;
};

// A playable without a bound clip: with writeDefaultValues it contributes no value; without, it
// writes the base values (the controller's defaults when none were handed down) and marks them all.
void WriteUnboundClip(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                      bool writeDefaultValues, halvorn::AnimationNodeOutput& output);
// Samples the clip into the output: its values through the clip's bindings, its root motion and,
// for a human avatar, its pose; relative to its reference when the input is additive, and blended
// across the loop seam when the clip asks for it.
void SampleClip(const ClipSampling& sampling, const AnimatorBindingInfo& bindings,
                const AnimationEvaluationInput& input, halvorn::AnimationNodeOutput& output);
