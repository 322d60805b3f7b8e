#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstddef>
#include <cstdint>

// A collision mesh built by the physics module (convex or triangle); opaque outside it.
class CollisionMesh;
class Cloth;
class Collider;
class Mesh;
class MeshCollider;
class Object;
class Rigidbody;
struct AABB;
struct CollisionReport;
struct Matrix4x4f;

namespace kit3d
{
class Base;
class HeightField;
struct HeightFieldDesc;
}

// The kinds of collision mesh the physics module cooks (a mesh collider's convex flag uses the
// same numbers).
enum class CollisionMeshKind : int32_t
{
    kTriangleMesh = 0,
    kConvexMesh = 1,
};

// A rigid body's motion as state synchronisation reads and writes it.
struct RigidbodyState
{
    Vector3f position;
    Quaternionf rotation;
    Vector3f velocity;
    Vector3f angularVelocity;
};

// What the engine asks of the 3D physics module (GetPhysicsModule): modules outside the physics
// layer call it instead of physics classes, and fall back when a build has no physics.
class IPhysics
{
public:
    IPhysics() = default;
    IPhysics(const IPhysics&) = delete;
    IPhysics& operator=(const IPhysics&) = delete;
    virtual ~IPhysics() = default;

    // The object as a rigid body, or null when it is none: for callers that may not include the
    // physics classes.
    virtual Rigidbody* AsRigidbody(Object& object) = 0;
    // Through the body's own setters and getters.
    virtual void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) = 0;
    virtual void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) = 0;
    // The body's linear velocity (the audio sources' channels move with it).
    virtual Vector3f GetRigidbodyVelocity(Rigidbody& body) = 0;
    // The physics settings' gravity.
    virtual Vector3f GetGravity() = 0;
    // Sets a capsule collider's height and updates its shape.
    virtual void SetCapsuleHeight(Collider& capsuleCollider, float height) = 0;
    // The script Collision object of the report's receiving side (null without script classes).
    virtual ScriptingObjectPtr ConvertContactToScripting(const CollisionReport& report) = 0;
    // Instance IDs of what the collider refers to (0 for none).
    virtual int32_t GetColliderMaterial(Collider& collider) = 0;
    virtual int32_t GetMeshColliderMesh(MeshCollider& collider) = 0;
    // Cooks the mesh's vertices and indices (transformed by the matrix when the flags are not 0)
    // into a new collision mesh; null when the mesh cannot be read or cooking fails (the module
    // reports why).
    virtual CollisionMesh* CreateCollisionMesh(Mesh& mesh, CollisionMeshKind kind, const Matrix4x4f& transform,
                                               int32_t transformFlags) = 0;
    // The cooked bytes of the mesh for the target platform (empty when cooking fails); the
    // module's cooking settings are as before afterwards.
    virtual void BakeCollisionMesh(Mesh& mesh, bool convex, int32_t targetPlatform, dynamic_array<uint8_t>& bytes) = 0;
    virtual void ReleaseKitObject(kit3d::Base* object) = 0;
    // Null for a description the kit refuses.
    virtual kit3d::HeightField* CreateHeightField(const kit3d::HeightFieldDesc& description) = 0;
    virtual void ReleaseTriangleMesh(CollisionMesh* mesh) = 0;
    virtual void ReleaseConvexMesh(CollisionMesh* mesh) = 0;
    // A convex (convex true) or triangle collision mesh from prebuilt bytes; null when the module
    // cannot make one of them.
    virtual CollisionMesh* CreateMeshFromBakedData(bool convex, const void* data, size_t size) = 0;
    // Frees bytes allocated with new[]; null is ignored.
    virtual void FreeBakedData(uint8_t* data) = 0;
    // Hands a skinned mesh renderer's freshly skinned vertices (positions, optional normals and
    // tangents, one stride) to the cloth it drives; with runPostStep the cloth writes its simulated
    // state back at once.
    virtual void UpdateClothFromSkinnedMesh(Cloth& cloth, void* vertices, void* normals, void* tangents,
                                            uint32_t stride, bool runPostStep) = 0;
    // The cloth's particles' box in the world; false while the cloth has none.
    virtual bool GetClothWorldBounds(Cloth& cloth, AABB& bounds) = 0;
};
