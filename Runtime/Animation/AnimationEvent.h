#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>

class AnimationState;
struct AnimatorStateInfo;

// What an animator reports of the clip it plays when an event fires: the clip and its weight.
struct AnimatorClipInfo
{
    int32_t clipInstanceID = 0;
    float weight = 0.0f;
};

// Copies a clip record for script code; a clip that no longer resolves is handed on as 0, so a
// script never gets the ID of a destroyed clip.
void CopyClipInfo(const AnimatorClipInfo& source, AnimatorClipInfo& destination);

// A script call placed on a clip's time line: the method name and the one argument it may take.
// The three context pointers are set only while the event is being dispatched.
struct AnimationEvent
{
    float time = 0.0f;
    CoreString functionName;
    CoreString data;
    PPtr<Object> objectReferenceParameter;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    // Stored and handed to scripts; dispatch does not look at it.
    int32_t messageOptions = 0;

    AnimationState* stateSender = nullptr;
    const AnimatorStateInfo* animatorStateInfo = nullptr;
    const AnimatorClipInfo* animatorClipInfo = nullptr;

    static const char* GetTypeString() { return "AnimationEvent"; }
    static constexpr bool kMightContainReferences = true;
    static constexpr size_t kMinimumStreamedSize = 36;

    // "time", "functionName", "data", "objectReferenceParameter", "floatParameter",
    // "intParameter", "messageOptions"; reference remapping visits only the object parameter.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(functionName, "functionName");
        transfer.Transfer(data, "data");
        transfer.Transfer(objectReferenceParameter, "objectReferenceParameter");
        transfer.Transfer(floatParameter, "floatParameter");
        transfer.Transfer(intParameter, "intParameter");
        transfer.Transfer(messageOptions, "messageOptions");
    }
};
