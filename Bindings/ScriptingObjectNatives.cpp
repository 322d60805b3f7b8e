// Natives of the small scripting classes: coroutine release, script-only objects, layer names and
// the end of the process after an unhandled script exception.

#include "Bindings/NativeFamilies.h"
#include "Classes/Kestrum/ProcessEntry.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptObjectCreation.h"

#include <cstdio>

namespace
{
// The handle is emptied first, so that a record is never released twice (by an explicit call and
// the collector's finalisation).
void Coroutine_ReleaseCoroutine(ScriptingObjectPtr self)
{
    auto* coroutine = static_cast<Coroutine*>(GetNativeRecord(self));
    if (coroutine == nullptr)
        return;
    SetNativeRecord(self, nullptr);
    ReleaseCoroutine(coroutine);
}

// Script code ran the class's constructor itself: the object gets its engine object, with a
// warning, unless it has one.
void ScriptableObject_Internal_CreateScriptableObject(ScriptingObjectPtr self)
{
    CreateScriptableObjectFromConstructor(self);
}

ScriptingObjectPtr ScriptableObject_CreateInstance(ScriptingStringPtr className)
{
    return CreateScriptableObjectFromName(ScriptingStringToStdString(className).c_str());
}

ScriptingObjectPtr ScriptableObject_CreateInstanceFromType(ScriptingObjectPtr type)
{
    return type != nullptr ? CreateScriptableObjectFromType(type, true) : nullptr;
}

int32_t LayerMask_NameToLayer(ScriptingStringPtr layerName)
{
    return GetTagManager().NameToLayer(CoreString(ScriptingStringToStdString(layerName).c_str()));
}

void UnhandledExceptionHandler_NativeUnhandledExceptionHandler()
{
    // Another thread's exception ends only that thread's work.
    if (!CurrentThreadIsMainThread())
        return;
    // The script side printed the exception: make sure it reaches the logs before the end.
    std::fflush(nullptr);
    ShellCrashNow();
}

#define NATIVE(type, name)                                                                                             \
    {                                                                                                                  \
        "KestrumEngine." #type "::" #name, reinterpret_cast<const void*>(&type##_##name)                               \
    }
const InternalCallEntry kScriptingObjectNatives[] = {
    NATIVE(Coroutine, ReleaseCoroutine),      NATIVE(ScriptableObject, Internal_CreateScriptableObject),
    NATIVE(ScriptableObject, CreateInstance), NATIVE(ScriptableObject, CreateInstanceFromType),
    NATIVE(LayerMask, NameToLayer),           NATIVE(UnhandledExceptionHandler, NativeUnhandledExceptionHandler),
};
#undef NATIVE
}

InternalCallFamily GetScriptingObjectNatives()
{
    return MakeInternalCallFamily(kScriptingObjectNatives);
}
