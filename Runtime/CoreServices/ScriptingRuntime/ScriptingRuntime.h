#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

// What the engine asks of the garbage-collected script runtime. The runtime installs itself with
// SetScriptingRuntime when it starts and removes itself (null) when it shuts down; without one there
// are no script objects, so the engine's script services treat every script object as null.
class IScriptingRuntime
{
public:
    virtual ~IScriptingRuntime() = default;

    // The two fields of an engine-object wrapper that the engine reads and writes: the instance ID of
    // its native object and the native object's address (null once the object is destroyed).
    virtual int32_t GetWrapperInstanceID(ScriptingObjectPtr wrapper) const = 0;
    virtual void SetWrapperInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID) = 0;
    virtual void* GetWrapperCachedPtr(ScriptingObjectPtr wrapper) const = 0;
    virtual void SetWrapperCachedPtr(ScriptingObjectPtr wrapper, void* native) = 0;

    // A handle on the object until it is freed; strong kinds keep the object alive.
    virtual ScriptingGCHandle NewGCHandle(ScriptingObjectPtr object, GCHandleKind kind) = 0;
    virtual void FreeGCHandle(ScriptingGCHandle handle) = 0;
    // The handle's object; null once the handle is freed, or a weak handle's object collected.
    virtual ScriptingObjectPtr GetGCHandleTarget(ScriptingGCHandle handle) const = 0;

    // True when the class is the base or derives from it, interfaces included.
    virtual bool ClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base) const = 0;
    // The unqualified class name.
    virtual const char* ClassGetName(ScriptingClassPtr klass) const = 0;

    // Throws a script exception of the named class with the message into the calling script code.
    [[noreturn]] virtual void RaiseException(const char* namespaceName, const char* className, const char* message) = 0;
};

void SetScriptingRuntime(IScriptingRuntime* runtime);
// Null while no script runtime runs.
IScriptingRuntime* GetScriptingRuntime();
