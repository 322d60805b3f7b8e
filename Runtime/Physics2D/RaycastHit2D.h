#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"

#include <type_traits>

class Collider2D;

// One hit of a 2D query. Script code sees the same layout, with the collider replaced by its script
// object.
struct RaycastHit2D
{
    // Where the cast shape's centre was at the hit (the hit point itself for rays).
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    // The hit's place along the cast, 0 at its origin and 1 at its full distance.
    float fraction;
    Collider2D* collider;
};
static_assert(sizeof(RaycastHit2D) == 40 && std::is_standard_layout_v<RaycastHit2D>, "shared with script code");
