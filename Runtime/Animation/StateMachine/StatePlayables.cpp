/*
 * Builds, moves and evaluates the playables through which a state machine plays its current and
 * next state. CreateStatePlayables fills a slot on the motion set mixers. AdvanceState then has
 * EvaluateStateMotions weight the clips and work out the state's duration, turns that into a step
 * of normalized time, and gives the clips their local times. PromoteNextStatePlayables later moves
 * the next state's playables into the current slot. Times and durations live in
 * StateMachineMemory, mixers and message sets in StateMachineOutput, and the `current` flag picks
 * the side in both. A clip's input index on its state mixer has to match its leaf ordinal in the
 * blend tree.
 */
#include "Runtime/Animation/StateMachine/StatePlayables.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/StateMachine/StatePlayableAllocator.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace halvorn;

namespace
{
// Null covers three cases alike: no mixer array, an index past its end, and an empty entry.
// Callers can therefore loop over the constant's motion set count even if the output holds fewer
// mixers.
Playable* GetMotionSetMixer(const StateMachineOutput& output, uint32_t motionSet)
{
    if (output.m_MotionSetPlayables == nullptr || motionSet >= output.m_MotionSetPlayableCount)
        return nullptr;
    return output.m_MotionSetPlayables[motionSet];
}

int32_t SlotOf(bool current)
{
    return current ? kCurrentStateSlot : kNextStateSlot;
}

int32_t& MessageSetOf(StateMachineOutput& output, bool current)
{
    return current ? output.m_CurrentMessageSet : output.m_NextMessageSet;
}

// Null for an index outside the clip table or an empty entry. Overrides are matched by the
// instance ID of the original clip, and the first match decides: if its replacement no longer
// exists, the original clip plays and later overrides are not tried.
AnimationClip* ResolveStateClip(uint32_t clipIndex, const StateMachineInput& input)
{
    if (clipIndex >= input.m_Clips.count)
        return nullptr;
    AnimationClip* clip = input.m_Clips.clips[clipIndex];
    if (clip == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < input.m_ClipOverrideCount; ++i)
    {
        if (input.m_ClipOverrides[i].m_SourceInstanceID != clip->GetInstanceID())
            continue;
        AnimationClip* replacement = input.m_ClipOverrides[i].m_Replacement.Deref();
        return replacement != nullptr ? replacement : clip;
    }
    return clip;
}

// The state machine's own rewiring asks the animator for no new binding: the next evaluation
// gives new playables their memory anyway.
void ClearStateBindingRequest(Playable* playable)
{
    if (auto* animation = dynamic_cast<AnimationPlayable*>(playable))
        animation->ClearBindingsDirty();
}

// Both ends are cleared because the source may be a fresh playable and the target a mixer already
// in use.
void ConnectStatePlayable(Playable* source, Playable* target, int port)
{
    Playable::Connect(source, target, 0, port);
    ClearStateBindingRequest(source);
    ClearStateBindingRequest(target);
}

void DisconnectStatePlayable(Playable* target, int port)
{
    Playable::Disconnect(target, port);
    ClearStateBindingRequest(target);
}

// Null for an empty input and for inputs that are not clips, such as the capture pose playable
// AdvanceState can add, so callers test the result.
StateClipPlayable* GetStateClip(const Playable* statePlayable, size_t port)
{
    return dynamic_cast<StateClipPlayable*>(statePlayable->GetInput(port));
}
}

Playable* GetStatePlayable(const StateMachineOutput& output, uint32_t motionSet, bool current)
{
    const Playable* mixer = GetMotionSetMixer(output, motionSet);
    const size_t slot = static_cast<size_t>(SlotOf(current));
    // Slots are added on demand by ReplaceStateSlot, so a mixer may still have no next slot, or no
    // slot at all.
    if (mixer == nullptr || mixer->GetInputCount() <= slot)
        return nullptr;
    return mixer->GetInput(slot);
}

void ReplaceStateSlot(Playable* mixer, int32_t slot, Playable* playable, StatePlayableAllocator& allocator)
{
    // Port -1 appends an input. For slot 1 on a mixer without inputs this adds two empty ones, so
    // the index used below exists.
    while (mixer->GetInputCount() <= static_cast<size_t>(slot))
        mixer->SetInput(nullptr, -1);
    if (Playable* old = mixer->GetInput(static_cast<size_t>(slot)))
    {
        // The old tree leaves the mixer before it is destroyed, so the mixer never keeps an input
        // to a destroyed playable.
        DisconnectStatePlayable(mixer, slot);
        allocator.DestroyPlayableTree(old);
    }
    if (playable != nullptr)
        ConnectStatePlayable(playable, mixer, slot);
}

Playable* CreateStatePlayable(const StateConstant& state, uint32_t motionSet, const StateMachineInput& input)
{
    StatePlayableAllocator& allocator = *input.m_PlayableAllocator;
    Playable* mixer = allocator.CreateMixerPlayable();
    const BlendTreeConstant* tree = GetStateBlendTree(state, motionSet);
    // A state without motion here still gets a mixer, only one without inputs. AdvanceState
    // recognizes it by that zero input count.
    if (tree == nullptr)
        return mixer;
    for (uint32_t i = 0; i < tree->m_NodeCount; ++i)
    {
        const BlendTreeNodeConstant& node = *tree->m_NodeArray[i];
        if (node.m_ClipID == kNoClip)
            continue;
        // A clip that resolves to null still gets its playable. Skipping it would shift the inputs
        // after it, and EvaluateStateMotions would put leaf weights on the wrong clips. With nodes
        // (blend, clip A, unresolved clip, clip B), the inputs are 0 = A, 1 = a playable without
        // clip, 2 = B.
        StateClipPlayable* clip = allocator.CreateClipPlayable(ResolveStateClip(node.m_ClipID, input));
        clip->SetPlayState(kPlayStatePaused);
        ConnectStatePlayable(clip, mixer, -1);
    }
    return mixer;
}

void CreateStatePlayables(const StateMachineConstant& constant, const StateMachineInput& input,
                          StateMachineOutput& output, const StateMachineMemory& memory, bool current)
{
    const uint32_t stateIndex = current ? memory.m_CurrentStateIndex : memory.m_NextStateIndex;
    // An index outside the state table leaves the slot as it was, old playables included.
    if (stateIndex >= constant.m_StateConstantCount)
        return;
    const StateConstant& state = *constant.m_StateConstantArray[stateIndex];
    for (uint32_t i = 0; i < constant.m_MotionSetCount; ++i)
    {
        Playable* mixer = GetMotionSetMixer(output, i);
        if (mixer == nullptr)
            continue;
        // The new playable is built as an argument, so it exists before ReplaceStateSlot destroys
        // the one it replaces.
        ReplaceStateSlot(mixer, SlotOf(current), CreateStatePlayable(state, i, input), *input.m_PlayableAllocator);
    }
}

void PromoteNextStatePlayables(StateMachineOutput& output, StateMachineMemory& memory,
                               StatePlayableAllocator& allocator)
{
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
    {
        Playable* mixer = GetMotionSetMixer(output, i);
        // With fewer than two inputs there has never been a next slot, so this mixer keeps its
        // current state.
        if (mixer == nullptr || mixer->GetInputCount() < 2)
            continue;
        Playable* next = mixer->GetInput(kNextStateSlot);
        // Taken off the next slot first, so that it is not connected to two slots at once. If the
        // next slot was empty, the call below still destroys the old current playable and leaves
        // the current slot empty.
        if (next != nullptr)
            DisconnectStatePlayable(mixer, kNextStateSlot);
        ReplaceStateSlot(mixer, kCurrentStateSlot, next, allocator);
    }
    memory.m_StatePlayablesSwapPending = false;
}

uint32_t CountWeightedInputs(const StateMachineOutput& output, const StateMachineMemory& memory, uint32_t motionSet,
                             bool current)
{
    // Tested before the playable is looked up, so the answer is 1 even if the motion set has no
    // playable.
    if (current && memory.m_InInterruptedTransition)
        return 1;
    const Playable* statePlayable = GetStatePlayable(output, motionSet, current);
    if (statePlayable == nullptr)
        return 0;
    uint32_t count = 0;
    for (size_t i = 0; i < statePlayable->GetInputCount(); ++i)
        count += statePlayable->GetInputWeightAt(i) != 0.0f ? 1 : 0;
    return count;
}

// Hands each clip the set together with its present input weight, so weights have to be up to date
// before the call. The state's own message set in the output is not touched here.
void SetStateMessages(int32_t messageSet, const StateMachineMemory&, StateMachineOutput& output, bool current)
{
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
    {
        const Playable* statePlayable = GetStatePlayable(output, i, current);
        if (statePlayable == nullptr)
            return;
        for (size_t k = 0; k < statePlayable->GetInputCount(); ++k)
            if (StateClipPlayable* clip = GetStateClip(statePlayable, k))
                clip->SetMessageSet(messageSet, statePlayable->GetInputWeightAt(k));
    }
}

namespace
{
// The parameter's slot in the typed array of its type, or -1 when it is missing or of another type.
int32_t FindTypedParameter(const ValueArrayConstant& description, uint32_t id, uint32_t type, uint32_t slotCount)
{
    // ID 0 means that the state names no parameter for this setting.
    if (id == 0)
        return -1;
    const int32_t found = FindValueIndex(&description, id);
    if (found < 0)
        return -1;
    const ValueConstant& value = description.m_ValueArray[found];
    // A trigger may stand in for a bool. The slot is also checked against the array's length, so a
    // caller can index the value array with any result that is not negative.
    const bool typeFits = value.m_Type == type || (type == kBoolValueType && value.m_Type == kTriggerValueType);
    return typeFits && value.m_Index < slotCount ? static_cast<int32_t>(value.m_Index) : -1;
}

float MotionSetTimingWeight(const StateMachineInput& input, uint32_t motionSet)
{
    // Without weights, motion set 0 alone decides the state's duration.
    if (input.m_MotionSetTimingWeights == nullptr)
        return motionSet == 0 ? 1.0f : 0.0f;
    return input.m_MotionSetTimingWeights[motionSet];
}

void WriteLeafSettings(const StateConstant& state, const BlendTreeOutputEntry& leaf, bool mirror, float cycleOffset,
                       StateClipSettings& settings)
{
    settings.speed = state.m_Speed * leaf.m_TimeScale;
    // Two mirrors cancel out: a mirrored leaf in a mirrored state plays unmirrored.
    settings.mirror = mirror != leaf.m_Mirror;
    // Only the state's mirroring adds the half cycle, not the leaf's. A mirrored state with offset
    // 0.25 and a leaf offset of 0.5 gives 1.25; the sum is not wrapped here.
    settings.cycleOffset = (mirror ? 0.5f : 0.0f) + cycleOffset + leaf.m_CycleOffset;
    settings.nameID = state.m_NameID;
    settings.pathID = state.m_PathID;
    settings.fullPathID = state.m_FullPathID;
    settings.tagID = state.m_TagID;
    settings.loop = state.m_Loop;
}
}

float EvaluateStateMotions(const StateConstant& state, StateMachineOutput& output, BlendTreeWorkspaceSet& blendTrees,
                           const ValueArrayConstant& description, const StateMachineInput& input, bool current)
{
    const ValueArray* values = input.m_Values;
    // The state's constants are the defaults. A parameter that is found replaces them rather than
    // adding to them.
    bool mirror = state.m_Mirror;
    float cycleOffset = state.m_CycleOffset;
    if (values != nullptr)
    {
        const int32_t mirrorSlot =
            FindTypedParameter(description, state.m_MirrorParamID, kBoolValueType, values->m_BoolCount);
        if (mirrorSlot >= 0)
            mirror = values->m_BoolValues[mirrorSlot];
        const int32_t offsetSlot =
            FindTypedParameter(description, state.m_CycleOffsetParamID, kFloatValueType, values->m_FloatCount);
        if (offsetSlot >= 0)
            cycleOffset = values->m_FloatValues[offsetSlot];
    }
    // Clamped after the parameter is read, so a parameter value of 1.5 counts as 1.
    cycleOffset = std::clamp(cycleOffset, 0.0f, 1.0f);
    const uint32_t motionSets = blendTrees.m_MotionSetCount;
    float duration = 0.0f;
    for (uint32_t i = 0; i < motionSets; ++i)
    {
        const BlendTreeConstant* tree = GetStateBlendTree(state, i);
        if (tree == nullptr)
            continue;
        Playable* statePlayable = GetStatePlayable(output, i, current);
        // The tree's output lists only the leaves it chose, so all inputs start from 0. Otherwise
        // a leaf that dropped out of the blend would keep last frame's weight.
        if (statePlayable != nullptr)
            for (size_t k = 0; k < statePlayable->GetInputCount(); ++k)
                Playable::SetInputWeight(statePlayable, static_cast<int>(k), 0.0f);
        BlendTreeInput& treeInput = *blendTrees.m_Inputs[i];
        treeInput.m_Description = &description;
        treeInput.m_Values = values;
        BlendTreeOutput& treeOutput = *blendTrees.m_Outputs[i];
        EvaluateBlendTree(*tree, treeInput, treeOutput, *blendTrees.m_Memories[i], input.m_Clips);
        // The entries end at the count or at the first clip index of -1, whichever comes first.
        for (uint32_t e = 0; e < treeOutput.m_Count && treeOutput.m_Entries[e].m_ClipIndex != -1; ++e)
        {
            const BlendTreeOutputEntry& leaf = treeOutput.m_Entries[e];
            // Only weights and settings are skipped for such a leaf; the tree's duration still
            // counts below.
            if (statePlayable == nullptr || static_cast<size_t>(leaf.m_LeafOrdinal) >= statePlayable->GetInputCount())
                continue;
            Playable::SetInputWeight(statePlayable, leaf.m_LeafOrdinal, leaf.m_Weight);
            if (StateClipPlayable* clip = GetStateClip(statePlayable, static_cast<size_t>(leaf.m_LeafOrdinal)))
                WriteLeafSettings(state, leaf, mirror, cycleOffset, clip->GetStateSettings());
        }
        // Synced layers above this motion set take their share of the timing first.
        float factor = 1.0f;
        // Goes from the top motion set down, each one with a tree taking its share of what is
        // left. With timing weights 1, 0.5 and 0.25 for sets 0 to 2, set 2 takes 0.25, set 1 takes
        // 0.75 * 0.5 = 0.375 and set 0 the remaining 0.375, so the shares add up to 1.
        for (uint32_t k = motionSets - 1; k > i; --k)
            if (GetStateBlendTree(state, k) != nullptr)
                factor -= factor * MotionSetTimingWeight(input, k);
        duration += factor * (treeOutput.m_Duration * MotionSetTimingWeight(input, i));
    }
    return duration;
}

namespace
{
// References into StateMachineMemory: a write through a slot, even a const one or a copy, changes
// the state machine's stored values. A slot must not outlive that memory.
struct StateTimeSlot
{
    float& time;
    float& duration;
    float& speedModifier;
};

StateTimeSlot TimeSlotOf(StateMachineMemory& memory, bool current)
{
    if (current)
        return {memory.m_CurrentStatePreviousTime, memory.m_CurrentStateDuration, memory.m_CurrentStateSpeedModifier};
    return {memory.m_NextStatePreviousTime, memory.m_NextStateDuration, memory.m_NextStateSpeedModifier};
}

// The normalized time the state reaches this frame; moves the slot's time back to where the
// frame starts when a start time is handed over.
float AdvanceNormalizedTime(const StateMachineInput& input, StateMachineMemory& memory, StateTimeSlot slot,
                            float increment, bool gotoStarted)
{
    GotoStateInfo* request = input.m_GotoState;
    if (request != nullptr && memory.m_ActiveGotoState && request->m_StateID == 0)
    {
        // The slot's duration must already be this frame's. With a requested time of 0.25, 1
        // second more, a duration of 4 and an increment of 0.1, the state reaches 0.25 + 1/4 = 0.5
        // and its frame starts at 0.4. An infinite duration makes the seconds count as 0.
        const float time = request->m_NormalizedTime + request->m_TimeInSeconds / slot.duration;
        slot.time = time - increment;
        // The request is used up: without clearing the flag and the seconds, the next frame would
        // jump to the start time again.
        memory.m_ActiveGotoState = false;
        request->m_TimeInSeconds = 0.0f;
        return time;
    }
    if (request != nullptr && gotoStarted)
    {
        // Here the base is the normalized time already stored for the next state, not the one in
        // the request.
        const float time = memory.m_NextStatePreviousTime + request->m_TimeInSeconds / slot.duration;
        slot.time = time - increment;
        request->m_TimeInSeconds = 0.0f;
        return time;
    }
    // Not wrapped at 1: whole loops stay in the number.
    return slot.time + increment;
}
}

void AdvanceState(const ValueArrayConstant& description, const StateConstant& state, const StateMachineInput& input,
                  StateMachineMemory& memory, StateMachineOutput& output, BlendTreeWorkspaceSet& blendTrees,
                  bool current, bool gotoStarted)
{
    float weightedDuration = EvaluateStateMotions(state, output, blendTrees, description, input, current);
    // A state without motion, or with clips of no length, runs as if it lasted one second, which
    // also keeps the division below away from zero.
    if (weightedDuration == 0.0f)
        weightedDuration = 1.0f;
    const StateTimeSlot slot = TimeSlotOf(memory, current);
    float speedModifier = 1.0f;
    if (input.m_Values != nullptr)
    {
        const int32_t speedSlot =
            FindTypedParameter(description, state.m_SpeedParamID, kFloatValueType, input.m_Values->m_FloatCount);
        if (speedSlot >= 0)
            speedModifier = input.m_Values->m_FloatValues[speedSlot];
    }
    slot.speedModifier = speedModifier;
    // The state's own speed counts without its sign, so time runs backwards only through the speed
    // modifier or the input speed. A duration of 2 with state speed -2 and the other factors 1
    // gives velocity 2, a state duration of 1 and, for a delta time of 0.1, an increment of 0.1.
    const float velocity = speedModifier * std::fabs(state.m_Speed) * input.m_Speed;
    slot.duration = velocity == 0.0f ? std::numeric_limits<float>::infinity() : weightedDuration / std::fabs(velocity);
    const float increment = velocity * input.m_DeltaTime / weightedDuration;
    const float time = AdvanceNormalizedTime(input, memory, slot, increment, gotoStarted);

    // Only a fallback: a message set chosen earlier is kept, both on the clips and on the state.
    const int32_t dueMessages =
        input.m_FirstEvaluation == 1 ? static_cast<int32_t>(kStateMessagesEnter) : kStateMessagesUpdate;
    for (uint32_t i = 0; i < output.m_MotionSetPlayableCount; ++i)
    {
        Playable* statePlayable = GetStatePlayable(output, i, current);
        if (statePlayable == nullptr)
            continue;
        if (GetStateBlendTree(state, i) != nullptr)
        {
            for (size_t k = 0; k < statePlayable->GetInputCount(); ++k)
            {
                StateClipPlayable* clip = GetStateClip(statePlayable, k);
                if (clip == nullptr || clip->GetClip() == nullptr)
                    continue;
                const float weight = statePlayable->GetInputWeightAt(k);
                if (clip->GetMessageSet() == kStateMessagesNone && weight > 0.0f)
                    clip->SetMessageSet(dueMessages, weight);
                const float length = GetClipMuscleLength(clip->GetClip());
                StateClipSettings& settings = clip->GetStateSettings();
                // Normalized time is scaled by each clip's own length, which keeps blended clips
                // in phase: at 0.5, a clip of length 1 is at 0.5 and one of length 2 at 1.
                settings.localTime = time * length;
                settings.previousLocalTime = slot.time * length;
                // The clip keeps a pointer, so the memory has to stay in place for as long as the
                // clip may use it.
                settings.stateMachineMemory = &memory;
                settings.firstEvaluation = input.m_FirstEvaluation;
                settings.writeDefaultValues = state.m_WriteDefaultValues;
                settings.normalizedTime = time;
                settings.stateDuration = slot.duration;
                settings.stateSpeed = state.m_Speed;
                settings.speedModifier = speedModifier;
            }
        }
        // A motion set without motion keeps the pose it had rather than falling back to defaults.
        if (statePlayable->GetInputCount() == 0 && !state.m_WriteDefaultValues)
            ConnectStatePlayable(input.m_PlayableAllocator->CreateCapturePosePlayable(), statePlayable, -1);
    }
    int32_t& messageSet = MessageSetOf(output, current);
    if (messageSet == kStateMessagesNone)
        messageSet = dueMessages;
    // Stored last, because the loop above still needs the slot's time as the start of this frame.
    slot.time = time;
}
