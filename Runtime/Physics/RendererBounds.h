#pragma once

#include "Runtime/CoreServices/Math/AABB.h"

namespace Kestrum
{
class GameObject;
}

// The local bounds of a game object's renderer, which colliders added from code fit themselves
// to. The rendering layer installs the function that computes them; without it, and for a game
// object without a renderer or with empty bounds, there are none.
typedef bool (*RendererLocalBoundsFunction)(Kestrum::GameObject& gameObject, AABB& bounds);
void SetRendererLocalBoundsFunction(RendererLocalBoundsFunction function);
bool GetRendererLocalBounds(Kestrum::GameObject& gameObject, AABB& bounds);
