/*
 * Turns script wrappers into the native 2D colliders cached in them, with one shared helper that
 * handles the missing ones.
 */
#include "Runtime/Physics2D/Physics2DScriptingConversions.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"

namespace
{
void* RequireCachedObject(ScriptingObjectPtr wrapper)
{
    void* native = ScriptingObjectGetCachedPtr(wrapper);
    if (native == nullptr)
        RaiseNullReferenceForObject(wrapper);
    return native;
}
}

Collider2D* ScriptingObjectToCollider2D(ScriptingObjectPtr wrapper)
{
    // The cast from void* checks nothing, so the wrapper must already belong to a Collider2D.
    return static_cast<Collider2D*>(RequireCachedObject(wrapper));
}

BoxCollider2D* ScriptingObjectToBoxCollider2D(ScriptingObjectPtr wrapper)
{
    return static_cast<BoxCollider2D*>(RequireCachedObject(wrapper));
}
