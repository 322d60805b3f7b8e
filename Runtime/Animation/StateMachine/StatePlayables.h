#pragma once

#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Core/StateMachineRecords.h"
#include "Runtime/Animation/StateMachine/StateMachineInput.h"

#include <cstdint>

class Playable;

// A state plays each motion set as a mixer with one clip playable per leaf of its blend tree. The
// state machine keeps, per motion set, one mixer whose input 0 holds the current state's playable
// and input 1 the next state's; these routines build, move and evaluate those playables.
enum StatePlayableSlot : int32_t
{
    kCurrentStateSlot = 0,
    kNextStateSlot = 1,
};

// The state's playable on a motion set's mixer slot, or null.
Playable* GetStatePlayable(const halvorn::StateMachineOutput& output, uint32_t motionSet, bool current);

// A new mixer with a clip playable per leaf of the state's tree for the motion set (overridden
// clips replaced when their replacement still exists); empty when the state has no tree there.
Playable* CreateStatePlayable(const halvorn::StateConstant& state, uint32_t motionSet, const StateMachineInput& input);
// The current or the next state's playables on every motion set mixer; an old next-state playable
// is destroyed first.
void CreateStatePlayables(const halvorn::StateMachineConstant& constant, const StateMachineInput& input,
                          halvorn::StateMachineOutput& output, const halvorn::StateMachineMemory& memory, bool current);
// Once a transition completed: the next state's playables take the current slot.
void PromoteNextStatePlayables(halvorn::StateMachineOutput& output, halvorn::StateMachineMemory& memory,
                               StatePlayableAllocator& allocator);
// Inputs of weight other than 0 of the state's playable; 1 for a current state frozen by an
// interruption.
uint32_t CountWeightedInputs(const halvorn::StateMachineOutput& output, const halvorn::StateMachineMemory& memory,
                             uint32_t motionSet, bool current);
// Gives the clips of the state the message set, or 128 where their weight is 0.
void SetStateMessages(int32_t messageSet, const halvorn::StateMachineMemory& memory,
                      halvorn::StateMachineOutput& output, bool current);
// Weights and settings of the state's clips from its blend trees; the state's duration weighted by
// the motion sets' timing weights.
float EvaluateStateMotions(const halvorn::StateConstant& state, halvorn::StateMachineOutput& output,
                           halvorn::BlendTreeWorkspaceSet& blendTrees, const halvorn::ValueArrayConstant& description,
                           const StateMachineInput& input, bool current);
// Moves the state's normalized time on by one frame and hands its clips their times.
void AdvanceState(const halvorn::ValueArrayConstant& description, const halvorn::StateConstant& state,
                  const StateMachineInput& input, halvorn::StateMachineMemory& memory,
                  halvorn::StateMachineOutput& output, halvorn::BlendTreeWorkspaceSet& blendTrees, bool current,
                  bool gotoStarted);

// Replaces the playable on a mixer slot (destroying the old one); null only clears the slot.
void ReplaceStateSlot(Playable* mixer, int32_t slot, Playable* playable, StatePlayableAllocator& allocator);
