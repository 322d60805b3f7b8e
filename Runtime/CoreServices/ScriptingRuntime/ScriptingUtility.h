#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

// The engine's script services over the installed script runtime. A null script object reads as
// instance ID 0 and no native object; writes to a null object are ignored.

// The native object cached in an engine-object wrapper; null for a null wrapper or once the
// native object was destroyed.
void* ScriptingObjectGetCachedPtr(ScriptingObjectPtr wrapper);
void ScriptingObjectSetCachedPtr(ScriptingObjectPtr wrapper, void* native);
// The instance ID stored in a wrapper; 0 for null.
int32_t ScriptingObjectGetInstanceID(ScriptingObjectPtr wrapper);
void ScriptingObjectSetInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID);

// A handle on the object (strong kinds keep it alive); 0 for a null object.
ScriptingGCHandle ScriptingGCHandleNew(ScriptingObjectPtr object, GCHandleKind kind);
// The handle's object; null for 0, a freed handle, or a weak handle whose object was collected.
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);
// Releases a handle made by ScriptingGCHandleNew; 0 is ignored.
void ScriptingGCHandleFree(ScriptingGCHandle handle);

// True when the class is the base or derives from it, implemented interfaces included (the parent
// chain alone is ScriptingClassHasParent). False when either is null.
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);
const char* ScriptingClassGetName(ScriptingClassPtr klass);

// Throws System.NullReferenceException with an empty message into the calling script code; the
// wrapper is not inspected.
[[noreturn]] void RaiseNullReferenceForObject(ScriptingObjectPtr wrapper);
