#pragma once

#include <cstdint>

struct AnimatorStateInfo;
struct ControllerInstance;

// The layer and state requests of a running controller: which state a layer plays, whether it is
// in a transition, whether it has a state, and jumps to a state.

// Which of the states a layer's state machine keeps.
enum class ControllerStateSlot : int32_t
{
    kCurrent = 0,
    // Only while the layer is in a transition.
    kNext = 1,
    // The state a transition through an exit selector left.
    kExit = 2,
};

int32_t GetControllerLayerCount(const ControllerInstance& instance);
// False without a memory (silently) and for a layer outside the controller (with a warning).
bool CheckControllerLayerIndex(const ControllerInstance& instance, int32_t layer);
bool IsControllerLayerInTransition(const ControllerInstance& instance, int32_t layer);
// The record of the state in that slot of the layer; false, with the record all zero, when the
// layer or the slot holds none.
bool GetControllerStateInfo(const ControllerInstance& instance, int32_t layer, ControllerStateSlot slot,
                            AnimatorStateInfo& info);
// True when a state of the layer's state machine has id as its full path, path or name ID.
bool ControllerHasState(const ControllerInstance& instance, int32_t layer, uint32_t id);
// Asks the layer's state machine to play the state from the normalized time at its next update.
// Layer -1 is the first layer, not synchronised, that has the state (layer 0 for id 0). Negative
// infinity keeps the state the layer plays already running and starts any other at 0. False, with
// a warning for the causes a caller can mend, when the request cannot be made.
bool GotoControllerState(ControllerInstance& instance, int32_t layer, uint32_t id, float normalizedTime);
