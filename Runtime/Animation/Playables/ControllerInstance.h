#pragma once

#include "Runtime/Animation/Core/ControllerMemory.h"
#include "Runtime/Animation/StateMachine/StateMachineInput.h"

#include <cstdint>

class Playable;
class StatePlayableAllocator;
struct BehaviourMessageTarget;

// What one run of a controller keeps beside the read-only constant: the input the animator fills,
// the memory that lasts from frame to frame, the per-frame workspace, and where the controller's
// clips drive parameters. The controller playable owns one; its state machine update, parameter
// access and state queries work on it.
struct ControllerInstance
{
    const halvorn::ControllerConstant* constant = nullptr;
    halvorn::ControllerInput* input = nullptr;
    halvorn::ControllerMemory* memory = nullptr;
    halvorn::ControllerWorkspace* workspace = nullptr;
    // 0 while the memory is in its structured form; otherwise the size of the one block holding it.
    uint32_t flatMemorySize = 0;
    // Per parameter of the constant, the float value of the animator's value set that a clip curve
    // drives it from, or -1 (the controller's curve map). Null when no clip drives a parameter.
    const int32_t* parameterCurves = nullptr;
    uint32_t parameterCurveCount = 0;
    // The controller asset, named by the warnings of layer and state requests.
    int32_t controllerInstanceID = 0;
};

// Input, memory and workspace for the constant, from allocator; false, with nothing kept, when
// the allocator fails.
bool CreateControllerInstance(ControllerInstance& instance, const halvorn::ControllerConstant& constant,
                              halvorn::memory::Allocator& allocator);
// Frees input, memory (a flat block in one piece) and workspace and clears every field but the
// curve map and the instance ID, which belong to the controller.
void ReleaseControllerInstance(ControllerInstance& instance, halvorn::memory::Allocator& allocator);

// What one advance of the state machines needs besides the instance.
struct ControllerUpdate
{
    float deltaTime = 0.0f;
    halvorn::ControllerClipList clips;
    const ClipOverridePair* clipOverrides = nullptr;
    uint32_t clipOverrideCount = 0;
    // [state machine][motion set]: the mixer whose inputs 0 and 1 play the current and next state.
    Playable* const* const* motionSetMixers = nullptr;
    // Null when nobody receives state machine messages.
    BehaviourMessageTarget* behaviourTarget = nullptr;
    StatePlayableAllocator* playables = nullptr;
};

// Advances every state machine by the delta in index order, then clears the triggers the fired
// transitions consumed. False when a behaviour message left the controller invalid: the update
// stopped there and nothing of the instance was touched after it.
bool UpdateControllerStateMachines(ControllerInstance& instance, const ControllerUpdate& update);

// The weight of a layer in the layer mixer: 1 for layer 0, otherwise its state machine's weight for
// the layer's motion set times the layer's own weight. 0 for a layer outside the controller.
float GetControllerLayerMixerWeight(const ControllerInstance& instance, uint32_t layer);
