/*
 * Forwards the engine's script calls to the installed runtime and gives a neutral answer when
 * there is none. Each function fetches the runtime pointer once into a local, so the null check
 * and the call use the same pointer. Null wrappers, null classes and handle 0 are stopped here and
 * do not reach the runtime. RaiseNullReferenceForObject has no neutral answer: it throws or ends
 * the process.
 */
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingRuntime.h"

#include <cstdlib>

void* ScriptingObjectGetCachedPtr(ScriptingObjectPtr wrapper)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    if (wrapper == nullptr || runtime == nullptr)
        return nullptr;
    return runtime->GetWrapperCachedPtr(wrapper);
}

void ScriptingObjectSetCachedPtr(ScriptingObjectPtr wrapper, void* native)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    // A null native is passed on, since null is what a wrapper holds once its native object is
    // destroyed.
    if (wrapper != nullptr && runtime != nullptr)
        runtime->SetWrapperCachedPtr(wrapper, native);
}

int32_t ScriptingObjectGetInstanceID(ScriptingObjectPtr wrapper)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    if (wrapper == nullptr || runtime == nullptr)
        return 0;
    return runtime->GetWrapperInstanceID(wrapper);
}

void ScriptingObjectSetInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    if (wrapper != nullptr && runtime != nullptr)
        runtime->SetWrapperInstanceID(wrapper, instanceID);
}

ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object, GCHandleKind kind)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    // The target and free functions accept this 0, so callers may store it untested.
    if (object == nullptr || runtime == nullptr)
        return 0;
    return runtime->NewGCHandle(object, kind);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    if (handle == 0 || runtime == nullptr)
        return nullptr;
    return runtime->GetGCHandleTarget(handle);
}

void ScriptingGCHandleFree(ScriptingGCHandle handle)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    if (handle != 0 && runtime != nullptr)
        runtime->FreeGCHandle(handle);
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    // Two null classes do not count as the same class.
    if (klass == nullptr || base == nullptr || runtime == nullptr)
        return false;
    return runtime->ClassIsSubclassOf(klass, base);
}

const char* ScriptingClassGetName(ScriptingClassPtr klass)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    // The caller gets a readable C string even without a class or runtime.
    if (klass == nullptr || runtime == nullptr)
        return "";
    return runtime->ClassGetName(klass);
}

void RaiseNullReferenceForObject(ScriptingObjectPtr)
{
    IScriptingRuntime* runtime = GetScriptingRuntime();
    if (runtime != nullptr)
        runtime->RaiseException("System", "NullReferenceException", "");
    // Only script code calls this, and script code runs only while a runtime is installed.
    LogSink("A script exception was raised while no script runtime is running.", 0, __FILE__, __LINE__, kLogModeError,
            0, 0);
    // The function is declared noreturn, so it must not run off its end if LogSink returns.
    abort();
}
