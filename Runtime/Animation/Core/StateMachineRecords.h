#pragma once

#include "Runtime/Animation/Core/BlendTree.h"

#include <cstdint>

class BlobWriter;
class Playable;

// The per-instance records of one state machine: the state that lasts from frame to frame (which
// state plays, the running transition, times), the output the animator reads after a frame, and
// the reusable blend tree scratch.
namespace halvorn
{
// Behaviour message sets a state machine leaves for its states; single bits are the messages.
enum StateMessageSet : int32_t
{
    kStateMessagesEnter = 25,
    kStateMessagesExit = 26,
    kStateMessagesUpdate = 28,
    kStateMessagesNone = 128,
};

struct StateMachineMemory
{
    uint32_t m_MotionSetCount;
    OffsetPtr<float> m_MotionSetAutoWeightArray;
    uint32_t m_CurrentStateIndex;
    uint32_t m_NextStateIndex;
    uint32_t m_ExitStateIndex;
    int32_t m_TransitionIndex;
    // -1 while the transition came from the any-state list.
    int32_t m_TransitionSourceStateIndex;
    // 1, with 2 added when it passed an entry selector and 4 an exit selector.
    uint32_t m_TransitionType;
    float m_CurrentStatePreviousTime;
    float m_NextStatePreviousTime;
    float m_CurrentStateDuration;
    float m_NextStateDuration;
    float m_ExitStateDuration;
    float m_CurrentStateSpeedModifier;
    float m_NextStateSpeedModifier;
    float m_ExitStateSpeedModifier;
    float m_TransitionStartTime;
    float m_TransitionTime;
    float m_TransitionDuration;
    float m_TransitionOffset;
    bool m_InInterruptedTransition;
    bool m_InTransition;
    bool m_InDynamicTransition;
    bool m_ActiveGotoState;
    bool m_FixedTransition;
    // Set when a transition completed, until the next state's playables move into the current slot;
    // never flattened.
    bool m_StatePlayablesSwapPending;
};

struct StateMachineOutput
{
    bool m_IKOnFeet;
    int32_t m_CurrentMessageSet;
    int32_t m_NextMessageSet;
    // Per motion set, the mixer whose input 0 plays the current state and input 1 the next.
    Playable* const* m_MotionSetPlayables;
    uint32_t m_MotionSetPlayableCount;
    bool m_Interrupted;
};

struct BlendTreeWorkspaceSet
{
    uint32_t m_MotionSetCount;
    OffsetPtr<BlendTreeInput*> m_Inputs;
    OffsetPtr<BlendTreeOutput*> m_Outputs;
    OffsetPtr<BlendTreeMemory*> m_Memories;
};

struct StateMachineWorkspace
{
    BlendTreeWorkspaceSet* m_BlendTrees;
    const ValueArrayConstant* m_Description;
    // One byte per bool slot of the values; 1 for a trigger a fired transition consumed.
    uint8_t* m_TriggerResets;
};

// A play or cross-fade request of one layer; state ID 0 carries only a start time for the next state.
struct GotoStateInfo
{
    uint32_t m_StateID;
    float m_NormalizedTime;
    float m_TransitionDuration;
    float m_TransitionTime;
    float m_TimeInSeconds;
    bool m_FixedDuration;
};

// Starts in the default state, with no transition and every time 0. Null when the allocator fails.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& constant, memory::Allocator& allocator);
void DestroyStateMachineMemory(StateMachineMemory* memory, memory::Allocator& allocator);
// Writes fields 1 to 25 and the auto weights right after them; the swap-pending flag stays false.
void FlattenStateMachineMemory(BlobWriter& writer, const StateMachineMemory& memory);

StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& constant, uint32_t leafCapacity,
                                             memory::Allocator& allocator);
void DestroyStateMachineOutput(StateMachineOutput* output, memory::Allocator& allocator);

BlendTreeWorkspaceSet* CreateBlendTreeWorkspaceSet(uint32_t motionSetCount, uint32_t nodeCapacity,
                                                   uint32_t leafCapacity, memory::Allocator& allocator);
void DestroyBlendTreeWorkspaceSet(BlendTreeWorkspaceSet* set, memory::Allocator& allocator);

// Blend tree scratch for every motion set; the description and trigger flags are the caller's.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& constant, uint32_t leafCapacity,
                                                   memory::Allocator& allocator);
void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, memory::Allocator& allocator);

// The largest node count of all blend trees of all states and motion sets; 0 for none.
uint32_t GetLargestBlendTreeNodeCount(const StateMachineConstant& constant);
}
