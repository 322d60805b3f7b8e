#pragma once

#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Core/StateMachineRecords.h"
#include "Runtime/Animation/StateMachine/StateMachineInput.h"

#include <cstdint>

// One frame of a state machine: which state plays, whether a transition starts, runs or ends,
// jumps to a state on request, consumption of triggers, and the state machine enter and exit
// messages of the selectors it passes.

// The normalized times of a state between which a transition's exit time is tested.
struct TransitionInterval
{
    const halvorn::ValueArray* values;
    float currentTime;
    float previousTime;
};

struct TransitionResult
{
    bool fired;
    float exitTimeOvershoot;
};

struct ConditionInput
{
    const halvorn::ValueArrayConstant* description;
    const halvorn::ValueArray* values;
};

enum TransitionListKind : int32_t
{
    kAnyStateTransitions = 0,
    kCurrentStateTransitions = 1,
    kNextStateTransitions = 2,
};

void EvaluateStateMachine(const halvorn::StateMachineConstant& constant, const StateMachineInput& input,
                          halvorn::StateMachineOutput& output, halvorn::StateMachineMemory& memory,
                          halvorn::StateMachineWorkspace& workspace);
// True once a behaviour made the controller invalid: the caller stops the controller's update.
bool IsEvaluationAborted(const StateMachineInput& input);

void EvaluateTransition(const halvorn::TransitionConstant& transition, const TransitionInterval& interval,
                        TransitionResult& result, const ConditionInput& conditions);
// Tests the first count transitions in order and fires the first that holds; false when none
// fired or the evaluation was aborted.
bool EvaluateTransitionList(const OffsetPtr<halvorn::TransitionConstant>* list, uint32_t count,
                            const TransitionInterval& interval, TransitionResult& result,
                            const ConditionInput& conditions, const halvorn::StateMachineConstant& constant,
                            const StateMachineInput& input, halvorn::StateMachineOutput& output,
                            halvorn::StateMachineMemory& memory, halvorn::StateMachineWorkspace& workspace,
                            int32_t sourceStateIndex);
// True when every condition holds, and for none.
bool EvaluateSelectorConditions(const halvorn::SelectorTransitionConstant& transition,
                                const halvorn::ValueArrayConstant& description, const halvorn::ValueArray& values);
// The state a destination leads to through entry and exit selectors; 0 for -1, for a selector none
// of whose transitions holds, and for selectors that lead round in a circle.
uint32_t ResolveDestination(const halvorn::StateMachineConstant& constant,
                            const halvorn::ValueArrayConstant& description, const halvorn::ValueArray& values,
                            uint32_t destination, const StateMachineInput& input, halvorn::StateMachineMemory& memory,
                            halvorn::StateMachineWorkspace& workspace);
// Marks the bool slot of every trigger the conditions test true, for the reset after the frame.
void ConsumeTriggers(const OffsetPtr<halvorn::ConditionConstant>* conditions, uint32_t count,
                     const halvorn::ValueArrayConstant& description, halvorn::StateMachineWorkspace& workspace,
                     uint32_t boolSlotCount);
const halvorn::TransitionConstant* GetActiveTransition(const halvorn::StateMachineConstant& constant,
                                                       const halvorn::StateMachineMemory& memory);
uint32_t GetTransitionListCount(TransitionListKind kind, const halvorn::StateMachineConstant& constant,
                                const halvorn::StateMachineMemory& memory);
// The pass of the interruption search that tests the running transition's own list; -1 when the
// source does not test that list.
int32_t GetInterruptionPass(int32_t interruptionSource, TransitionListKind sourceKind);
