#pragma once

namespace Kestrum
{
class GameObject;
}

// Destroys a game object with its whole hierarchy: the hierarchy is deactivated from the top, each
// game object is marked as being destroyed and its components are prepared for destruction (a game
// object in an activation pass is refused with an error and keeps its subtree), the root leaves its
// parent, and then every object is deleted, children before their parents and a game object after
// its components. Objects of a data file are recorded as destroyed in it, so they are never loaded
// again.
void DestroyGameObjectHierarchy(Kestrum::GameObject& gameObject);
