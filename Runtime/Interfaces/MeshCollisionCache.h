#pragma once

#include "Runtime/Interfaces/IPhysics.h"

// The collision meshes the physics module cooked from one mesh in its own space, shared by every
// mesh collider that uses the mesh unchanged. Each mesh is made on first demand (or at load when
// the mesh's usage flags ask for it) and owned here until Release gives it back to the module.
class MeshCollisionCache
{
public:
    // Bits of a mesh's usage flags that ask for collision meshes at load.
    static constexpr int32_t kBakeConvexMesh = 2;
    static constexpr int32_t kBakeTriangleMesh = 4;

    MeshCollisionCache() = default;
    ~MeshCollisionCache() { Release(); }
    MeshCollisionCache(const MeshCollisionCache&) = delete;
    MeshCollisionCache& operator=(const MeshCollisionCache&) = delete;

    // The mesh, cooked on demand; null when cooking failed (the next call tries again) or no
    // physics module is registered.
    CollisionMesh* GetTriangleMesh(Mesh& mesh);
    CollisionMesh* GetConvexMesh(Mesh& mesh);
    // Takes a mesh the module made from baked bytes in place of the kind's current one, which is
    // given back to the module.
    void Adopt(CollisionMeshKind kind, CollisionMesh* mesh);
    // Makes the meshes the usage flags ask for, the triangle mesh first.
    void BakeRequested(Mesh& mesh, int32_t meshUsageFlags);
    // The mesh's positions or indices changed: the shared meshes no longer match it. Only
    // meaningful while a collision mesh exists; it is never cleared.
    void MarkStale();
    // Gives both meshes back to the physics module; the stale mark stays.
    void Release();

    bool IsStale() const { return m_Stale; }
    CollisionMesh* GetCachedTriangleMesh() const { return m_TriangleMesh; }
    CollisionMesh* GetCachedConvexMesh() const { return m_ConvexMesh; }

private:
    CollisionMesh* GetOrCook(Mesh& mesh, CollisionMesh*& slot, CollisionMeshKind kind);

    CollisionMesh* m_ConvexMesh = nullptr;
    CollisionMesh* m_TriangleMesh = nullptr;
    bool m_Stale = false;
};
