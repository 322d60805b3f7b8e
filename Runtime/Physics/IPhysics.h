#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstddef>
#include <cstdint>

// A collision mesh built by the physics module (convex or triangle); opaque outside it.
class CollisionMesh;
class Mesh;
struct Matrix4x4f;

// The kinds of collision mesh the physics module cooks (a mesh collider's convex flag uses the
// same numbers).
enum class CollisionMeshKind : int32_t
{
    kTriangleMesh = 0,
    kConvexMesh = 1,
};

// What the engine asks of the 3D physics module (GetPhysicsModule).
class Collider;
class Rigidbody;

class IPhysics
{
public:
    virtual ~IPhysics() = default;

    // A convex (convex true) or triangle collision mesh from prebuilt bytes; null when the module
    // cannot make one of them.
    virtual CollisionMesh* CreateMeshFromBakedData(bool convex, const void* data, size_t size) = 0;
    // Cooks the mesh's vertices and indices (transformed by the matrix when the flags are not 0)
    // into a new collision mesh; null when the mesh cannot be read or cooking fails (the module
    // reports why).
    virtual CollisionMesh* CreateCollisionMesh(Mesh& mesh, CollisionMeshKind kind, const Matrix4x4f& transform,
                                               int32_t transformFlags) = 0;
    virtual void ReleaseTriangleMesh(CollisionMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(CollisionMesh* mesh) = 0;
    // Sets a capsule collider's height and updates its shape.
    virtual void SetCapsuleHeight(Collider& capsuleCollider, float height) = 0;
    // The body's linear velocity (the audio sources' channels move with it).
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& body) = 0;
};
