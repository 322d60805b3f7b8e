#pragma once

#include "Platform/PhysX/KitContactGeneration.h"

namespace kit3d
{
// Contacts of a triangle or convex mesh (first) with a sphere, capsule or box (second), the
// normal from the mesh towards the other shape: the other shape's closest points against the
// mesh's faces, and for a box also the mesh's corners inside it. False for other kinds.
bool GenerateMeshContacts(const GeometryHolder& mesh, const Transform& meshPose, const GeometryHolder& other,
                          const Transform& otherPose, float margin, Manifold& manifold);
}
