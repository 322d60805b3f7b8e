#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

class Object;

// Script code sees an engine object through one wrapper: a script object of the matching script
// API class, made on first demand, kept alive by the native object and cut loose when it is
// destroyed (instance ID 0, native address null). Script behaviours make their own script object
// and never get one here.

// The object's wrapper, made and bound when it has none; null for null, for a script behaviour,
// for a destroyed object and for a class without a script class up its bases.
ScriptingObjectPtr GetScriptingWrapper(Object* object);
// Binds a new script object to the native object under the object lock and returns the wrapper
// that ends up bound: another caller's when it won, null when the object is already destroyed.
ScriptingObjectPtr BindScriptingWrapper(ScriptingObjectPtr wrapper, Object* object);
// 0 gives null without a lookup; otherwise the object (loaded from its file when needed) and its
// wrapper.
ScriptingObjectPtr GetScriptingWrapperForInstanceID(int32_t instanceID);
// A new script object, without constructor, of the script class of the engine class or of its
// nearest base that has one; null when none has one or no script manager exists.
ScriptingObjectPtr NewScriptingObjectForClassID(int32_t classID);
// For native records that are not engine objects but own a script twin through a weak collector
// handle in their first field: the twin, made again (a new object of the class, a new handle, the
// record's address in the twin's first field) when the handle no longer holds one. The handle
// does not keep the twin alive: once script code drops it, it is collected and finalized.
ScriptingObjectPtr GetHandleOwnedScriptingObject(void* record, ScriptingClassPtr klass);
// The value for "no script object" where a native returns one.
inline ScriptingObjectPtr ScriptingNullObject()
{
    return nullptr;
}
