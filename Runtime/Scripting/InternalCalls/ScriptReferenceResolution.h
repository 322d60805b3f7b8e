#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

namespace Kestrum
{
class GameObject;
}
class Transform;

// Internal calls that receive a script-side game object or transform reach the native object
// through these. A null reference, or a wrapper whose native object was destroyed, raises
// System.NullReferenceException into the calling script instead of returning.
Kestrum::GameObject* ResolveNativeGameObject(const ScriptingObjectPtr& slot);
Transform* ResolveNativeTransform(const ScriptingObjectPtr& slot);
