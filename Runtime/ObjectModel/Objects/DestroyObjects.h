#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

class Object;
namespace Kestrum
{
class Component;
class GameObject;
}

// Whether destroying a component first checks that no other component of its game object
// depends on it.
enum class DestroyForce
{
    kCheckDependencies,
    kSkipDependencyCheck,
};

// Destroys the object now, after the checks that refuse it (each refusal is a logged error and
// leaves everything as it was): a component goes after its deactivation and destroy
// notifications and leaves its game object, a game object goes with its whole hierarchy, an
// asset bundle is never destroyed here, anything else is deleted at once. Null does nothing.
void DestroyObjectHighLevel(Object* object, DestroyForce force = DestroyForce::kCheckDependencies);

// Destroys the object through the delayed-call manager once the delay has passed, with the
// checks of DestroyObjectHighLevel; clearing the manager still destroys a live object.
void DestroyObjectDelayed(Object* object, float delaySeconds);

// True when the component may leave its game object; otherwise false, with the reason in the
// error text (empty when the component is not on a game object's list at all).
bool CanRemoveComponent(Kestrum::Component& component, CoreString& error);

// Destroys a game object with its whole hierarchy: the hierarchy is deactivated from the top, each
// game object is marked as being destroyed and its components are prepared for destruction (a game
// object in an activation pass is refused with an error and keeps its subtree), the root leaves its
// parent, and then every object is handed to the delete batches, children before their parents
// and a game object after its components. Objects of a data file are recorded as destroyed in it,
// so they are never loaded again.
void DestroyGameObjectHierarchy(Kestrum::GameObject& gameObject);
