/*
 * Answers what the layers of a controller play and records requests to jump to a state. A layer
 * names its state machine by index, and a shared helper resolves that index to the constant, which
 * describes the states, and the memory, which holds the running indices and times. A jump switches
 * no state here: it leaves a record in the instance's input and a flag in the state machine's
 * memory for the next update.
 */
#include "Runtime/Animation/Playables/ControllerStateQueries.h"

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Playables/ControllerInstance.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cmath>

using namespace halvorn;

namespace
{
constexpr uint32_t kLayerWithoutStateMachine = 0xffffffffu;

bool IsStateNamedBy(const StateConstant& state, uint32_t id)
{
    return state.m_FullPathID == id || state.m_PathID == id || state.m_NameID == id;
}

// The state machine constant and memory a layer plays; null for a layer whose index names none.
const StateMachineConstant* FindLayerStateMachine(const ControllerInstance& instance, int32_t layer,
                                                  StateMachineMemory** memory = nullptr)
{
    // Nothing here checks the layer, so callers pass one below m_LayerCount. The index is held
    // against both counts because it goes into an array of the constant and one of the memory.
    const uint32_t index = instance.constant->m_LayerArray[layer]->m_StateMachineIndex;
    if (index >= instance.constant->m_StateMachineCount || index >= instance.memory->m_StateMachineCount)
        return nullptr;
    if (memory != nullptr)
        *memory = instance.memory->m_StateMachineMemory[index].Get();
    return instance.constant->m_StateMachineArray[index].Get();
}

// The first layer owning a state machine (not synchronised) that has the state; -1 for none.
int32_t FindLayerWithState(const ControllerInstance& instance, uint32_t id)
{
    for (uint32_t l = 0; l < instance.constant->m_LayerCount; ++l)
    {
        // ValidateGotoState refuses jumps on a synchronised layer, so such a layer is passed over
        // even when its machine has the state.
        if (instance.constant->m_LayerArray[l]->m_StateMachineMotionSetIndex != 0)
            continue;
        const StateMachineConstant* machine = FindLayerStateMachine(instance, static_cast<int32_t>(l));
        if (machine != nullptr && FindStateIndex(*machine, id) >= 0)
            return static_cast<int32_t>(l);
    }
    return -1;
}

// Settles the layer as well as checking it: -1 is replaced through the reference, so callers use
// the layer only after a true result. If layer 2 is the first with the state, -1 becomes 2; with
// id 0 it becomes 0 without a search.
bool ValidateGotoState(const ControllerInstance& instance, int32_t& layer, uint32_t id)
{
    if (instance.memory == nullptr || instance.constant == nullptr)
        return false;
    if (layer == -1)
    {
        layer = id == 0 ? 0 : FindLayerWithState(instance, id);
        if (layer < 0)
        {
            WarningStringF(instance.controllerInstanceID, "Animator.GotoState: State could not be found");
            return false;
        }
    }
    if (!CheckControllerLayerIndex(instance, layer))
        return false;
    const LayerConstant& constant = *instance.constant->m_LayerArray[layer];
    // This index would fail the lookup below as well; testing it first makes the refusal silent,
    // where other unusable indices give a warning.
    if (constant.m_StateMachineIndex == kLayerWithoutStateMachine)
        return false;
    if (FindLayerStateMachine(instance, layer) == nullptr)
    {
        WarningStringF(instance.controllerInstanceID, "Animator.GotoState: Cannot find statemachine");
        return false;
    }
    if (constant.m_StateMachineMotionSetIndex != 0)
    {
        WarningStringF(instance.controllerInstanceID, "Calling Animator.GotoState on Synchronize layer");
        return false;
    }
    return true;
}
}

int32_t GetControllerLayerCount(const ControllerInstance& instance)
{
    return instance.constant != nullptr && instance.memory != nullptr
               ? static_cast<int32_t>(instance.constant->m_LayerCount)
               : 0;
}

bool CheckControllerLayerIndex(const ControllerInstance& instance, int32_t layer)
{
    if (instance.memory == nullptr || instance.constant == nullptr)
        return false;
    if (layer >= 0 && static_cast<uint32_t>(layer) < instance.constant->m_LayerCount)
        return true;
    WarningStringF(instance.controllerInstanceID, "Invalid Layer Index '%d'", layer);
    return false;
}

bool IsControllerLayerInTransition(const ControllerInstance& instance, int32_t layer)
{
    StateMachineMemory* memory = nullptr;
    // The order of the && terms matters: the layer must be in range before the lookup, and the
    // lookup must succeed before memory is read.
    return CheckControllerLayerIndex(instance, layer) && FindLayerStateMachine(instance, layer, &memory) != nullptr &&
           memory->m_InTransition;
}

bool GetControllerStateInfo(const ControllerInstance& instance, int32_t layer, ControllerStateSlot slot,
                            AnimatorStateInfo& info)
{
    info = AnimatorStateInfo{};
    if (!CheckControllerLayerIndex(instance, layer))
        return false;
    StateMachineMemory* memory = nullptr;
    const StateMachineConstant* machine = FindLayerStateMachine(instance, layer, &memory);
    if (machine == nullptr)
        return false;
    uint32_t index;
    float normalizedTime, duration, speedModifier;
    switch (slot)
    {
    case ControllerStateSlot::kCurrent:
        index = memory->m_CurrentStateIndex;
        normalizedTime = memory->m_CurrentStatePreviousTime;
        duration = memory->m_CurrentStateDuration;
        speedModifier = memory->m_CurrentStateSpeedModifier;
        break;
    case ControllerStateSlot::kNext:
        if (!memory->m_InTransition)
            return false;
        index = memory->m_NextStateIndex;
        normalizedTime = memory->m_NextStatePreviousTime;
        duration = memory->m_NextStateDuration;
        speedModifier = memory->m_NextStateSpeedModifier;
        break;
    case ControllerStateSlot::kExit:
        index = memory->m_ExitStateIndex;
        // No time is read for the state that was left; it is reported at 1, the end of one pass.
        normalizedTime = 1.0f;
        duration = memory->m_ExitStateDuration;
        speedModifier = memory->m_ExitStateSpeedModifier;
        break;
    default: return false;
    }
    // Must stay ahead of the array access: an index past the machine's states means that the slot
    // holds none, and the record stays zeroed.
    if (index >= machine->m_StateConstantCount)
        return false;
    const StateConstant& state = *machine->m_StateConstantArray[index];
    info.ownNameHash = static_cast<int32_t>(state.m_NameID);
    info.pathHash = static_cast<int32_t>(state.m_PathID);
    info.fullPathHash = static_cast<int32_t>(state.m_FullPathID);
    info.normalizedTime = normalizedTime;
    info.length = duration;
    // The state's own speed and the running modifier are reported apart: speed 2 with a modifier
    // of 0.5 gives 2 and 0.5, not 1.
    info.speed = state.m_Speed;
    info.speedFactor = speedModifier;
    info.tagNameHash = static_cast<int32_t>(state.m_TagID);
    info.loop = state.m_Loop ? 1 : 0;
    return true;
}

bool ControllerHasState(const ControllerInstance& instance, int32_t layer, uint32_t id)
{
    if (!CheckControllerLayerIndex(instance, layer))
        return false;
    const StateMachineConstant* machine = FindLayerStateMachine(instance, layer);
    return machine != nullptr && FindStateIndex(*machine, id) >= 0;
}

bool GotoControllerState(ControllerInstance& instance, int32_t layer, uint32_t id, float normalizedTime)
{
    // The validation may rewrite the layer, so the test against the input's own layer count has to
    // come second.
    if (!ValidateGotoState(instance, layer, id) || static_cast<uint32_t>(layer) >= instance.input->m_LayerCount)
        return false;
    StateMachineMemory* memory = nullptr;
    const StateMachineConstant* machine = FindLayerStateMachine(instance, layer, &memory);
    // Any other time skips this block, so a request at 0 is recorded even for the state that
    // already runs.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f)
    {
        // Playing the state that runs already leaves it running.
        const uint32_t current = memory->m_CurrentStateIndex;
        if (current < machine->m_StateConstantCount && IsStateNamedBy(*machine->m_StateConstantArray[current], id))
            return true;
        normalizedTime = 0.0f;
    }
    // Each layer has one entry, so a second request before the next update replaces the first. For
    // an explicit layer the id is stored without being looked up; only layer -1 searches for it.
    memory->m_ActiveGotoState = true;
    instance.input->m_GotoStateInfos[layer] = GotoStateInfo{id, normalizedTime, 0.0f, 0.0f, 0.0f, false};
    return true;
}
