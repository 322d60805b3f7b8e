#pragma once

#include "Platform/PhysX/KitGeometry.h"
#include "Platform/PhysX/KitQuery.h"

// Exact ray casts and bounds of the cooked mesh geometries, in the shape's local frame (the mesh
// scale applied).
namespace kit3d
{
struct MeshRayHit
{
    float distance = 0.0f;
    Vec3 normal;
    // The cooked triangle hit (triangle meshes), else all bits set.
    uint32_t faceIndex = 0xFFFFFFFFu;
    float u = 0.0f, v = 0.0f;
};

// The closest front face the ray meets within maxDistance (unit direction).
bool RaycastTriangleMesh(const TriangleMeshGeometry& geometry, const Vec3& origin, const Vec3& direction,
                         float maxDistance, MeshRayHit& hit);
// Where the ray enters the hull; a ray starting inside hits at distance 0 against its direction.
bool RaycastConvexMesh(const ConvexMeshGeometry& geometry, const Vec3& origin, const Vec3& direction, float maxDistance,
                       MeshRayHit& hit);
// The box around the scaled vertices at the pose.
Bounds3 MeshWorldBounds(const Geometry& geometry, const Transform& pose);
}
