#pragma once

#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>
#include <type_traits>

class Collider;

// A ray with a unit direction.
struct Ray
{
    Vector3f origin;
    Vector3f direction;
};

// One hit of a 3D ray query. Script code sees the same layout, with the collider replaced by its
// script object.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    // The triangle index for mesh colliders; all bits set for the other shapes.
    uint32_t faceID;
    float distance;
    Vector2f barycentricCoordinate;
    Collider* collider;
};
static_assert(sizeof(RaycastHit) == 48 && std::is_standard_layout_v<RaycastHit>, "shared with script code");

// What a query does with trigger colliders: follow the physics settings, ignore or report them.
enum class QueryTriggerInteraction : int32_t
{
    kUseGlobal = 0,
    kIgnore = 1,
    kCollide = 2,
};
