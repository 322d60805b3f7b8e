#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

namespace Kestrum
{
class GameObject;
}

// What the game object's natives share with the component's, which act on the component's game
// object.

// The game object's first component, its transform, as wrapper; null when it has none.
ScriptingObjectPtr GetTransformWrapperOf(Kestrum::GameObject& gameObject);

// GetComponentFastPath: script code passes the address just past its result variable, and the
// first component of the type (or null) goes into the pointer-sized variable before it. An address
// that cannot end such a variable (null, or not pointer-aligned) raises System.ArgumentException
// and nothing is written; a null game object stores null, then raises the empty
// System.NullReferenceException for the receiver.
void GetComponentFastPathInto(Kestrum::GameObject* gameObject, ScriptingObjectPtr receiver, ScriptingObjectPtr type,
                              ScriptingObjectPtr* resultEnd);
