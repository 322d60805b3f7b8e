#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>

class Collider2D;
struct Contact2DRecord;
struct Ray;
struct RaycastHit2D;
namespace Kestrum
{
class GameObject;
}

// What a 2D query counts: colliders on the layers of the mask whose depth (their transform's z) lies
// between the two depths, both included.
struct Physics2DQueryFilter
{
    uint32_t layerMask;
    float minDepth;
    float maxDepth;
};

// One circle of the particle system's batch: moved from start to end, it reports where it first
// touches a collider. The unused float keeps the layout the particle system writes.
struct CircleCast2DInput
{
    int32_t identifier;
    Vector2f start;
    float unused;
    Vector2f end;
    float z;
    float radius;
};
static_assert(sizeof(CircleCast2DInput) == 32, "the particle system's record");

// Where a circle of the batch touched: the point lies just inside the collider's surface.
struct CircleCast2DOutput
{
    int32_t identifier;
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID;
    // The collider's attached rigid body's, or again the collider's.
    int32_t bodyInstanceID;
};
static_assert(sizeof(CircleCast2DOutput) == 36, "the particle system's record");

// The 2D physics module as the rest of the engine reaches it, through the process-wide slot of
// ModuleInterfaces.h (null while the module is not started). The player loop reaches the two
// steps through its 2D hooks. Queries run on the main thread between steps; their arguments are
// finite and distances are not infinite (callers cast an unbounded query a long way instead).
class IPhysics2D
{
public:
    virtual ~IPhysics2D() = default;

    // One fixed step of the 2D world.
    virtual void FixedUpdate() = 0;
    // Interpolation and extrapolation of the bodies, once per frame after the fixed-step loop.
    virtual void Update() = 0;

    // The contact record a collision message carries, as the script Collision2D object its
    // receiving side sees; null when script code has no such class.
    virtual ScriptingObjectPtr ConvertContactToScripting(const Contact2DRecord& record) = 0;

    // Appends every collider the segment from the origin along the direction for the distance
    // enters, nearest first. A zero direction or distance casts nothing: the colliders that hold
    // the origin come back, in ascending depth, when queries may start in colliders.
    virtual void RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                            const Physics2DQueryFilter& filter, dynamic_array<RaycastHit2D>& hits) = 0;
    // Appends every collider whose shape contains the point, in ascending depth.
    virtual void OverlapPointAll(const Vector2f& point, const Physics2DQueryFilter& filter,
                                 dynamic_array<Collider2D*>& colliders) = 0;
    // Appends every collider, on the layers of the mask, that the 3D ray meets within the distance
    // where it crosses the collider's depth, in the order the ray meets them; none for a ray that
    // keeps one depth.
    virtual void GetRayIntersectionAll(const Ray& ray, float distance, uint32_t layerMask,
                                       dynamic_array<RaycastHit2D>& hits) = 0;
    // The first of those; false when there is none.
    virtual bool GetRayIntersection(const Ray& ray, float distance, uint32_t layerMask, RaycastHit2D& hit) = 0;
    // The hit collider's attached rigid body's game object, else its own; null without collider.
    virtual Kestrum::GameObject* GetRaycastHitGameObject(const RaycastHit2D& hit) const = 0;
    // Casts each circle of the inputs in order and writes one output per circle that touches a
    // collider on the layers of the mask, never more than the capacity; the batch stops after the
    // output at index limit (so limit + 1 outputs when there is room). Returns the outputs written.
    virtual size_t BatchCircleCast(const CircleCast2DInput* inputs, size_t inputCount, CircleCast2DOutput* outputs,
                                   size_t capacity, uint32_t layerMask, size_t limit) = 0;
};
