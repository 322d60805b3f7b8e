#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>
#include <type_traits>

// One vertex of the six-sided sky: position, white colour, texture coordinate.
struct SkyboxFaceVertex
{
    Vector3f position;
    uint32_t color;
    Vector2f uv;
};
static_assert(sizeof(SkyboxFaceVertex) == 24 && std::is_standard_layout_v<SkyboxFaceVertex>);

// One vertex of the sky sphere: unit position, white colour, the position as its normal.
struct SkyboxSphereVertex
{
    Vector3f position;
    uint32_t color;
    Vector3f normal;
};
static_assert(sizeof(SkyboxSphereVertex) == 28 && std::is_standard_layout_v<SkyboxSphereVertex>);

constexpr int kSkyboxFaceCount = 6;
constexpr int kSkyboxFaceVertexCount = 36;
constexpr uint32_t kSkyboxWhite = 0xFFFFFFFFu;

// The 36 vertices of the six faces (+z, -z, +x, -x, +y, -y), two triangles each.
void BuildSkyboxFaceVertices(SkyboxFaceVertex (&vertices)[kSkyboxFaceVertexCount]);
// A triangle list on the unit sphere: an octahedron split three times uniformly, then twice more
// where triangles lie within 0.5 and 0.25 of the equator.
void BuildSkyboxSphereVertices(dynamic_array<SkyboxSphereVertex>& vertices);

// The sky's projection from the camera's projection for the near plane n: the far plane moved to
// infinity. An orthographic camera draws the sky through a 90 degree perspective of aspect 1.
Matrix4x4f MakeInfiniteSkyboxProjection(const Matrix4x4f& projectionForNear, bool orthographic, float nearPlane);
// Near plane and scale of the sky around a camera: 0.01 of the near clip, 10 times the far clip.
float GetSkyboxNearPlane(float cameraNear);
float GetSkyboxScale(float cameraFar);
// Where the sky shader's sun light comes from: the sun's rotation applied to (0, 0, -1).
Vector3f GetSkyboxSunDirection(const Quaternionf& sunRotation);
