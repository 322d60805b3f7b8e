/*
 * Creates, advances and frees the run-time state of one controller. An update walks the state
 * machines in index order; for each it works out the timing weights of the motion sets, fills an
 * input from the instance and the caller's update, and evaluates. The machines share the parameter
 * values, the weight buffer and the trigger reset flags of one workspace, so the buffer is
 * refilled per machine while the flags gather until the end. Behaviours can replace the controller
 * during an evaluation, which is why the memory pointer is compared after each one.
 */
#include "Runtime/Animation/Playables/ControllerInstance.h"

#include "Runtime/Animation/StateMachine/StateMachineEvaluation.h"

#include <algorithm>
#include <cstring>

using namespace halvorn;

bool CreateControllerInstance(ControllerInstance& instance, const ControllerConstant& constant,
                              memory::Allocator& allocator)
{
    instance.input = CreateControllerInput(constant, allocator);
    instance.memory = CreateControllerMemory(constant, allocator);
    instance.workspace = CreateControllerWorkspace(constant, allocator);
    // Cleared before the check below, because the release on failure reads it to choose how to
    // free the memory, and a new memory is structured.
    instance.flatMemorySize = 0;
    if (instance.input == nullptr || instance.memory == nullptr || instance.workspace == nullptr)
    {
        ReleaseControllerInstance(instance, allocator);
        return false;
    }
    // Set only once all three parts exist, so a failed creation leaves the constant null.
    instance.constant = &constant;
    return true;
}

void ReleaseControllerInstance(ControllerInstance& instance, memory::Allocator& allocator)
{
    DestroyControllerInput(instance.input, allocator);
    // A flattened memory is one block whose inner pointers are offsets into itself.
    if (instance.flatMemorySize != 0)
        allocator.Deallocate(instance.memory);
    else
        DestroyControllerMemory(instance.memory, allocator);
    DestroyControllerWorkspace(instance.workspace, allocator);
    // With these pointers null, the update and the layer weight query take their early exits
    // instead of reaching freed memory.
    instance.constant = nullptr;
    instance.input = nullptr;
    instance.memory = nullptr;
    instance.workspace = nullptr;
    instance.flatMemorySize = 0;
}

namespace
{
// The layer that owns the state machine (motion set 0), or -1; the timing weights of every motion
// set written on the way.
int32_t FillMotionSetTimingWeights(const ControllerInstance& instance, uint32_t machine)
{
    const ControllerConstant& constant = *instance.constant;
    ControllerWorkspace& workspace = *instance.workspace;
    // The buffer still holds the previous machine's weights. Zeroing it also leaves sets that no
    // layer of this machine uses without influence on timing.
    std::fill_n(workspace.m_MotionSetWeights, workspace.m_MotionSetWeightCount, 0.0f);
    int32_t owner = -1;
    const uint32_t layers = std::min(constant.m_LayerCount, instance.memory->m_LayerCount);
    for (uint32_t l = 0; l < layers; ++l)
    {
        const LayerConstant& layer = *constant.m_LayerArray[l];
        const uint32_t set = layer.m_StateMachineMotionSetIndex;
        if (layer.m_StateMachineIndex != machine || set >= workspace.m_MotionSetWeightCount)
            continue;
        // Set 0 counts fully in timing, whatever its layer's weight. If layer 0 plays set 0 and
        // layer 1 plays set 1 of the same machine, affecting timing at weight 0.5, the weights
        // become 1 and 0.5 and the owner is 0; without that flag set 1 gets 0.
        if (set == 0)
        {
            owner = static_cast<int32_t>(l);
            workspace.m_MotionSetWeights[set] = 1.0f;
        }
        else
            workspace.m_MotionSetWeights[set] =
                layer.m_SyncedLayerAffectsTiming ? instance.memory->m_LayerWeights[l] : 0.0f;
    }
    return owner;
}
}

bool UpdateControllerStateMachines(ControllerInstance& instance, const ControllerUpdate& update)
{
    // Nothing to advance counts as success; false is kept for an update that a behaviour cut
    // short.
    if (instance.constant == nullptr || instance.memory == nullptr || instance.workspace == nullptr)
        return true;
    const ControllerConstant& constant = *instance.constant;
    // Held for the whole update so that a replaced memory can be recognised after each evaluation.
    ControllerMemory* const memory = instance.memory;
    ControllerWorkspace& workspace = *instance.workspace;
    ValueArray* values = memory->m_Values.Get();
    const uint32_t boolSlots = values != nullptr ? values->m_BoolCount : 0;
    // One flag per bool parameter, cleared once per update and not per machine, so that the flags
    // of all machines add up.
    if (workspace.m_TriggerResets != nullptr)
        memset(workspace.m_TriggerResets, 0, boolSlots);
    workspace.m_IKOnFeet = false;

    const uint32_t machines =
        std::min({constant.m_StateMachineCount, memory->m_StateMachineCount, workspace.m_StateMachineCount});
    for (uint32_t m = 0; m < machines; ++m)
    {
        const int32_t owner = FillMotionSetTimingWeights(instance, m);
        StateMachineInput input;
        input.m_DeltaTime = update.deltaTime;
        input.m_ClipOverrides = update.clipOverrides;
        input.m_ClipOverrideCount = update.clipOverrideCount;
        input.m_Clips = update.clips;
        input.m_Speed = instance.input->m_Speed;
        input.m_Values = values;
        input.m_MotionSetTimingWeights = workspace.m_MotionSetWeights;
        // The owner is -1 when no layer plays set 0 of this machine. That is tested before the
        // cast, which would turn it into a huge index; such a machine gets no goto request.
        const bool hasGoto = owner >= 0 && static_cast<uint32_t>(owner) < instance.input->m_LayerCount;
        input.m_GotoState = hasGoto ? &instance.input->m_GotoStateInfos[owner] : nullptr;
        input.m_FirstEvaluation = static_cast<int32_t>(memory->m_FirstEval);
        input.m_BehaviourTarget = update.behaviourTarget;
        // A machine without an owner reports layer 0, as -1 is no layer index.
        input.m_LayerIndex = std::max(owner, 0);
        input.m_PlayableAllocator = update.playables;

        const StateMachineConstant& machine = *constant.m_StateMachineArray[m];
        StateMachineWorkspace& machineWorkspace = *workspace.m_StateMachineWorkspace[m];
        machineWorkspace.m_Description = constant.m_Values.Get();
        machineWorkspace.m_TriggerResets = workspace.m_TriggerResets;
        StateMachineOutput& output = *workspace.m_StateMachineOutput[m];
        output.m_MotionSetPlayables = update.motionSetMixers != nullptr ? update.motionSetMixers[m] : nullptr;
        // The count follows the pointer, so without a mixer table the machine sees zero motion
        // sets to connect.
        output.m_MotionSetPlayableCount = output.m_MotionSetPlayables != nullptr ? machine.m_MotionSetCount : 0;
        EvaluateStateMachine(machine, input, output, *memory->m_StateMachineMemory[m], machineWorkspace);
        // A behaviour may have taken the controller away, or given a new one: what this update
        // holds may be gone.
        if (IsEvaluationAborted(input) || instance.memory != memory)
            return false;
        // One machine asking for it is enough, and later machines can't take it back.
        workspace.m_IKOnFeet = workspace.m_IKOnFeet || output.m_IKOnFeet;
    }
    // Consumed triggers fall only after the loop, so a later machine still finds a trigger set
    // that an earlier one used in the same update. An aborted update returns before this, since
    // the values may be gone with their memory.
    for (uint32_t slot = 0; slot < boolSlots && workspace.m_TriggerResets != nullptr; ++slot)
        if (workspace.m_TriggerResets[slot] != 0)
            values->m_BoolValues[slot] = false;
    return true;
}

float GetControllerLayerMixerWeight(const ControllerInstance& instance, uint32_t layer)
{
    if (instance.constant == nullptr || instance.memory == nullptr || layer >= instance.constant->m_LayerCount ||
        layer >= instance.memory->m_LayerCount)
        return 0.0f;
    // The base layer plays at full weight, whatever weight is stored for it.
    if (layer == 0)
        return 1.0f;
    const LayerConstant& constant = *instance.constant->m_LayerArray[layer];
    if (constant.m_StateMachineIndex >= instance.memory->m_StateMachineCount)
        return 0.0f;
    const StateMachineMemory& machine = *instance.memory->m_StateMachineMemory[constant.m_StateMachineIndex];
    if (constant.m_StateMachineMotionSetIndex >= machine.m_MotionSetCount)
        return 0.0f;
    // With a motion set weight of 0.5 and a layer weight of 0.8 the mixer gets 0.4; either one at
    // 0 silences the layer.
    return machine.m_MotionSetAutoWeightArray[constant.m_StateMachineMotionSetIndex] *
           instance.memory->m_LayerWeights[layer];
}
