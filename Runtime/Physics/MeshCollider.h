#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Physics/Collider.h"

#include <string>

class Mesh;
class MeshCollider;

namespace kit3d
{
class Base;
}

// A message of a mesh collider that could not make its shape, logged at the next fixed step.
struct MeshColliderMessage
{
    std::string text;
    MeshCollider* collider = nullptr;
    ListNode<MeshColliderMessage> node{this};
};

// A collider whose shape is a mesh: its convex hull (m_Convex) or its triangles. The mesh's own
// collision meshes serve every collider whose world scale is a per-axis scale; a skewed or mirrored
// scale, or a mesh changed since it was cooked, costs a private cook that the collider owns. A
// concave collider cannot be a trigger nor sit on a moving (non-kinematic) body: it then has no
// shape and its reason is logged at the next fixed step.
class MeshCollider : public Collider
{
public:
    typedef Collider Super;
    static constexpr int32_t kClassID = 64;
    static constexpr char kClassName[] = "MeshCollider";

    static void InitializeClass();

    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;
    int32_t GetDynamicClassID() const override { return kClassID; }
    DECLARE_OBJECT_TRANSFER()

    void AwakeFromLoad(int32_t awakeMode) override;
    void Reset() override;
    void CleanupBeforeDelete() override;

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void SetIsTrigger(bool isTrigger) override;
    void TransformChanged(int32_t mask) override;

    bool GetConvex() const { return m_Convex; }
    void SetConvex(bool convex);
    int32_t GetSharedMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    void SetSharedMesh(int32_t meshInstanceID);
    // The mesh reported a change: the next SetSharedMesh with the same mesh builds the shape anew.
    void MeshChanged() { m_MeshChanged = true; }
    bool HasPendingMessage() const { return m_PendingMessage.node.IsInList(); }

private:
    struct KitMeshChoice
    {
        kit3d::Base* mesh = nullptr;
        Vector3f scale = Vector3f(1.0f, 1.0f, 1.0f);
        bool isPrivate = false;
    };
    // The kit mesh for the current mesh and world scale; no mesh when none can be had.
    KitMeshChoice GetKitMesh();
    void ReleaseIfPrivate(kit3d::Base* mesh, bool isPrivate);
    void Defer(const char* message);
    void CreateIfActiveAndEnabled();

    bool m_Convex = false;
    bool m_PrivateKitMesh = false;
    bool m_MeshChanged = true;
    PPtr<Mesh> m_Mesh;
    int32_t m_BuiltMesh = 0;
    ListNode<Object> m_MeshUser;
    MeshColliderMessage m_PendingMessage;
};
