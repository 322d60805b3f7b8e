#pragma once

#include "Runtime/CoreServices/Math/AABB.h"

namespace Kestrum
{
class GameObject;
}

// The bounds of the game object's first renderer in the space of the game object's transform:
// a sprite renderer's sprite rectangle, a mesh renderer's mesh bounds. False, with a zeroed box,
// when the game object has no renderer or the renderer draws nothing of any extent.
bool GetRendererLocalBounds(Kestrum::GameObject& gameObject, AABB& bounds);
