/*
 * Keeps a clip's local time in seconds and turns it into sampled animation and event ranges.
 * AllocateMemory looks the clip up in the bound clip table and stores three pointers that Evaluate
 * later hands to SampleClip; without them Evaluate writes the unbound result instead. PrepareFrame
 * and SetTime move the pair of previous and current local time in the state settings, and both
 * Evaluate and CollectAnimationEvents read that pair, so time has to be advanced before either
 * runs. The time flags and firstEvaluation decide whether a range is reported and where it begins.
 */
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/BlendTree.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/MotionOutputMixing.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/StateMachineRecords.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Core/ValueArrayOperations.h"
#include "Runtime/Animation/Playables/AnimationClipSampling.h"
#include "Runtime/Animation/Playables/AnimationEventRange.h"
#include "Runtime/Animation/Playables/DirectorFrameData.h"

#include <cmath>

namespace
{
// An event exactly at the start of the first range still lies inside it.
constexpr float kStartEventMargin = 1e-6f;
}

AnimationClipPlayable::AnimationClipPlayable(AnimationClip* clip) : m_Clip(clip)
{
    // With the flag set, an unbound clip marks no value as written, and curves the clip lacks fall
    // back to the defaults.
    GetStateSettings().writeDefaultValues = true;
}

AnimationClipPlayable::~AnimationClipPlayable()
{
    FreeClipMemory();
}

void AnimationClipPlayable::SetMessageSet(int32_t messageSet, float weight)
{
    // The comparison sends negative and NaN weights to kTimeFlagsNone too. That value, 128, shares
    // no bit with the started (1) and looped (2) flags, so CollectAnimationEvents sees neither.
    m_TimeFlags = weight > 0.0f ? static_cast<uint32_t>(messageSet) : kTimeFlagsNone;
}

AnimatorStateInfo AnimationClipPlayable::GetStateInfo() const
{
    const StateClipSettings& s = GetStateSettings();
    // The initialiser is positional, so its order has to follow the field order of
    // AnimatorStateInfo.
    return {static_cast<int32_t>(s.nameID),
            static_cast<int32_t>(s.pathID),
            static_cast<int32_t>(s.fullPathID),
            s.normalizedTime,
            s.stateDuration,
            s.stateSpeed,
            s.speedModifier,
            static_cast<int32_t>(s.tagID),
            s.loop ? 1 : 0};
}

void AnimationClipPlayable::PrepareFrame(const DirectorFrameData& frameData)
{
    // A second call with the same frame id must not add the delta again. A paused call leaves the
    // stored id alone.
    if (GetPlayState() == kPlayStatePaused || frameData.frameId == m_LastFrameId)
        return;
    StateClipSettings& s = GetStateSettings();
    const float delta = static_cast<float>(frameData.time - frameData.previousTime);
    // The old time is saved before the advance. At local time 1.0 with multiplier 2 and delta 0.1,
    // the pair becomes 1.0 and 1.2.
    s.previousLocalTime = s.localTime;
    s.localTime += m_PlaybackSpeedMultiplier * delta;
    m_LastFrameId = frameData.frameId;
    SetTimeFlags(kTimeFlagsNone);
    // Testing 1 before 0 keeps the two steps in separate calls: the first non-zero delta moves 0
    // to 1, and the next advance moves 1 to 2 even if its delta is zero. Other values, such as a
    // state machine's own count, stay untouched.
    if (s.firstEvaluation == 1)
        s.firstEvaluation = 2;
    else if (s.firstEvaluation == 0 && delta != 0.0f)
    {
        SetTimeFlags(kTimeFlagStarted);
        s.firstEvaluation = 1;
    }
}

void AnimationClipPlayable::SetTime(double time)
{
    StateClipSettings& s = GetStateSettings();
    // SetTime(3.0) at 1.0 leaves the pair 1.0 and 3.0. A following PrepareFrame with delta 0.1
    // shifts it to 3.0 and 3.1, so the jump is then no longer part of the range.
    s.previousLocalTime = s.localTime;
    s.localTime = static_cast<float>(time);
}

void AnimationClipPlayable::ReleaseScriptHandle()
{
    if (IsMemoryReady())
        FreeClipMemory();
    AnimationPlayable::ReleaseScriptHandle();
}

void AnimationClipPlayable::FreeClipMemory()
{
    // The pointers are cleared together because Evaluate tests two of them and passes the third
    // along. The memory goes back to the allocator that AllocateMemory took it from.
    halvorn::DestroyClipMemory(m_ClipMemory, GetAllocator());
    m_ClipMemory = nullptr;
    m_MuscleClip = nullptr;
    m_ClipBindings = nullptr;
}

void AnimationClipPlayable::AllocateMemory(const AnimatorBindingInfo& bindings)
{
    // An existing binding is kept, so a clip set later is not bound until DeallocateMemory has
    // cleared the flag.
    if (IsMemoryReady())
        return;
    // The clip may have been set on another thread: a sequentially consistent load.
    AnimationClip* const clip = GetClip();
    for (uint32_t i = 0; clip != nullptr && bindings.clips != nullptr && i < bindings.clipCount; ++i)
    {
        const halvorn::ClipSetClip& entry = bindings.clips[i];
        if (entry.m_Clip != clip)
            continue;
        const halvorn::ClipMuscleConstant* muscleClip = clip->GetMuscleClip();
        if (muscleClip != nullptr && !muscleClip->m_Clip.IsNull())
        {
            const halvorn::Clip& curves = *muscleClip->m_Clip;
            // The count comes either from the table entry or from the clip's own curves, as the
            // bindings ask.
            const uint32_t curveCount =
                bindings.useBoundCurveCount ? entry.m_BoundCurveCount : halvorn::GetClipCurveCount(curves);
            m_ClipMemory = halvorn::CreateClipMemory(curves, static_cast<int32_t>(curveCount), GetAllocator());
            if (m_ClipMemory != nullptr)
            {
                // Both pointers are set after the memory exists, so a failed allocation leaves the
                // playable wholly unbound. m_ClipBindings points into bindings.clips, so that
                // table has to outlive the binding.
                m_MuscleClip = muscleClip;
                m_ClipBindings = &entry;
            }
        }
        // The first entry for the clip settles the search, even when it has no compiled curves.
        break;
    }
    // Sets the memory-ready flag with a sequentially consistent store, after the memory above.
    AnimationPlayable::AllocateMemory(bindings);
}

void AnimationClipPlayable::DeallocateMemory()
{
    if (IsMemoryReady())
    {
        FreeClipMemory();
        // Clearing the flag lets the next AllocateMemory bind again.
        SetMemoryReady(false);
    }
    AnimationPlayable::DeallocateMemory();
}

void AnimationClipPlayable::CollectAnimationClips(dynamic_array<AnimationClip*>& clips)
{
    if (AnimationClip* const clip = GetClip())
        clips.push_back(clip);
    AnimationPlayable::CollectAnimationClips(clips);
}

Object* AnimationClipPlayable::GetAsset() const
{
    return GetClip();
}

void AnimationClipPlayable::Evaluate(const AnimatorBindingInfo& bindings, const AnimationEvaluationInput& input,
                                     halvorn::AnimationNodeOutput& output)
{
    const StateClipSettings& s = GetStateSettings();
    if (m_MuscleClip == nullptr || m_ClipMemory == nullptr)
    {
        WriteUnboundClip(bindings, input, s.writeDefaultValues, output);
        ResetMotionAndPoses(bindings, output);
        return;
    }
    ClipSampling sampling;
    sampling.muscleClip = m_MuscleClip;
    sampling.bindings = m_ClipBindings;
    sampling.memory = m_ClipMemory;
    sampling.length = halvorn::GetClipMuscleLength(GetClip());
    sampling.time = s.localTime;
    sampling.previousTime = s.previousLocalTime;
    sampling.cycleOffset = s.cycleOffset;
    sampling.speed = s.speed;
    sampling.mirror = s.mirror;
    sampling.writeDefaultValues = s.writeDefaultValues;
    SampleClip(sampling, bindings, input, output);
}

void AnimationClipPlayable::CollectAnimationEvents(dynamic_array<AnimationEventRange>& events, float weight)
{
    const StateClipSettings& s = GetStateSettings();
    AnimationClip* const clip = GetClip();
    const halvorn::ClipMuscleConstant* muscleClip = clip != nullptr ? clip->GetMuscleClip() : nullptr;
    // A clip at weight 0 still reports its range in the frame in which it started or looped.
    const bool flagged = (m_TimeFlags & (kTimeFlagStarted | kTimeFlagLooped)) != 0;
    // Nothing is reported before the first advance by a non-zero delta. A non-null muscleClip
    // implies a non-null clip, so the events test has to come after it.
    if (s.firstEvaluation != 0 && muscleClip != nullptr && !clip->GetEvents().empty() && (weight > 0.0f || flagged))
    {
        AnimationEventRange range{};
        range.clip = clip;
        range.stateInfo = GetStateInfo();
        range.clipInstanceID = clip->GetInstanceID();
        range.weight = weight;
        // The product gives the direction of play, so speed 1 with modifier -1 yields -1. The clip
        // times below are mapped with s.speed alone.
        range.effectiveSpeed = s.speed * s.speedModifier;
        const float length = halvorn::GetClipMuscleLength(clip);
        // A zero length divides by 1, which avoids dividing by zero.
        const float divisor = length != 0.0f ? length : 1.0f;
        const float cycleOffset = muscleClip->m_CycleOffset + s.cycleOffset;
        const bool negative = s.localTime < 0.0f;
        const auto clipTime = [&](bool loop, bool below, float normalized) {
            return halvorn::ComputeClipTime(loop, below, normalized, muscleClip->m_StartTime, muscleClip->m_StopTime,
                                            cycleOffset, s.speed);
        };
        // Both ends are mapped with the sign of the current time. For length 2, local times 1.5
        // and 2.5 go in as 0.75 and 1.25.
        range.previousTime = clipTime(muscleClip->m_LoopTime, negative, s.previousLocalTime / divisor).time;
        range.currentTime = clipTime(muscleClip->m_LoopTime, negative, s.localTime / divisor).time;
        // The start is moved against the direction of play: forwards, a start at 0 becomes
        // -0.000001, and backwards it moves up instead.
        if ((m_TimeFlags & kTimeFlagStarted) != 0)
            range.previousTime += std::signbit(range.effectiveSpeed) ? kStartEventMargin : -kStartEventMargin;
        else if ((m_TimeFlags & kTimeFlagLooped) != 0 && muscleClip->m_LoopTime && s.stateMachineMemory != nullptr)
        {
            // The state restarted inside its transition: the range begins where the transition put it.
            const halvorn::StateMachineMemory& memory = *s.stateMachineMemory;
            const float a = memory.m_TransitionStartTime;
            const halvorn::ClipTime x = clipTime(true, a < 0.0f, a);
            // A fixed transition gives its offset as it is; otherwise it is a fraction of the
            // length, so 0.25 of a 2 second clip is 0.5.
            const float offset =
                memory.m_FixedTransition ? memory.m_TransitionOffset : memory.m_TransitionOffset * length;
            // A transition start that maps to 0 after a completed cycle counts as the clip's end.
            // With length 2 and offset 0 this gives 2, which passes a stop time of 2; with offset
            // 0.5 it gives 2.5, and the range stays as mapped.
            const float e = x.time + (x.cycles != 0.0f && x.time == 0.0f ? length : 0.0f) + offset;
            if (!(e > muscleClip->m_StopTime))
            {
                range.currentTime = e;
                // Pulling the start back to e leaves an empty range rather than a reversed one.
                if (range.previousTime > e)
                    range.previousTime = e;
            }
        }
        events.push_back(range);
    }
    AnimationPlayable::CollectAnimationEvents(events, weight);
}
