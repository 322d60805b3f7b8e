/*
 * Answers the playable's parameter, layer and state requests by handing m_Instance to free
 * functions and returning their result unchanged, so the checks and the statuses are theirs and
 * nothing is cached here. Triggers have no storage of their own and travel the bool path. IsValid
 * alone decides by itself, from the memory pointer of the instance and the one an update holds.
 */
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"

// The animator's parameter, layer and state requests, answered from the controller instance.

ControllerParameterStatus AnimatorControllerPlayable::GetFloat(uint32_t id, float& value) const
{
    return GetControllerFloat(m_Instance, id, value);
}

ControllerParameterStatus AnimatorControllerPlayable::SetFloat(uint32_t id, float value)
{
    return SetControllerFloat(m_Instance, id, value);
}

ControllerParameterStatus AnimatorControllerPlayable::GetInteger(uint32_t id, int32_t& value) const
{
    return GetControllerInteger(m_Instance, id, value);
}

ControllerParameterStatus AnimatorControllerPlayable::SetInteger(uint32_t id, int32_t value)
{
    return SetControllerInteger(m_Instance, id, value);
}

ControllerParameterStatus AnimatorControllerPlayable::GetBool(uint32_t id, bool& value) const
{
    return GetControllerBool(m_Instance, id, value);
}

ControllerParameterStatus AnimatorControllerPlayable::SetBool(uint32_t id, bool value)
{
    return SetControllerBool(m_Instance, id, value);
}

ControllerParameterStatus AnimatorControllerPlayable::ResetTrigger(uint32_t id)
{
    // A trigger is a bool value, so lowering it is a bool write. The call is virtual: a class that
    // overrides SetBool handles triggers too.
    return SetBool(id, false);
}

ControllerParameterStatus AnimatorControllerPlayable::SetTrigger(uint32_t id)
{
    // Raised here, the bool stays true until ResetTrigger or SetBool lowers it, or until
    // UpdateControllerStateMachines clears it after a transition consumed it.
    return SetBool(id, true);
}

// With m_UpdatingMemory null, having a memory is enough. During an update the two pointers must
// match, so a controller swapped in by a behaviour reads as invalid although its own memory
// exists.
bool AnimatorControllerPlayable::IsValid() const
{
    // While the state machines run, a memory other than the one they run on is not theirs.
    return m_Instance.memory != nullptr && (m_UpdatingMemory == nullptr || m_UpdatingMemory == m_Instance.memory);
}

int32_t AnimatorControllerPlayable::GetLayerCount() const
{
    return GetControllerLayerCount(m_Instance);
}

bool AnimatorControllerPlayable::CheckLayerIndex(int32_t layer) const
{
    return CheckControllerLayerIndex(m_Instance, layer);
}

bool AnimatorControllerPlayable::IsInTransition(int32_t layer) const
{
    return IsControllerLayerInTransition(m_Instance, layer);
}

bool AnimatorControllerPlayable::GetAnimatorStateInfo(int32_t layer, ControllerStateSlot which,
                                                      AnimatorStateInfo& info) const
{
    return GetControllerStateInfo(m_Instance, layer, which, info);
}

bool AnimatorControllerPlayable::HasState(int32_t layer, uint32_t id) const
{
    return ControllerHasState(m_Instance, layer, id);
}

bool AnimatorControllerPlayable::GotoState(int32_t layer, uint32_t stateID, float normalizedTime)
{
    return GotoControllerState(m_Instance, layer, stateID, normalizedTime);
}
