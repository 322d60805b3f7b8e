#pragma once

#include "Platform/PhysX/KitMeshes.h"
#include "Runtime/Interfaces/IPhysics.h"

// Outside the physics layer a kit mesh travels as an opaque CollisionMesh handle; the kind says
// which kit mesh is behind it.
inline CollisionMesh* ToCollisionMesh(kit3d::Base* mesh)
{
    return reinterpret_cast<CollisionMesh*>(mesh);
}

inline kit3d::Base* ToKitMesh(CollisionMesh* mesh)
{
    return reinterpret_cast<kit3d::Base*>(mesh);
}

inline kit3d::ConvexMesh* ToKitConvexMesh(CollisionMesh* mesh)
{
    return static_cast<kit3d::ConvexMesh*>(ToKitMesh(mesh));
}

inline kit3d::TriangleMesh* ToKitTriangleMesh(CollisionMesh* mesh)
{
    return static_cast<kit3d::TriangleMesh*>(ToKitMesh(mesh));
}
