#pragma once

#include "Runtime/CoreServices/Math/AABB.h"

namespace Kestrum
{
class GameObject;
}

// The world bounds of the game object's first renderer, its transform data refreshed first when
// marked dirty. False, with a zeroed box, when the game object has no renderer or the bounds have
// no extent.
bool GetRendererWorldBounds(Kestrum::GameObject& gameObject, AABB& bounds);
// The renderer's local bounds expressed in the space of its rendering transform (what colliders
// size themselves by). False, with a zeroed box, as above.
bool GetRendererLocalBounds(Kestrum::GameObject& gameObject, AABB& bounds);
