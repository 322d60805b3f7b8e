#pragma once

#include <cstdint>

// Handles of the script runtime as the engine sees them. The engine never looks inside a script
// object or class: it reaches them only through the script runtime (ScriptingRuntime.h).
struct ScriptingObject;
struct ScriptingClass;

typedef ScriptingObject* ScriptingObjectPtr;
typedef ScriptingClass* ScriptingClassPtr;

// A garbage-collector handle that keeps a script object alive; 0 is no handle.
typedef uint32_t ScriptingGCHandle;

// What a new handle does beyond keeping its object alive.
enum class GCHandleKind
{
    kNormal,
    // The object also never moves.
    kPinned,
};
