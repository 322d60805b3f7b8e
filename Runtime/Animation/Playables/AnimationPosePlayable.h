#pragma once

#include "Runtime/Animation/Playables/AnimationPlayable.h"

// Holds a result captured once from the layer it sits in and plays it back from then on: a motion
// set without motion keeps the pose it had.
class AnimationPosePlayable : public AnimationPlayable
{
public:
    ~AnimationPosePlayable() override;

    void ReleaseScriptHandle() override;
    void AllocateMemory(const AnimatorBindingInfo& bindings) override;
    void Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                  halvorn::AnimationNodeOutput& output) override;
    // Captures the given output when a capture is requested, then does what every playable does.
    void BeforeEvaluate(const AnimatorBindingInfo& bindings, halvorn::AnimationNodeOutput* output) override;

    // The next BeforeEvaluate with an output keeps that output.
    void RequestCapture() { m_CaptureRequested = true; }
    bool IsCaptureRequested() const { return m_CaptureRequested; }
    // When a capture is requested: copies the output into the stored one under the full human mask
    // and clears the request.
    void CapturePose(const AnimatorBindingInfo& bindings, const halvorn::AnimationNodeOutput& output);
    const halvorn::AnimationNodeOutput* GetStoredOutput() const { return m_StoredOutput; }

private:
    void DestroyStoredOutput();

    bool m_CaptureRequested = false;
    halvorn::AnimationNodeOutput* m_StoredOutput = nullptr;
};
