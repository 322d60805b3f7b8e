/*
 * Makes the script objects that a handler sees: the event record, filled field by field from the
 * native event, and the object standing for a legacy animation state. Both give null when their
 * script class is not available. The record's source number tells a script which of the sender
 * fields hold data.
 */
#include "Runtime/Animation/AnimationEventScripting.h"

#include "Runtime/Animation/AnimationScriptClasses.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/TrackedReferenceWrapper.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

ScriptingObjectPtr GetAnimationStateScriptObject(AnimationState* state)
{
    const AnimationScriptClasses* classes = GetAnimationScriptClasses();
    if (state == nullptr || classes == nullptr || classes->animationState == nullptr)
        return nullptr;
    uint32_t handle = state->GetScriptHandle();
    ScriptingObjectPtr twin = GetTrackedReferenceWrapper(state, handle, classes->animationState);
    // The handle is written back after the wrapper call, so that an object made now is found again
    // by the next call for this state.
    state->SetScriptHandle(handle);
    return twin;
}

void CopyClipInfo(const AnimatorClipInfo& source, AnimatorClipInfo& destination)
{
    // Only the ID is replaced by 0; the weight is copied even when the clip is gone.
    destination.clipInstanceID = InstanceIDToObject(source.clipInstanceID) != nullptr ? source.clipInstanceID : 0;
    destination.weight = source.weight;
}

ScriptingObjectPtr NewScriptAnimationEvent(const AnimationEvent& event)
{
    const AnimationScriptClasses* classes = GetAnimationScriptClasses();
    if (classes == nullptr || classes->animationEvent == nullptr)
        return nullptr;
    ScriptingObjectPtr object = ScriptingObjectNew(classes->animationEvent);
    if (object == nullptr)
        return nullptr;
    // The cast relies on the field offsets asserted beside the struct, so a change to the script
    // class must be matched there.
    ScriptAnimationEvent& fields = *reinterpret_cast<ScriptAnimationEvent*>(object);
    fields.time = event.time;
    fields.functionName = ScriptingStringNew(event.functionName.c_str());
    fields.stringParameter = ScriptingStringNew(event.data.c_str());
    fields.objectReferenceParameter = GetScriptingWrapper(event.objectReferenceParameter.Deref());
    fields.floatParameter = event.floatParameter;
    fields.intParameter = event.intParameter;
    fields.messageOptions = event.messageOptions;
    fields.source = 0;
    fields.sendingState = nullptr;
    fields.sourceStateInfo = AnimatorStateInfo{};
    fields.sourceClipInfo = AnimatorClipInfo{};
    // A legacy state takes precedence if both kinds of sender are set. With neither, the record
    // keeps source 0 and the empty sender fields written above.
    if (event.stateSender != nullptr)
    {
        fields.source = 1;
        fields.sendingState = GetAnimationStateScriptObject(event.stateSender);
    }
    else if (event.animatorStateInfo != nullptr)
    {
        fields.source = 2;
        fields.sourceStateInfo = *event.animatorStateInfo;
        if (event.animatorClipInfo != nullptr)
            CopyClipInfo(*event.animatorClipInfo, fields.sourceClipInfo);
    }
    return object;
}
