/*
 * Carries native playable events into script code. FindOn resolves the script methods of a class
 * once, and the Invoke functions later take one of those methods with the object to call it on.
 * All of them go through InvokeIfDefined, which builds the invocation, and differ only in the
 * arguments their lambda appends.
 */
#include "Runtime/Animation/Playables/ScriptPlayableCallbacks.h"

#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"

// All four fields are assigned on each call, so a reused table keeps no method of an earlier
// class.
bool ScriptPlayableCallbacks::FindOn(ScriptingClassPtr klass, ScriptingClassPtr playableBase)
{
    prepareFrame = FindMethodUpToClass("PrepareFrame", klass, playableBase);
    processFrame = FindMethodUpToClass("ProcessFrame", klass, playableBase);
    onSetTime = FindMethodUpToClass("OnSetTime", klass, playableBase);
    onSetPlayState = FindMethodUpToClass("OnSetPlayState", klass, playableBase);
    return prepareFrame.method != nullptr || processFrame.method != nullptr || onSetTime.method != nullptr ||
           onSetPlayState.method != nullptr;
}

ScriptFrameData ScriptFrameData::From(const DirectorFrameData& frameData)
{
    ScriptFrameData data{};
    data.frameId = frameData.frameId;
    data.time = frameData.time;
    data.previousTime = frameData.previousTime;
    data.timeScale = frameData.timeScale;
    return data;
}

namespace
{
// Nothing without a method; a raised exception is logged by the invocation.
template<class AddArguments>
void InvokeIfDefined(ScriptingMethodPtr method, ScriptingObjectPtr object, AddArguments&& addArguments)
{
    // Tested first, so that no invocation is built and no argument added for a callback the class
    // lacks.
    if (method.method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = object;
    addArguments(invocation.arguments);
    // The exception goes no further than this local, so callers cannot tell a failed call from a
    // finished one.
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}
}

void InvokePrepareFrame(ScriptingMethodPtr method, ScriptingObjectPtr object, const DirectorFrameData& frameData)
{
    ScriptFrameData data = ScriptFrameData::From(frameData);
    // data is a local of this function, so its address stays valid until the invocation has
    // returned.
    InvokeIfDefined(method, object, [&](ScriptingArguments& arguments) { arguments.AddStruct(&data); });
}

void InvokeProcessFrame(ScriptingMethodPtr method, ScriptingObjectPtr object, const DirectorFrameData& frameData)
{
    ScriptFrameData data = ScriptFrameData::From(frameData);
    InvokeIfDefined(method, object, [&](ScriptingArguments& arguments) {
        arguments.AddStruct(&data);
        // The user object is not part of ScriptFrameData and follows it as the second argument.
        arguments.AddObject(frameData.userObject);
    });
}

void InvokeOnSetTime(ScriptingMethodPtr method, ScriptingObjectPtr object, float time)
{
    InvokeIfDefined(method, object, [&](ScriptingArguments& arguments) { arguments.AddFloat(time); });
}

void InvokeOnSetPlayState(ScriptingMethodPtr method, ScriptingObjectPtr object, int32_t state)
{
    InvokeIfDefined(method, object, [&](ScriptingArguments& arguments) { arguments.AddEnum(state); });
}
