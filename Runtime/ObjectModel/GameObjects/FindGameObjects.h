#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>

class Behaviour;
class Object;
struct MessageIdentifier;
struct MessageData;
namespace Kestrum
{
class Component;
class GameObject;
}

// Queries over the live scene for the script API and the engine's modules.

// The tag number of the main camera's game object.
constexpr uint16_t kMainCameraTag = 5;

// The first game object active in the hierarchy with the tag, in activation order; null when none.
Kestrum::GameObject* FindGameObjectWithTag(uint16_t tag);
// Appends every game object active in the hierarchy with the tag, in activation order.
void FindGameObjectsWithTag(uint16_t tag, dynamic_array<Kestrum::GameObject*>& result);
// The camera of the first main-camera-tagged game object whose first component of exactly the
// camera class is enabled; null when none.
Behaviour* FindMainCamera();

// The game object of the transform that FindTransformByPath finds for the "/"-separated path (the
// first name is an active game object, tagged ones before untagged ones, a root after a leading
// "/"); null for an empty path or when nothing matches.
Kestrum::GameObject* FindGameObjectByPath(const char* path);

// Appends the components of the game object and of its descendants (depth first, in child order)
// whose class derives from the class. Without includeInactive only game objects active in the
// hierarchy contribute, and an inactive game object's subtree is still walked.
void GetComponentsInChildren(Kestrum::GameObject& gameObject, bool includeInactive, int32_t classID,
                             dynamic_array<Kestrum::Component*>& result);
// The first component of exactly the class on the game object or one of its ancestors, nearest
// first; null when none.
Kestrum::Component* FindComponentInParents(Kestrum::GameObject& gameObject, int32_t classID);

// "Root/Child" from the root down to the object's game object; "" for an object that is neither a
// game object nor a component, or a game object without a transform.
CoreString GetHierarchyPath(Object* object);
// "Scene hierarchy path \"Root/Child\"", or "" when the path is empty.
CoreString FormatHierarchyPathForMessage(Object* object);
// "Name (KestrumEngine.ClassName)"; a script behaviour names its script class instead
// ("Name (Game.Hero)"); "null" for no object.
CoreString GetObjectDescription(Object* object);

// What the scene queries ask of script behaviours (class 114); the scripting layer installs it at
// start-up. Without it script behaviours match no script class and describe themselves by class.
struct ScriptBehaviourQueries
{
    // The full name of the behaviour's script class; empty when it has none.
    CoreString (*scriptClassFullName)(Object& behaviour);
    // True when the behaviour's script instance exists and its class is the script asset's class
    // or derives from it.
    bool (*runsScriptOf)(Object& behaviour, Object& scriptAsset);
};
void SetScriptBehaviourQueries(const ScriptBehaviourQueries* queries);

// For a class other than the script behaviour's, the first component derived from it; for the
// script behaviour class, the first script behaviour running the asset's script class (or a class
// derived from it). Null when none, or for a script asset without class.
Kestrum::Component* GetComponentOfScriptClass(Kestrum::GameObject& gameObject, int32_t classID, Object* scriptAsset);

// Sends the message to every game object active in the hierarchy. The game objects are listed
// first: objects created by a handler are not visited, objects destroyed by one are skipped.
void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data);
