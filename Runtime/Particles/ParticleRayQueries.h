#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

class IPhysics2D;
class IRaycast;

// One particle's motion in a step, as the collision step asks the physics scene about it.
struct CollisionRay
{
    // The particle's slot.
    uint32_t particle;
    Vector3f start;
    Vector3f end;
    // size x 0.5 x radius scale.
    float radius;
};

// Where a ray first touched a collider.
struct CollisionHit
{
    // The index of the ray in the batch.
    uint32_t ray;
    Vector3f point;
    Vector3f normal;
    int32_t colliderInstanceID;
    // The collider's rigid body's, or the collider's own.
    int32_t bodyOrColliderInstanceID;
};

// The collision step's queries of one update, in one call per batch. Both services are called
// under one lock: the particle jobs of several systems query at once, and neither service promises
// more than one query at a time.
struct ParticleRayQuery
{
    uint32_t layerMask;
    int32_t maxCollisionShapes;
    // 3D only: moving bodies count, and a particle that starts inside a collider hits it.
    bool collidesWithDynamic;
    bool interiorCollisions;
};

// 3D: one batched query; a sphere of each ray's radius moves along it (rays of length 1e-6 or less
// are skipped), its centre at the first touch is the hit.
size_t CastParticleRays(IRaycast& service, const CollisionRay* rays, size_t count, const ParticleRayQuery& query,
                        dynamic_array<CollisionHit>& hits);
// 2D: circles of the rays' radius moved over the xy plane at the start's depth.
size_t CastParticleCircles(IPhysics2D& service, const CollisionRay* rays, size_t count, const ParticleRayQuery& query,
                           dynamic_array<CollisionHit>& hits);
