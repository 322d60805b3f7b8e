#pragma once

#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>

class AnimationState;

// The script event record's fields as the engine writes them, after the script object's header.
struct ScriptAnimationEvent
{
    uint8_t header[16];
    float time;
    ScriptingStringPtr functionName;
    ScriptingStringPtr stringParameter;
    ScriptingObjectPtr objectReferenceParameter;
    float floatParameter;
    int32_t intParameter;
    int32_t messageOptions;
    // 0 not fired, 1 fired by a legacy animation state, 2 fired by an animator.
    int32_t source;
    ScriptingObjectPtr sendingState;
    AnimatorStateInfo sourceStateInfo;
    AnimatorClipInfo sourceClipInfo;
};
static_assert(offsetof(ScriptAnimationEvent, time) == 16 && offsetof(ScriptAnimationEvent, functionName) == 24 &&
                  offsetof(ScriptAnimationEvent, floatParameter) == 48 &&
                  offsetof(ScriptAnimationEvent, source) == 60 && offsetof(ScriptAnimationEvent, sendingState) == 64 &&
                  offsetof(ScriptAnimationEvent, sourceStateInfo) == 72 &&
                  offsetof(ScriptAnimationEvent, sourceClipInfo) == 108,
              "the script class's field order");

// A new script event record filled from the event and its sender (the state, or the animator's
// state and clip records); null when the engine assembly has no event record class.
ScriptingObjectPtr NewScriptAnimationEvent(const AnimationEvent& event);
// The live script object of a legacy state (made on first use, then the same while it lives); null
// for null or when the engine assembly has no state class.
ScriptingObjectPtr GetAnimationStateScriptObject(AnimationState* state);
