/*
 * Answers the physics interface with inert values: null pointers, zero numbers and vectors, and
 * false. A test derives from it and overrides just the operations it cares about. Calls that fill
 * a caller's object differ: the rigidbody state is left as it came in, while a baked byte array is
 * emptied.
 */
#pragma once

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IPhysics.h"

// A physics module that does nothing and makes nothing, for tests that stand in for a few of its
// operations; it takes the module slot while it lives and gives the previous module back after.
class PhysicsModuleDouble : public IPhysics
{
public:
    // The old module is read in the initialiser, before the slot is overwritten; the other way
    // round, the double would restore itself. Nested doubles must end in reverse order: B made
    // over A gives A back.
    PhysicsModuleDouble() : m_Previous(GetPhysicsModule()) { SetPhysicsModule(this); }
    ~PhysicsModuleDouble() override { SetPhysicsModule(m_Previous); }

    Rigidbody* AsRigidbody(Object&) override { return nullptr; }
    void SetRigidbodyState(Rigidbody&, const RigidbodyState&) override {}
    void GetRigidbodyState(Rigidbody&, RigidbodyState&) override {}
    Vector3f GetRigidbodyVelocity(Rigidbody&) override { return Vector3f(0.0f, 0.0f, 0.0f); }
    Vector3f GetGravity() override { return Vector3f(0.0f, 0.0f, 0.0f); }
    void SetCapsuleHeight(Collider&, float) override {}
    ScriptingObjectPtr ConvertContactToScripting(const CollisionReport&) override { return ScriptingObjectPtr(); }
    int32_t GetColliderMaterial(Collider&) override { return 0; }
    int32_t GetMeshColliderMesh(MeshCollider&) override { return 0; }
    CollisionMesh* CreateCollisionMesh(Mesh&, CollisionMeshKind, const Matrix4x4f&, int32_t) override
    {
        return nullptr;
    }
    void BakeCollisionMesh(Mesh&, bool, int32_t, dynamic_array<uint8_t>& bytes) override { bytes.clear(); }
    void ReleaseKitObject(kit3d::Base*) override {}
    kit3d::HeightField* CreateHeightField(const kit3d::HeightFieldDesc&) override { return nullptr; }
    void ReleaseTriangleMesh(CollisionMesh*) override {}
    void ReleaseConvexMesh(CollisionMesh*) override {}
    CollisionMesh* CreateMeshFromBakedData(bool, const void*, size_t) override { return nullptr; }
    void FreeBakedData(uint8_t*) override {}
    void UpdateClothFromSkinnedMesh(Cloth&, void*, void*, void*, uint32_t, bool) override {}
    bool GetClothWorldBounds(Cloth&, AABB&) override { return false; }

private:
    // Not owned, only put back, so it must outlive the double.
    IPhysics* m_Previous;
};
