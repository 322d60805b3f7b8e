/*
 * Delivers state machine messages to the script behaviours attached to a state. A state hash and
 * layer select a range of the controller's index list, each index selects a behaviour instance ID,
 * and the message ID selects the script method to call. Both Send functions share this path and
 * differ in the key, the arguments they append and the parameter count that asks for the playable.
 * Handlers can change the controller while a message is under way, so the sender and its behaviour
 * list are consulted again before each behaviour.
 */
#include "Runtime/Animation/StateMachine/BehaviourMessages.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"

#include <algorithm>

// Only the sender is known here; with the other two left null, handlers receive null for the
// animator and the playable.
void InitBehaviourMessageTarget(BehaviourMessageTarget& target, IStateMachineBehaviourSender* sender)
{
    target.m_Animator = nullptr;
    target.m_ControllerPlayable = nullptr;
    target.m_Sender = sender;
}

bool IsBehaviourSenderValid(const BehaviourMessageTarget& target)
{
    return target.m_Sender != nullptr && target.m_Sender->IsValid();
}

StateRange FindStateBehaviourRange(const StateMachineBehaviourVectorDescription& description, StateKey key)
{
    const auto& ranges = description.m_StateMachineBehaviourRanges;
    // Must order exactly as the ranges are sorted, state ID unsigned and then layer, or the binary
    // search misses entries.
    auto before = [](const StateBehaviourRangeEntry& entry, const StateKey& wanted) {
        if (entry.m_Key.m_StateID != wanted.m_StateID)
            return entry.m_Key.m_StateID < wanted.m_StateID;
        return entry.m_Key.m_LayerIndex < wanted.m_LayerIndex;
    };
    auto found = std::lower_bound(ranges.begin(), ranges.end(), key, before);
    // lower_bound gives the first entry not below the key, which may belong to another one. With
    // entries (5, 0) and (5, 2), the key (5, 1) lands on (5, 2) and must be refused.
    if (found == ranges.end() || found->m_Key.m_StateID != key.m_StateID ||
        found->m_Key.m_LayerIndex != key.m_LayerIndex)
        return StateRange{0, 0};
    return found->m_Range;
}

int32_t GetStateBehaviourMessageEntry(int32_t messageID)
{
    // Message IDs are single bits, table entries are consecutive: kOnStateIK is 16 but lies 4
    // after the first entry. Combined bits such as 3 match no case and give -1.
    switch (messageID)
    {
    case kOnStateEnter: return kScriptOnStateEnter;
    case kOnStateExit: return kScriptOnStateEnter + 1;
    case kOnStateUpdate: return kScriptOnStateEnter + 2;
    case kOnStateMove: return kScriptOnStateEnter + 3;
    case kOnStateIK: return kScriptOnStateEnter + 4;
    case kOnStateMachineEnter: return kScriptOnStateEnter + 5;
    case kOnStateMachineExit: return kScriptOnStateMachineExit;
    default: return -1;
    }
}

namespace
{
// The arguments every handler gets; handlers with one parameter more also get the playable.
using AddBehaviourArguments = void (*)(ScriptingArguments& arguments, const void* context);

bool DeliverBehaviourMessage(const BehaviourMessageTarget& target, StateKey key, int32_t messageID,
                             int32_t parametersWithPlayable, AddBehaviourArguments addArguments, const void* context)
{
    if (target.m_Sender == nullptr)
        return false;
    const StateMachineBehaviourVectorDescription& description = target.m_Sender->GetBehaviourDescription();
    const StateRange range = FindStateBehaviourRange(description, key);
    // Added in 64 bits so that a large start and count cannot wrap, then cut to the size of the
    // index list. A start beyond that size leaves the loop without a pass.
    const uint32_t end = std::min<uint64_t>(uint64_t{range.m_StartIndex} + range.m_Count,
                                            description.m_StateMachineBehaviourIndices.size());
    const ScriptingObjectPtr animator = target.m_Animator != nullptr ? GetScriptingWrapper(target.m_Animator) : nullptr;
    bool delivered = false;
    for (uint32_t position = range.m_StartIndex; position < end; ++position)
    {
        // An earlier behaviour may have destroyed or disabled the controller.
        if (!target.m_Sender->IsValid())
            return delivered;
        const dynamic_array<int32_t>& behaviours = target.m_Sender->GetBehaviours();
        const uint32_t index = description.m_StateMachineBehaviourIndices[position];
        if (index >= behaviours.size())
            continue;
        // The list holds instance IDs, not pointers, so each is resolved just before use and one
        // that no longer resolves is skipped.
        CorvaneBehaviour* behaviour = PPtr<CorvaneBehaviour>(behaviours[index]).Deref();
        if (behaviour == nullptr || behaviour->GetInstance() == nullptr || !behaviour->GetEnabled())
            continue;
        const int32_t entry = GetStateBehaviourMessageEntry(messageID);
        if (entry < 0)
        {
            // Reached only for an enabled behaviour with an instance, so an unknown ID sent to a
            // state without behaviours logs nothing.
            WarningStringF(GetInstanceIDOf(target.m_Animator), "Unknow Message ID: %x", messageID);
            continue;
        }
        const CorvaneScriptCache* cache = behaviour->GetScriptCache();
        const ScriptingMethodPtr method = cache != nullptr ? cache->GetMethod(entry) : ScriptingMethodPtr();
        if (method.IsNull())
            continue;
        ScriptingInvocation invocation(method);
        invocation.object = behaviour->GetInstance();
        invocation.logContextInstanceID = behaviour->GetInstanceID();
        invocation.arguments.AddObject(animator);
        addArguments(invocation.arguments, context);
        // The playable comes last and only for handlers that declare it. A state message has
        // animator, state and layer, so a fourth parameter asks for it; a state machine message
        // has animator and hash, so a third one does.
        if (ScriptingMethodGetParameterCount(method) == parametersWithPlayable)
            invocation.arguments.AddObject(target.m_ControllerPlayable);
        ScriptingExceptionPtr exception = nullptr;
        invocation.Invoke(&exception);
        // One success is enough and is never taken back; a handler that throws does not keep the
        // later ones from running.
        delivered = delivered || exception == nullptr;
    }
    return delivered;
}

struct StateMessageArguments
{
    AnimatorStateInfo state;
    int32_t layerIndex;
};
}

bool SendStateMessage(const BehaviourMessageTarget& target, const AnimatorStateInfo& state, int32_t layerIndex,
                      int32_t messageID)
{
    // One copy serves all handlers of this message. It outlives the delivery, which finishes
    // before this function returns, and is not const itself, so the const_cast below is legal.
    StateMessageArguments context{state, layerIndex};
    const StateKey key{static_cast<uint32_t>(state.fullPathHash), layerIndex};
    return DeliverBehaviourMessage(
        target, key, messageID, 4,
        [](ScriptingArguments& arguments, const void* data) {
            auto* message = static_cast<StateMessageArguments*>(const_cast<void*>(data));
            arguments.AddStruct(&message->state);
            arguments.AddInt(message->layerIndex);
        },
        &context);
}

bool SendStateMachineMessage(const BehaviourMessageTarget& target, uint32_t fullPathHash, int32_t layerIndex,
                             int32_t messageID)
{
    // Scripts receive the hash as a signed int, so 0xFFFFFFFF arrives as -1, while the key keeps
    // the unsigned value that the ranges are sorted by.
    const int32_t hash = static_cast<int32_t>(fullPathHash);
    return DeliverBehaviourMessage(
        target, StateKey{fullPathHash, layerIndex}, messageID, 3,
        [](ScriptingArguments& arguments, const void* data) { arguments.AddInt(*static_cast<const int32_t*>(data)); },
        &hash);
}
