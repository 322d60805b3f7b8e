#pragma once

#include "Platform/PhysX/KitContactGeneration.h"

namespace kit3d
{
// Contacts of a triangle or convex mesh (first) with a sphere, capsule, box or hull, or of a hull
// with a triangle mesh (second), the normal from the first towards the second: the other shape's
// closest points against the mesh's faces, for a box also the mesh's corners inside it, for two
// hulls the vertices of each within the other along their axis of least overlap. Two triangle
// meshes and other kinds give none.
bool GenerateMeshContacts(const GeometryHolder& mesh, const Transform& meshPose, const GeometryHolder& other,
                          const Transform& otherPose, float margin, Manifold& manifold);
}
