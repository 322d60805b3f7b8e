#include "Runtime/Scripting/InternalCalls/ScriptReferenceResolution.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"

namespace
{
void* ResolveNativeObject(ScriptingObjectPtr reference)
{
    void* native = ScriptingObjectGetCachedPtr(reference);
    if (native == nullptr)
        RaiseNullReferenceForObject(reference);
    return native;
}
}

// The cached pointer is the address of the native object, whose engine Object base sits at its
// start, so it is the address of the game object or transform itself.
Kestrum::GameObject* ResolveNativeGameObject(const ScriptingObjectPtr& slot)
{
    return static_cast<Kestrum::GameObject*>(ResolveNativeObject(slot));
}

Transform* ResolveNativeTransform(const ScriptingObjectPtr& slot)
{
    return static_cast<Transform*>(ResolveNativeObject(slot));
}
