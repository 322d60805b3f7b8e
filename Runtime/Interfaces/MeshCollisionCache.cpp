/*
 * Cooks a mesh's triangle and convex collision meshes lazily through the physics module and keeps
 * one slot for each. Getters fill an empty slot, Adopt replaces its content and Release empties
 * both, each mesh going back through the release call of its own kind.
 */
#include "Runtime/Interfaces/MeshCollisionCache.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

CollisionMesh* MeshCollisionCache::GetOrCook(Mesh& mesh, CollisionMesh*& slot, CollisionMeshKind kind)
{
    if (slot != nullptr)
        return slot;
    // A build without physics has no collider to serve: nothing to cook.
    IPhysics* physics = GetPhysicsModule();
    if (physics == nullptr)
        return nullptr;
    // Identity with flags 0 cooks the vertices untransformed, which is what lets colliders share
    // the result.
    Matrix4x4f identity;
    identity.SetIdentity();
    slot = physics->CreateCollisionMesh(mesh, kind, identity, 0);
    return slot;
}

CollisionMesh* MeshCollisionCache::GetTriangleMesh(Mesh& mesh)
{
    return GetOrCook(mesh, m_TriangleMesh, CollisionMeshKind::kTriangleMesh);
}

CollisionMesh* MeshCollisionCache::GetConvexMesh(Mesh& mesh)
{
    return GetOrCook(mesh, m_ConvexMesh, CollisionMeshKind::kConvexMesh);
}

void MeshCollisionCache::Adopt(CollisionMeshKind kind, CollisionMesh* mesh)
{
    const bool convex = kind == CollisionMeshKind::kConvexMesh;
    CollisionMesh*& slot = convex ? m_ConvexMesh : m_TriangleMesh;
    // Adopting the mesh already held must do nothing: going on would release it and then store the
    // dead pointer.
    if (slot == mesh)
        return;
    IPhysics* physics = GetPhysicsModule();
    if (slot != nullptr && physics != nullptr)
    {
        if (convex)
            physics->ReleaseConvexMesh(slot);
        else
            physics->ReleaseTriangleMesh(slot);
    }
    slot = mesh;
}

// Flags 6 (2 + 4) cook both kinds; results stay in the slots, and a kind already present is not
// cooked again.
void MeshCollisionCache::BakeRequested(Mesh& mesh, int32_t meshUsageFlags)
{
    if ((meshUsageFlags & kBakeTriangleMesh) != 0)
        GetTriangleMesh(mesh);
    if ((meshUsageFlags & kBakeConvexMesh) != 0)
        GetConvexMesh(mesh);
}

void MeshCollisionCache::MarkStale()
{
    // With both slots empty the call leaves no mark, since a later cook reads the changed mesh
    // anyway.
    if (m_ConvexMesh != nullptr || m_TriangleMesh != nullptr)
        m_Stale = true;
}

void MeshCollisionCache::Release()
{
    if (m_TriangleMesh == nullptr && m_ConvexMesh == nullptr)
        return;
    // Meshes exist only when a module made them; the module stays registered while meshes live.
    IPhysics* physics = GetPhysicsModule();
    if (m_TriangleMesh != nullptr)
    {
        if (physics != nullptr)
            physics->ReleaseTriangleMesh(m_TriangleMesh);
        m_TriangleMesh = nullptr;
    }
    if (m_ConvexMesh != nullptr)
    {
        if (physics != nullptr)
            physics->ReleaseConvexMesh(m_ConvexMesh);
        m_ConvexMesh = nullptr;
    }
}
