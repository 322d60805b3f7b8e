#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>
#include <vector>

// The closed meshes the deferred lights are drawn with, made by the data builder into the
// built-in resources. Each encloses its light's whole reach once scaled by the range: the spheres
// the unit sphere (every face at least 1 from the centre), the pyramid the unit cone of a spot
// light (apex at the origin, the base square at z = 1 with corners at x, y = +-1).
struct LightVolumeGeometry
{
    std::vector<Vector3f> vertices;
    std::vector<int32_t> triangles;
};

// An icosahedron, each subdivision splitting every face in four and pushing the new corners out.
LightVolumeGeometry MakeLightSphere(int subdivisions);
LightVolumeGeometry MakeLightPyramid();
