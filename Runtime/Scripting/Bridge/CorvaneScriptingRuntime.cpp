/*
 * Connects the engine's script interface to the Corvane runtime. Start brings the runtime up
 * first, then installs the error reporters, the one s_Runtime object and the loading-thread
 * callbacks; Stop takes the ways into script code away before it shuts the runtime down. In
 * between, the virtual methods either read and write wrapper memory at fixed offsets or forward to
 * the runtime.
 */
#include "Runtime/Scripting/Bridge/CorvaneScriptingRuntime.h"

#include "Platform/Corvane/Diagnostics.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/GCHandles.h"
#include "Runtime/CoreServices/Logging/LogPreprocessHook.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingThreads.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"

#include <cstring>

namespace
{
// The offset counts bytes from the start of the object, header included; neither null nor the
// object's class is checked. The 4-byte ID at 16 ends at 20 and the pointer starts at 24, so the
// script-side field layout must agree with both constants.
template<class T>
T* WrapperField(ScriptingObjectPtr wrapper, size_t offset)
{
    return reinterpret_cast<T*>(reinterpret_cast<char*>(wrapper) + offset);
}

// Holds no data of its own, so the same object can be installed again after a stop.
CorvaneScriptingRuntime s_Runtime;

void LogScriptRuntimeError(const char* message)
{
    ErrorString(message);
}
}

int32_t CorvaneScriptingRuntime::GetWrapperInstanceID(ScriptingObjectPtr wrapper) const
{
    return *WrapperField<int32_t>(wrapper, kWrapperInstanceIDOffset);
}

void CorvaneScriptingRuntime::SetWrapperInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID)
{
    *WrapperField<int32_t>(wrapper, kWrapperInstanceIDOffset) = instanceID;
}

void* CorvaneScriptingRuntime::GetWrapperCachedPtr(ScriptingObjectPtr wrapper) const
{
    return *WrapperField<void*>(wrapper, kWrapperCachedPtrOffset);
}

void CorvaneScriptingRuntime::SetWrapperCachedPtr(ScriptingObjectPtr wrapper, void* native)
{
    *WrapperField<void*>(wrapper, kWrapperCachedPtrOffset) = native;
}

ScriptingGCHandle CorvaneScriptingRuntime::NewGCHandle(ScriptingObjectPtr object, GCHandleKind kind)
{
    // Objects never move: every strong handle is pinned.
    return corvane::NewGCHandle(object, kind == GCHandleKind::kWeak ? corvane::GCHandleKind::kWeak
                                                                    : corvane::GCHandleKind::kNormal);
}

void CorvaneScriptingRuntime::FreeGCHandle(ScriptingGCHandle handle)
{
    corvane::FreeGCHandle(handle);
}

ScriptingObjectPtr CorvaneScriptingRuntime::GetGCHandleTarget(ScriptingGCHandle handle) const
{
    return corvane::GetGCHandleTarget(handle);
}

bool CorvaneScriptingRuntime::ClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) const
{
    // True lets implemented interfaces count as bases; ScriptingClassHasParent passes false.
    return klass->IsSubclassOf(*base, true);
}

const char* CorvaneScriptingRuntime::ClassGetName(ScriptingClassPtr klass) const
{
    return klass->GetName();
}

void CorvaneScriptingRuntime::RaiseException(const char* namespaceName, const char* className, const char* message)
{
    // The class is looked up in the core library's image, so an exception type from another
    // assembly cannot be raised this way.
    corvane::RaiseException(corvane::CoreLibrary().GetImage(), namespaceName, className, message);
}

bool StartCorvaneScriptingRuntime(const char* domainName)
{
    // On failure none of the hooks below is installed.
    if (corvane::ScriptRuntimeInit(domainName) == nullptr)
        return false;
    InstallUnhandledScriptExceptionLogging();
    corvane::SetRuntimeErrorReporter(&LogScriptRuntimeError);
    SetScriptingRuntime(&s_Runtime);
    SetLoadingThreadScriptAttach(
        LoadingThreadScriptAttach{&ScriptingGetDomain, &ScriptingThreadAttach, &ScriptingThreadDetach});
    return true;
}

void StopCorvaneScriptingRuntime()
{
    SetLogPreprocessHook(nullptr);
    SetLoadingThreadScriptAttach(LoadingThreadScriptAttach{nullptr, nullptr, nullptr});
    SetScriptingRuntime(nullptr);
    corvane::Shutdown();
    // Cleared only after the shutdown, so that errors reported during it still reach the log.
    corvane::SetRuntimeErrorReporter(nullptr);
}
