#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>

namespace Kestrum
{
class Component;
class GameObject;
}

// One component asked for while the rules are applied: its class and, for a script behaviour, its
// script class (else null).
struct ComponentRequest
{
    int32_t classID;
    ScriptingClassPtr scriptClass;
};
typedef dynamic_array<ComponentRequest> ComponentRequestList;

// Adds a component of the class (with the components it requires, created first) to the game
// object under the component rules. Returns the component asked for; null when the rules refuse
// (nothing changed, the refusal in the error text when one is given) or its creation failed (the
// components created before it stay).
Kestrum::Component* AddComponent(Kestrum::GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                                 CoreString* error);
// The class by name (a leading "KestrumEngine." is ignored), else the script of that name.
Kestrum::Component* AddComponentByName(Kestrum::GameObject& gameObject, const char* className, CoreString* error);
// AddComponentByName for each name up to the null entry; each failure is logged.
void AddComponentsByName(Kestrum::GameObject& gameObject, const char* const* classNames);

// Applies the rules to the request and, recursively, to the classes it requires: on success the
// requests to create are appended to toAdd, required ones before those that need them. False at
// the first refusal, with its text in the error (when given).
bool GatherComponentsToAdd(Kestrum::GameObject& gameObject, int32_t classID, ScriptingClassPtr scriptClass,
                           ComponentRequestList& toAdd, ComponentRequestList& pending, CoreString* error);
// No component of the class yet (or the class allows several), and none that conflicts with it.
bool MayAddComponentOfClass(const Kestrum::GameObject& gameObject, int32_t classID);
// Creates one component without the rules (the caller applied them): produced, attached, given its
// script, reset, transforms merged, announced and awoken. Null on failure, with the text appended.
Kestrum::Component* ProduceComponentAndAdd(Kestrum::GameObject& gameObject, int32_t classID,
                                           ScriptingClassPtr scriptClass, CoreString* error);

// A new game object named and awoken as created from code, activated, with the named components.
Kestrum::GameObject* CreateGameObject(const char* name, const char* const* componentNames);
// The same with hide flags set right after registration; activated only when asked.
Kestrum::GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, int32_t hideFlags,
                                                   const char* const* componentNames);
