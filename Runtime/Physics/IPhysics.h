#pragma once

#include <cstddef>

// A collision mesh built by the physics module (convex or triangle); opaque outside it.
class CollisionMesh;

// What the engine asks of the 3D physics module (GetPhysicsModule).
class IPhysics
{
public:
    virtual ~IPhysics() = default;

    // A convex (convex true) or triangle collision mesh from prebuilt bytes; null when the module
    // cannot make one of them.
    virtual CollisionMesh* CreateMeshFromBakedData(bool convex, const void* data, size_t size) = 0;
    virtual void ReleaseTriangleMesh(CollisionMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(CollisionMesh* mesh) = 0;
};
