#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>

struct DirectorFrameData;

// The four callbacks a script playable class may define; a null method means the class has none.
struct ScriptPlayableCallbacks
{
    ScriptingMethodPtr prepareFrame;
    ScriptingMethodPtr processFrame;
    ScriptingMethodPtr onSetTime;
    ScriptingMethodPtr onSetPlayState;

    // Looks the four up by name on the class and its parents, stopping before the script Playable
    // base class. False when the class defines none of them.
    bool FindOn(ScriptingClassPtr klass, ScriptingClassPtr playableBase);
};
static_assert(sizeof(ScriptPlayableCallbacks) == 64, "four method and flag pairs");

// The frame data as script code receives it.
struct ScriptFrameData
{
    uint32_t frameId;
    double time;
    double previousTime;
    float timeScale;

    static ScriptFrameData From(const DirectorFrameData& frameData);
};
static_assert(offsetof(ScriptFrameData, time) == 8 && offsetof(ScriptFrameData, previousTime) == 16 &&
                  offsetof(ScriptFrameData, timeScale) == 24,
              "the script layout");

// The calls themselves: a null method does nothing, a script exception is logged and the caller goes on.
void InvokePrepareFrame(ScriptingMethodPtr method, ScriptingObjectPtr object, const DirectorFrameData& frameData);
void InvokeProcessFrame(ScriptingMethodPtr method, ScriptingObjectPtr object, const DirectorFrameData& frameData);
void InvokeOnSetTime(ScriptingMethodPtr method, ScriptingObjectPtr object, float time);
void InvokeOnSetPlayState(ScriptingMethodPtr method, ScriptingObjectPtr object, int32_t state);
