#pragma once

#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMath.h"

#include <cstdint>

namespace kit3d
{
// The convex hull of the points: the vertices it keeps (in order of first appearance among the
// points) and three indices per outward-wound face. False when the points span no volume (fewer
// than four, or all on one plane).
bool ComputeConvexHull(const KitArray<Vec3>& points, KitArray<Vec3>& vertices, KitArray<uint16_t>& faces);
}
