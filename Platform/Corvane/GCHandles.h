#pragma once

#include <cstdint>

// Handles: 32-bit numbers through which memory the collector does not scan (engine objects, C++
// exception objects, std containers) refers to a script object. 0 is no handle. A number carries
// its slot and the slot's generation: once freed, the number is stale for good, and a stale number
// is refused and reported, never taken for the handle that reuses its slot.

namespace corvane
{
class Object;

typedef uint32_t GCHandle;

enum class GCHandleKind : uint8_t
{
    // Keeps the object alive until freed.
    kNormal,
    // The same: objects never move, so every strong handle is pinned.
    kPinned,
    // Never keeps the object alive; reads null once the collector has found it unreachable (before
    // its finalizer runs).
    kWeak,
};

// A new handle on the object (null objects get 0).
GCHandle NewGCHandle(Object* object, GCHandleKind kind = GCHandleKind::kNormal);
// The object, or null for 0, a weak handle whose object is gone, and a stale number (reported).
// Strong handles are read without a lock; weak ones under the collector's lock, so that an
// object being collected is never handed out.
Object* GetGCHandleTarget(GCHandle handle);
// Frees the handle; the object may be collected once nothing else holds it. 0 is ignored; a stale
// number (a second free included) is reported and changes nothing.
void FreeGCHandle(GCHandle handle);
// Handles currently held (for tests and diagnostics).
int GetLiveGCHandleCount();
}
