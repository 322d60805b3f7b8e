#pragma once

#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

class Object;

// The messages state machine behaviours get about the states and state machines they are attached
// to, and how one message reaches the behaviours of one state.
enum StateBehaviourMessage : int32_t
{
    kOnStateEnter = 1,
    kOnStateExit = 2,
    kOnStateUpdate = 4,
    kOnStateMove = 8,
    kOnStateIK = 16,
    kOnStateMachineEnter = 32,
    kOnStateMachineExit = 64,
};

struct StateKey
{
    // The full path hash of a state or state machine.
    uint32_t m_StateID;
    int32_t m_LayerIndex;
};

struct StateRange
{
    uint32_t m_StartIndex;
    uint32_t m_Count;
};

struct StateBehaviourRangeEntry
{
    StateKey m_Key;
    StateRange m_Range;
};

// Which behaviours each state of a controller has: ranges sorted by state ID, then layer, into the
// index list, whose entries index the controller playable's behaviour list.
struct StateMachineBehaviourVectorDescription
{
    dynamic_array<StateBehaviourRangeEntry> m_StateMachineBehaviourRanges;
    dynamic_array<uint32_t> m_StateMachineBehaviourIndices;
};

// Implemented by the controller playable.
class IStateMachineBehaviourSender
{
public:
    // False once no controller is bound any more, for example after a behaviour destroyed it.
    virtual bool IsValid() const = 0;
    virtual bool HasBehaviours() const = 0;
    // Instance IDs of the behaviour instances.
    virtual const dynamic_array<int32_t>& GetBehaviours() const = 0;
    virtual const StateMachineBehaviourVectorDescription& GetBehaviourDescription() const = 0;

protected:
    ~IStateMachineBehaviourSender() = default;
};

struct BehaviourMessageTarget
{
    Object* m_Animator;
    // The controller playable's script object, handed to handlers that take it.
    ScriptingObjectPtr m_ControllerPlayable;
    IStateMachineBehaviourSender* m_Sender;
};

void InitBehaviourMessageTarget(BehaviourMessageTarget& target, IStateMachineBehaviourSender* sender);
bool IsBehaviourSenderValid(const BehaviourMessageTarget& target);

// The positions of the index list that hold the behaviours of the key; empty without an entry.
StateRange FindStateBehaviourRange(const StateMachineBehaviourVectorDescription& description, StateKey key);
// The method table entry of a message; -1 for an id that is not a message.
int32_t GetStateBehaviourMessageEntry(int32_t messageID);

// True when at least one behaviour's handler returned without an exception. Delivery stops as soon
// as the sender becomes invalid.
bool SendStateMessage(const BehaviourMessageTarget& target, const AnimatorStateInfo& state, int32_t layerIndex,
                      int32_t messageID);
bool SendStateMachineMessage(const BehaviourMessageTarget& target, uint32_t fullPathHash, int32_t layerIndex,
                             int32_t messageID);
