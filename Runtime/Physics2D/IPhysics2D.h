#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics2D/RaycastHit2D.h"

#include <cstdint>

// What a 2D query counts: colliders on the layers of the mask whose depth (their transform's z) lies
// between the two depths, both included.
struct Physics2DQueryFilter
{
    uint32_t layerMask;
    float minDepth;
    float maxDepth;
};

// The 2D physics module as the rest of the engine reaches it, through the process-wide slot of
// ModuleInterfaces.h (null while the module is not started). The player loop reaches the two
// steps through its 2D hooks. Queries run on the main thread between steps; their arguments are
// finite, directions have unit length and distances are greater than 0.
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;

    // One fixed step of the 2D world.
    virtual void FixedUpdate() = 0;
    // Interpolation and extrapolation of the bodies, once per frame after the fixed-step loop.
    virtual void Update() = 0;

    // Appends every collider the segment from the origin along the direction for the distance
    // enters, nearest first.
    virtual void RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                            const Physics2DQueryFilter& filter, dynamic_array<RaycastHit2D>& hits) = 0;
    // Appends every collider whose shape contains the point.
    virtual void OverlapPointAll(const Vector2f& point, const Physics2DQueryFilter& filter,
                                 dynamic_array<Collider2D*>& colliders) = 0;
    // Appends every collider, on the layers of the mask, that the 3D ray meets within the distance,
    // nearest first.
    virtual void GetRayIntersectionAll(const Ray& ray, float distance, uint32_t layerMask,
                                       dynamic_array<RaycastHit2D>& hits) = 0;
};
