#pragma once

#include "Runtime/Interfaces/IPhysics.h"

namespace kit3d
{
class Cooking;
class Physics;
class Scene;
}

class PhysicsManager;
struct ModuleCallbacks;

// The engine's physics module: what other modules ask of 3D physics, over the physics classes and
// the kit. It is made at engine start-up, before the kit starts, so every operation that needs the
// kit answers null (or does nothing) while the kit is not there.
class PhysicsModule : public IPhysics
{
public:
    Rigidbody* AsRigidbody(Object& object) override;
    void SetRigidbodyState(Rigidbody& body, const RigidbodyState& state) override;
    void GetRigidbodyState(Rigidbody& body, RigidbodyState& state) override;
    Vector3f GetRigidbodyVelocity(Rigidbody& body) override;
    Vector3f GetGravity() override;
    void SetCapsuleHeight(Collider& capsuleCollider, float height) override;
    ScriptingObjectPtr ConvertContactToScripting(const CollisionReport& report) override;
    int32_t GetColliderMaterial(Collider& collider) override;
    int32_t GetMeshColliderMesh(MeshCollider& collider) override;
    CollisionMesh* CreateCollisionMesh(Mesh& mesh, CollisionMeshKind kind, const Matrix4x4f& transform,
                                       int32_t transformFlags) override;
    void BakeCollisionMesh(Mesh& mesh, bool convex, int32_t targetPlatform, dynamic_array<uint8_t>& bytes) override;
    void ReleaseKitObject(kit3d::Base* object) override;
    kit3d::HeightField* CreateHeightField(const kit3d::HeightFieldDesc& description) override;
    void ReleaseTriangleMesh(CollisionMesh* mesh) override;
    void ReleaseConvexMesh(CollisionMesh* mesh) override;
    CollisionMesh* CreateMeshFromBakedData(bool convex, const void* data, size_t size) override;
    void FreeBakedData(uint8_t* data) override;
    void UpdateClothFromSkinnedMesh(Cloth& cloth, void* vertices, void* normals, void* tangents, uint32_t stride,
                                    bool runPostStep) override;
    bool GetClothWorldBounds(Cloth& cloth, AABB& bounds) override;
};

// Engine start-up makes the module and registers it (GetPhysicsModule); clean-up frees it.
void RegisterPhysicsModuleCallbacks(ModuleCallbacks& callbacks);
void CreatePhysicsModule();
void DestroyPhysicsModule();

// The 3D physics kit's process-wide objects: foundation, physics object, cooking and the main
// scene, made once at engine start-up and released at shutdown. Without them (the kit could not
// start) every accessor answers null and the physics layer does nothing that needs the kit.

// Engine start-up: kit objects, the ray-query service, the main scene, the frame hooks and the
// scene-unload callback. A kit that cannot start logs "Couldn't load physics"; the hooks are still
// installed.
void InitializePhysics();
// Engine shutdown: releases everything in reverse order.
void CleanupPhysics();

kit3d::Physics* GetPhysicsSDK();
kit3d::Scene* GetPhysicsScene();
kit3d::Cooking* GetPhysicsCooking();

// Makes the main scene (adaptive force only when asked) and its default material.
void CreatePhysicsScene(bool adaptiveForce);
void ReleasePhysicsScene();
// The separate scene cloths simulate in, made on first use with the manager's gravity; null
// without the kit.
kit3d::Scene* GetOrCreateClothScene(PhysicsManager& manager);
kit3d::Scene* GetClothScene();
// The frame hook's cloth step: the cloth scene steps by the frame's time while playing, and every
// cloth then writes its particles back.
void SimulateClothScene();
// Releases the cloth scene (its cloths stay with their components, outside any scene).
void ReleaseClothScene();
// After a scene unload: an emptied main scene is made anew, with the settings' adaptive force.
void ResetPhysicsSceneIfEmpty(PhysicsManager& manager);
// The vehicle step of each fixed step, before the scene steps.
void UpdateVehicles(float fixedTimestep);
