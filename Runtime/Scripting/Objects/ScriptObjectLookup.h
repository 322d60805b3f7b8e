#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

namespace Kestrum
{
class GameObject;
}

// Finding engine objects and components by script type or by name, for the script API.

// Which objects FindAllObjectsOfType returns.
enum class FindObjectsMode : int32_t
{
    // Scene objects and loaded assets, without hidden ones.
    kSceneAndAssets = 0,
    // Objects of the scene only: not from a data file, game objects and components active.
    kSceneOnly = 1,
    // Every loaded object, hidden ones included.
    kEverything = 2,
};

// The engine class ID of the script class, or of its nearest base that is an engine class; -1 for a
// class not derived from the script API's Object. ScriptableObject stands for the script behaviour
// class, and a class counts only when script class and engine class agree on being script
// behaviours.
int32_t ScriptingClassToNativeClassID(ScriptingClassPtr klass);

// A new script array of the type holding the wrappers of every live object of the type, in
// instance-ID order; null with a logged error for a null type or one not derived from Object.
ScriptingObjectPtr FindAllObjectsOfType(ScriptingObjectPtr type, FindObjectsMode mode);

// Where a component search walks from its game object.
enum class ComponentSearchDirection : int32_t
{
    kChildren = 0,
    kParents = 1,
};

// One component search as the script API's GetComponent family asks for it.
struct ComponentSearch
{
    Kestrum::GameObject* gameObject = nullptr;
    // The script API type object of the requested type; null raises System.ArgumentException.
    ScriptingObjectPtr type = nullptr;
    // A List`1 to fill instead of returning an array, or null.
    ScriptingObjectPtr resultList = nullptr;
    // Beyond the game object itself.
    bool recursive = false;
    bool firstOnly = false;
    bool includeInactive = false;
    ComponentSearchDirection direction = ComponentSearchDirection::kChildren;
    // The result array's element class is the requested type, else Component.
    bool typedResultArray = false;
};

// First only: the first match's wrapper or null. Otherwise a new array of the matches, or, with a
// result list, null after the list was filled. An engine type matches components of its class or a
// derived one; a script class matches script behaviours running it or a class derived from it; an
// interface matches any component whose script class implements it.
ScriptingObjectPtr FindComponents(const ComponentSearch& search);
// The first component of the type on the game object itself, whatever its active state.
ScriptingObjectPtr FindComponentFast(Kestrum::GameObject& gameObject, ScriptingObjectPtr type);
// The first component of the engine class of that name, else the first script behaviour whose
// script class is, or derives from, the script class of that name; null when none.
ScriptingObjectPtr FindComponentByName(Kestrum::GameObject& gameObject, const char* name);
