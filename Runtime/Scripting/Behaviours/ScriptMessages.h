#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

namespace Kestrum
{
class GameObject;
}

// SendMessage by method name to the script behaviours of a game object and its relatives. Each
// behaviour whose script class has an instance method of that name gets it called with the value
// (converted to the method's parameter; a method returning an enumerator starts a coroutine). A
// receiver's exception is logged and the next behaviour is called. Each returns true when at least
// one receiver was called.

// The game object's own behaviours; nothing for a game object inactive in the hierarchy. Stops
// after a receiver that destroys the game object.
bool SendScriptMessage(Kestrum::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
// The game object, then each of its ancestors.
bool SendScriptMessageUpwards(Kestrum::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
// The game object, then all its descendants, depth first in child order. A game object's children
// are listed once its own receivers ran; those destroyed meanwhile are skipped.
bool BroadcastScriptMessage(Kestrum::GameObject& gameObject, const char* methodName, ScriptingObjectPtr value);
