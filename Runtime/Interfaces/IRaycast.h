#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/Interfaces/RaycastHit.h"

#include <cstdint>

namespace Kestrum
{
class GameObject;
}

// One short segment of a batch (the particle system's world collision fills them with its
// particle's index and radius; the plain segment query reads neither).
struct BatchSegment
{
    int32_t index;
    Vector3f start;
    Vector3f end;
    float radius;
};

// The closest hit of one segment of a batch.
struct BatchHit
{
    int32_t segmentIndex;
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID;
    // The rigidbody the collider is attached to, else the collider.
    int32_t bodyInstanceID;
};

// The 3D ray queries other engine modules use (camera picking, visibility tests), found through
// GetPhysXRaycast; null while physics is not running.
class IRaycast
{
public:
    IRaycast() = default;
    IRaycast(const IRaycast&) = delete;
    IRaycast& operator=(const IRaycast&) = delete;
    virtual ~IRaycast() = default;

    virtual bool Raycast(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction, RaycastHit& hit,
                         float maxDistance) = 0;
    // Appends every hit along the ray.
    virtual void RaycastAll(const Ray& ray, uint32_t layerMask, QueryTriggerInteraction interaction,
                            dynamic_array<RaycastHit>& hits, float maxDistance) = 0;
    // The game object of the hit collider's rigidbody, else of the collider; null without one.
    virtual Kestrum::GameObject* GetHitGameObject(const RaycastHit& hit) const = 0;
    // Tests each segment against at most maxColliders colliders near the batch (height fields kept
    // first) and writes one record per segment that hits, into room for one per segment; answers
    // the records written.
    virtual int32_t BatchIntersect(const dynamic_array<BatchSegment>& segments, BatchHit* hits, uint32_t layerMask,
                                   bool includeDynamic, int32_t maxColliders, QueryTriggerInteraction interaction,
                                   bool acceptZeroDistance) = 0;
    // Moves a sphere of each segment's radius along it against at most maxColliders colliders
    // near the batch and writes one record per segment that touches one (the point is the
    // sphere's centre at the touch), into room for one per segment; answers the records written.
    // Interior collisions report a sphere that starts inside a collider, at its start. Several
    // particle jobs may ask at once.
    virtual int32_t BatchQuery(const dynamic_array<BatchSegment>& rays, BatchHit* hits, uint32_t layerMask,
                               bool includeDynamic, int32_t maxColliders, QueryTriggerInteraction interaction,
                               bool interiorCollisions) = 0;
};
