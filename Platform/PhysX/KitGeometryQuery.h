#pragma once

#include "Platform/PhysX/KitGeometry.h"
#include "Platform/PhysX/KitQuery.h"

// Exact tests of one geometry at a pose: ray casts, sphere sweeps, overlaps and world bounds.
namespace kit3d
{
namespace GeometryQuery
{
// Casts a ray (unit direction) against the geometry up to maxDistance; writes at most one hit and
// returns the count. A ray starting inside reports distance 0 at its origin with the normal
// against the direction.
uint32_t raycast(const Vec3& origin, const Vec3& unitDirection, const Geometry& geometry, const Transform& pose,
                 float maxDistance, uint16_t hitFlags, uint32_t maxHits, RaycastHit* hits, bool anyHit = false);

// Moves a sphere of the radius from the origin along the unit direction up to maxDistance; on the
// first touch the hit's position is the sphere's centre there and its normal points from the
// geometry to the sphere. A sphere that starts touching reports distance 0 at the origin with the
// normal against the direction. Meshes are met on their faces only.
bool sweepSphere(const Vec3& origin, const Vec3& unitDirection, float radius, const Geometry& geometry,
                 const Transform& pose, float maxDistance, RaycastHit& hit);

// True when the two geometries touch or overlap.
bool overlap(const Geometry& geometry0, const Transform& pose0, const Geometry& geometry1, const Transform& pose1);

// The world box around the geometry, its extents scaled by the inflation.
Bounds3 getWorldBounds(const Geometry& geometry, const Transform& pose, float inflation = 1.01f);
}
}
