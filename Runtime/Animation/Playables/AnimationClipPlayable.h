#pragma once

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/StateMachine/StatePlayableAllocator.h"

#include <atomic>

namespace halvorn
{
struct ClipMemory;
struct ClipMuscleConstant;
struct ClipSetClip;
}

// Plays one clip: keeps its own time in seconds, maps it onto the clip (speed, looping, cycle
// offset), samples the clip into the output through the clip's bindings and reports the stretch it
// passed over for the clip's events. A state machine drives it through the state settings (its
// time, speed, write-default-values flag, the state it belongs to) and the message set, which is
// the playable's time flags.
class AnimationClipPlayable : public StateClipPlayable
{
public:
    // Time flags of a playable that has not been advanced by a state machine or a frame.
    static constexpr uint32_t kTimeFlagsNone = 128;
    // Set at the first advance by a non-zero delta: an event exactly at the start is collected.
    static constexpr uint32_t kTimeFlagStarted = 1u << 0;
    static constexpr uint32_t kTimeFlagLooped = 1u << 1;

    explicit AnimationClipPlayable(AnimationClip* clip = nullptr);
    ~AnimationClipPlayable() override;

    void SetClip(AnimationClip* clip) { m_Clip.store(clip, std::memory_order_seq_cst); }
    AnimationClip* GetClip() const override { return m_Clip.load(std::memory_order_seq_cst); }
    // Weight 0 leaves the clip without messages (128).
    void SetMessageSet(int32_t messageSet, float weight) override;
    int32_t GetMessageSet() const override { return static_cast<int32_t>(m_TimeFlags); }

    // Advances the time once per frame id while playing.
    void PrepareFrame(const DirectorFrameData& frameData) override;
    // Jumps: the previous time takes the old time; inputs are not visited.
    void SetTime(double time) override;
    double GetTime() const override { return GetStateSettings().localTime; }
    void ReleaseScriptHandle() override;

    void AllocateMemory(const AnimatorBindingInfo& bindings) override;
    void Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                  halvorn::AnimationNodeOutput& output) override;
    void CollectAnimationClips(dynamic_array<AnimationClip*>& clips) override;
    void CollectAnimationEvents(dynamic_array<AnimationEventRange>& events, float weight) override;
    void DeallocateMemory() override;
    Object* GetAsset() const override;
    void SetTimeFlags(uint32_t flags) override { m_TimeFlags = flags; }

    uint32_t GetTimeFlags() const { return m_TimeFlags; }
    // 0 before the first advance by a non-zero delta, 1 after it, 2 from the next advance on; a
    // state machine stores its own evaluation count here.
    int32_t GetTimeState() const { return GetStateSettings().firstEvaluation; }
    float GetPreviousTime() const { return GetStateSettings().previousLocalTime; }
    // Scales the frame delta in PrepareFrame.
    void SetPlaybackSpeedMultiplier(float multiplier) { m_PlaybackSpeedMultiplier = multiplier; }
    float GetPlaybackSpeedMultiplier() const { return m_PlaybackSpeedMultiplier; }
    // The state the clip plays in, as far as the state machine told it.
    AnimatorStateInfo GetStateInfo() const;
    // The clip's compiled form once bound; null before and for clips without one.
    const halvorn::ClipMuscleConstant* GetMuscleClip() const { return m_MuscleClip; }

private:
    void FreeClipMemory();

    // Atomic: the clip may be set on another thread than the one that binds the playable's memory.
    std::atomic<AnimationClip*> m_Clip;
    const halvorn::ClipMuscleConstant* m_MuscleClip = nullptr;
    const halvorn::ClipSetClip* m_ClipBindings = nullptr;
    halvorn::ClipMemory* m_ClipMemory = nullptr;
    uint32_t m_TimeFlags = kTimeFlagsNone;
    float m_PlaybackSpeedMultiplier = 1.0f;
    // No frame id yet, so the first prepare always advances.
    uint32_t m_LastFrameId = 0xFFFFFFFFu;
};
