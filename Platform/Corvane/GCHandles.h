#pragma once

#include <cstdint>

// Handles: 32-bit numbers that keep a script object alive from memory the collector does not
// scan (engine objects, C++ exception objects, std containers). 0 is no handle.

namespace corvane
{
class Object;

typedef uint32_t GCHandle;

// A new handle on the object (null objects get 0). Objects never move, so every handle is pinned.
GCHandle NewGCHandle(Object* object);
// The object, or null once the handle is freed (or for 0).
Object* GetGCHandleTarget(GCHandle handle);
// Frees the handle; the object may be collected once nothing else holds it. 0 and handles
// already freed are ignored.
void FreeGCHandle(GCHandle handle);
// Handles currently held (for tests and diagnostics).
int GetLiveGCHandleCount();
}
