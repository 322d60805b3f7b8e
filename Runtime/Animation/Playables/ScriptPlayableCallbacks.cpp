#include "Runtime/Animation/Playables/ScriptPlayableCallbacks.h"

#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"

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
void InvokeOn(ScriptingInvocation& invocation, ScriptingObjectPtr object)
{
    invocation.object = object;
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}
}

void InvokePrepareFrame(ScriptingMethodPtr method, ScriptingObjectPtr object, const DirectorFrameData& frameData)
{
    if (method.method == nullptr)
        return;
    ScriptFrameData data = ScriptFrameData::From(frameData);
    ScriptingInvocation invocation(method);
    invocation.arguments.AddStruct(&data);
    InvokeOn(invocation, object);
}

void InvokeProcessFrame(ScriptingMethodPtr method, ScriptingObjectPtr object, const DirectorFrameData& frameData)
{
    if (method.method == nullptr)
        return;
    ScriptFrameData data = ScriptFrameData::From(frameData);
    ScriptingInvocation invocation(method);
    invocation.arguments.AddStruct(&data);
    invocation.arguments.AddObject(frameData.userObject);
    InvokeOn(invocation, object);
}

void InvokeOnSetTime(ScriptingMethodPtr method, ScriptingObjectPtr object, float time)
{
    if (method.method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddFloat(time);
    InvokeOn(invocation, object);
}

void InvokeOnSetPlayState(ScriptingMethodPtr method, ScriptingObjectPtr object, int32_t state)
{
    if (method.method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddEnum(state);
    InvokeOn(invocation, object);
}
