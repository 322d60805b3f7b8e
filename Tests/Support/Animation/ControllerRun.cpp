/*
 * Builds a controller from a plan, makes its memory, workspace and input records, and evaluates
 * its state machines one frame at a time. Parameter setters write straight into the memory's value
 * array and Play fills in a goto request, so both are seen by the next Frame. Frame gathers the
 * input for a machine from those records, runs the machines in order until one is aborted, and
 * then clears the bools marked as used triggers. Mixer, Output and Leaf show what the frame left
 * behind.
 */
#include "Tests/Support/Animation/ControllerRun.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/StateMachine/StateMachineEvaluation.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Tests/Support/Animation/StoredClipStream.h"
#include "Tests/Support/TransferTestSupport.h"

#include <cstring>

using namespace halvorn;

ControllerRun::ControllerRun(const ControllerPlan& plan, std::vector<AnimationClip*> clips,
                             const std::function<void(ControllerConstant&)>& adjust)
    : m_Controller(plan),
      m_Clips(std::move(clips)),
      m_Allocator(MemoryLabel::Animation)
{
    if (adjust)
        adjust(m_Controller.Get());
    const ControllerConstant& constant = m_Controller.Get();
    m_Memory = CreateControllerMemory(constant, m_Allocator);
    m_Workspace = CreateControllerWorkspace(constant, m_Allocator);
    m_Input = CreateControllerInput(constant, m_Allocator);
    // m_Mixers is indexed by state machine and then by motion set, the order Frame and Mixer rely
    // on. A machine with three motion sets gets three mixers here.
    for (uint32_t i = 0; i < constant.m_StateMachineCount; ++i)
    {
        std::vector<Playable*> mixers;
        for (Playable* mixer : m_Playables.MakeMotionSetMixers(constant.m_StateMachineArray[i]->m_MotionSetCount))
            mixers.push_back(mixer);
        m_Mixers.push_back(mixers);
    }
}

ControllerRun::~ControllerRun()
{
    // The records came from m_Allocator, so they are given back in the body, while that member is
    // still alive.
    DestroyControllerInput(m_Input, m_Allocator);
    DestroyControllerWorkspace(m_Workspace, m_Allocator);
    DestroyControllerMemory(m_Memory, m_Allocator);
}

bool ControllerRun::Frame(float deltaTime)
{
    const ControllerConstant& constant = m_Controller.Get();
    ValueArray& values = *m_Memory->m_Values;
    const uint32_t boolSlots = values.m_BoolCount;
    // The machines share this buffer of one byte per bool slot. Marks left from the frame before
    // would clear bools that were set again since then.
    if (m_Workspace->m_TriggerResets != nullptr)
        memset(m_Workspace->m_TriggerResets, 0, boolSlots);
    // A frame with zero delta time leaves the controller in the not-evaluated state, so the first
    // evaluation is put off until a frame that moves time.
    if (m_Memory->m_FirstEval == kControllerNotEvaluated && deltaTime != 0.0f)
        m_Memory->m_FirstEval = kControllerFirstEvaluation;
    bool completed = true;
    for (uint32_t m = 0; m < constant.m_StateMachineCount && completed; ++m)
    {
        const StateMachineConstant& machine = *constant.m_StateMachineArray[m];
        // One timing weight per motion set. Set 0 counts fully, a synced layer counts with its
        // layer weight if it affects timing, and otherwise with 0. With sets 0, 1 and 2, where set
        // 1 affects timing at weight 0.25 and set 2 does not, the result is {1, 0.25, 0}.
        std::vector<float> timing(machine.m_MotionSetCount, 0.0f);
        int32_t owner = 0;
        for (uint32_t l = 0; l < constant.m_LayerCount; ++l)
        {
            const LayerConstant& layer = *constant.m_LayerArray[l];
            if (layer.m_StateMachineIndex != m)
                continue;
            const uint32_t set = layer.m_StateMachineMotionSetIndex;
            // The layer on motion set 0 stands for the whole machine: its index selects the goto
            // request and is passed on as the layer index.
            if (set == 0)
                owner = static_cast<int32_t>(l);
            timing[set] = set == 0 ? 1.0f : layer.m_SyncedLayerAffectsTiming ? m_Memory->m_LayerWeights[l] : 0.0f;
        }
        StateMachineInput input;
        input.m_DeltaTime = deltaTime;
        input.m_ClipOverrides = overrides.data();
        input.m_ClipOverrideCount = static_cast<uint32_t>(overrides.size());
        input.m_Clips = ControllerClipList{m_Clips.data(), static_cast<uint32_t>(m_Clips.size())};
        input.m_Speed = speed;
        input.m_Values = &values;
        input.m_MotionSetTimingWeights = timing.data();
        input.m_GotoState = m_Input->m_GotoStateInfos != nullptr ? &m_Input->m_GotoStateInfos[owner] : nullptr;
        input.m_FirstEvaluation = static_cast<int32_t>(m_Memory->m_FirstEval);
        input.m_BehaviourTarget = behaviourTarget;
        input.m_LayerIndex = owner;
        input.m_PlayableAllocator = &m_Playables;
        StateMachineWorkspace& workspace = *m_Workspace->m_StateMachineWorkspace[m];
        workspace.m_Description = constant.m_Values.Get();
        workspace.m_TriggerResets = m_Workspace->m_TriggerResets;
        StateMachineOutput& output = *m_Workspace->m_StateMachineOutput[m];
        output.m_MotionSetPlayables = m_Mixers[m].data();
        output.m_MotionSetPlayableCount = static_cast<uint32_t>(m_Mixers[m].size());
        EvaluateStateMachine(machine, input, output, *m_Memory->m_StateMachineMemory[m], workspace);
        // An abort ends the loop, so later machines are not evaluated in this frame, yet the
        // trigger and first-evaluation steps below still run.
        completed = !IsEvaluationAborted(input);
    }
    // Clearing waits until the loop is over, so a trigger used by one machine still reads as set
    // for the machines after it.
    for (uint32_t slot = 0; slot < boolSlots && m_Workspace->m_TriggerResets != nullptr; ++slot)
        if (m_Workspace->m_TriggerResets[slot] != 0)
            values.m_BoolValues[slot] = false;
    if (m_Memory->m_FirstEval == kControllerFirstEvaluation)
        m_Memory->m_FirstEval = kControllerEvaluatedBefore;
    return completed;
}

// Looks the parameter up by the ID of its name and gives null for an unknown one. The setters and
// GetBool use the result unchecked, so they need an existing name.
const ValueConstant* ControllerRun::FindParameter(const char* name) const
{
    const ValueArrayConstant* description = m_Controller.Get().m_Values.Get();
    const int32_t found = FindValueIndex(description, ControllerNameID(name));
    return found >= 0 ? &description->m_ValueArray[found] : nullptr;
}

// m_Index counts within the array of one value type, so the parameter must be a float; the same
// holds for the int and bool accessors.
void ControllerRun::SetFloat(const char* name, float value)
{
    m_Memory->m_Values->m_FloatValues[FindParameter(name)->m_Index] = value;
}

void ControllerRun::SetInt(const char* name, int32_t value)
{
    m_Memory->m_Values->m_IntValues[FindParameter(name)->m_Index] = value;
}

void ControllerRun::SetBool(const char* name, bool value)
{
    m_Memory->m_Values->m_BoolValues[FindParameter(name)->m_Index] = value;
}

bool ControllerRun::GetBool(const char* name) const
{
    return m_Memory->m_Values->m_BoolValues[FindParameter(name)->m_Index];
}

// Writes the request into the layer's own entry and raises the flag on the layer's machine. Frame
// passes on the entry of the motion set 0 layer, so that is the layer to name here.
void ControllerRun::Play(uint32_t layer, const char* state, float duration, float normalizedTime)
{
    GotoStateInfo& request = m_Input->m_GotoStateInfos[layer];
    request = GotoStateInfo{ControllerNameID(state), normalizedTime, duration, 0.0f, 0.0f, false};
    const LayerConstant& owner = *m_Controller.Get().m_LayerArray[layer];
    Memory(owner.m_StateMachineIndex).m_ActiveGotoState = true;
}

StateMachineMemory& ControllerRun::Memory(uint32_t machine) const
{
    return *m_Memory->m_StateMachineMemory[machine];
}

StateMachineOutput& ControllerRun::Output(uint32_t machine) const
{
    return *m_Workspace->m_StateMachineOutput[machine];
}

Playable* ControllerRun::Mixer(uint32_t machine, uint32_t motionSet) const
{
    return m_Mixers[machine][motionSet];
}

// A negative slot turns into a huge unsigned number and fails the count check, so it yields null
// like an empty slot. The cast also yields null for an input of another type.
ClipPlayableDouble* ControllerRun::Leaf(uint32_t machine, uint32_t motionSet, int32_t slot, uint32_t leaf) const
{
    Playable* mixer = Mixer(machine, motionSet);
    Playable* state = mixer->GetInputCount() > static_cast<size_t>(slot) ? mixer->GetInput(slot) : nullptr;
    if (state == nullptr || state->GetInputCount() <= leaf)
        return nullptr;
    return dynamic_cast<ClipPlayableDouble*>(state->GetInput(leaf));
}

void ReadClipOfLength(AnimationClip& clip, float length)
{
    stored_clip_stream::Bytes bytes = stored_clip_stream::ClipWithConstantValues({});
    uint32_t start = 0, stop;
    // The stream is patched in whole words, so the float is passed as its bit pattern: a length of
    // 1.0 becomes 0x3F800000. A start of 0 has the same bits as 0.0.
    memcpy(&stop, &length, sizeof stop);
    stored_clip_stream::PutInt(bytes, stored_clip_stream::kStartTimeOffset, start);
    stored_clip_stream::PutInt(bytes, stored_clip_stream::kStartTimeOffset + 4, stop);
    kestrum::test::ReadStreamed<StreamedReader>(clip, bytes);
}
