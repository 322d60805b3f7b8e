#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

namespace Kestrum
{
class GameObject;
}

// Engine objects that script code asks for: game objects, components and script-only objects.
// Results are script wrappers; every failure is logged and gives null. Main thread.

// A new game object named by the text ("New Game Object" for null) with a Transform; the caller
// binds its script object to it.
Kestrum::GameObject* CreateGameObjectFromScript(const char* name);
// A component of the type object's class: a script behaviour for a class derived from the script
// API's behaviour base (a script asset is made for it at run time when it has none), else the
// engine class of the class's own name.
ScriptingObjectPtr AddComponentFromScript(Kestrum::GameObject& gameObject, ScriptingObjectPtr typeObject);
// A script-only object of the type object's class, reset and (when asked) awoken.
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr typeObject, bool awake);
// A script-only object of the asset script whose class has that name, reset and awoken.
ScriptingObjectPtr CreateScriptableObjectFromName(const char* className);
// Script code constructed the object itself instead of asking the engine: warns and gives it its
// engine object, reset and awoken. Nothing when it already has one.
void CreateScriptableObjectFromConstructor(ScriptingObjectPtr object);
