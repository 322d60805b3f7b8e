#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Core/ControllerMemory.h"
#include "Runtime/Animation/Core/StateMachineRecords.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"

namespace
{
// The messages of one set that the mask asks for, each delivered to the behaviours of the state in
// the slot; true when any behaviour received one.
bool SendMessageSet(AnimatorControllerPlayable& playable, const BehaviourMessageTarget& target, int32_t layer,
                    ControllerStateSlot slot, int32_t messages)
{
    AnimatorStateInfo info{};
    if (messages == 0 || !playable.GetAnimatorStateInfo(layer, slot, info))
        return false;
    bool received = false;
    for (int32_t message = kOnStateEnter; message <= kOnStateIK; message <<= 1)
    {
        if ((messages & message) != 0 && IsBehaviourSenderValid(target))
            received = SendStateMessage(target, info, layer, message) || received;
    }
    return received;
}
}

bool Animator::SendStateMachineMessages(int32_t mask)
{
    if (m_BoundPlayable == nullptr)
        return false;
    bool received = false;
    // Handlers may change the list; they work on the animator, not on this copy.
    const dynamic_array<AnimatorControllerPlayable*> playables(GetControllerPlayables());
    for (AnimatorControllerPlayable* playable : playables)
    {
        const ControllerInstance& instance = playable->GetControllerInstance();
        if (!IsInitialized() || playable->GetController() == nullptr || !playable->HasStateMachineBehaviours() ||
            instance.memory == nullptr || instance.memory->m_FirstEval == halvorn::kControllerNotEvaluated ||
            instance.workspace == nullptr)
            continue;
        const BehaviourMessageTarget& target = playable->GetBehaviourTarget();
        const halvorn::ControllerConstant& constant = *instance.constant;
        for (uint32_t machine = 0; machine < constant.m_StateMachineCount; ++machine)
        {
            for (uint32_t layer = 0; layer < constant.m_LayerCount; ++layer)
            {
                if (constant.m_LayerArray[layer]->m_StateMachineIndex != machine)
                    continue;
                // A handler may have released the animator's bindings or the controller's memory.
                if (!IsInitialized() || playable->GetControllerInstance().workspace == nullptr)
                    return received;
                const halvorn::StateMachineOutput& output =
                    *playable->GetControllerInstance().workspace->m_StateMachineOutput[machine];
                const int32_t current = output.m_CurrentMessageSet;
                const int32_t next = output.m_NextMessageSet;
                // A state being left is in the exit slot once the transition completed.
                const ControllerStateSlot first =
                    (current & kOnStateExit) != 0 && !playable->IsInTransition(int32_t(layer))
                        ? ControllerStateSlot::kExit
                        : ControllerStateSlot::kCurrent;
                received = SendMessageSet(*playable, target, int32_t(layer), first, current & mask) || received;
                received = SendMessageSet(*playable, target, int32_t(layer), ControllerStateSlot::kNext, next & mask) ||
                           received;
            }
        }
    }
    return received;
}
