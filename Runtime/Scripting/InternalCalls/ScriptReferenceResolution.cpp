#include "Runtime/Scripting/InternalCalls/ScriptReferenceResolution.h"

#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

// The cached pointer is the address of the native object, whose engine Object base sits at its
// start, so it is the address of the game object or transform itself.
Kestrum::GameObject* ResolveNativeGameObject(const ScriptingObjectPtr& slot)
{
    return RequireNativeObject<Kestrum::GameObject>(slot);
}

Transform* ResolveNativeTransform(const ScriptingObjectPtr& slot)
{
    return RequireNativeObject<Transform>(slot);
}
