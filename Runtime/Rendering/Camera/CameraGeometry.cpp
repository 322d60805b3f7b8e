/*
 * Holds the rectangle and matrix arithmetic that cameras use to place viewports and to map points
 * between world and screen. ProjectPoint and UnprojectPoint mirror each other: both measure screen
 * z as distance along the camera's forward axis, not as clip depth. Matrices are column-major,
 * with the translation in elements 12 to 14.
 */
#include "Runtime/Rendering/Camera/CameraGeometry.h"

#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kClipWEpsilon = 0.0000001f;
constexpr float kDepthEpsilon = 0.000001f;
constexpr float kUnprojectClipDepth = 0.95f;

int32_t FloorToInt(float value)
{
    // Truncation after the bias, so that -0.6 + 0.5 = -0.1 floors to -1.
    if (value < 0.0f)
        value += -0.99999994f;
    return static_cast<int32_t>(value);
}

int32_t TruncateToUnsigned(float value)
{
    // Written as a negation so that NaN also gives 0; converting NaN to an unsigned integer is
    // undefined.
    if (!(value > 0.0f))
        return 0;
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// For cameraToWorld, column 3 is the camera position and column 2 its backward axis, which is why
// callers negate the latter.
Vector3f Column(const Matrix4x4f& m, int column)
{
    return Vector3f(m.Get(0, column), m.Get(1, column), m.Get(2, column));
}

// A last row of 0, 0, 0, 1 leaves w at 1 for every point, so there is no perspective divide. The
// inverse of such a matrix has the same row, so the test works on clipToWorld too.
bool IsOrthographicMatrix(const Matrix4x4f& m)
{
    return m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f && m[15] == 1.0f;
}
}

Rectf ClipRect(const Rectf& rect, const Rectf& bounds)
{
    const float x = std::max(rect.x, bounds.x);
    const float y = std::max(rect.y, bounds.y);
    const float right = std::min(rect.x + rect.width, bounds.x + bounds.width);
    const float top = std::min(rect.y + rect.height, bounds.y + bounds.height);
    return Rectf(x, y, std::max(0.0f, right - x), std::max(0.0f, top - y));
}

RectInt RoundRectToPixels(const Rectf& rect)
{
    const int32_t left = FloorToInt(rect.x + 0.5f);
    const int32_t bottom = FloorToInt(rect.y + 0.5f);
    const int32_t right = TruncateToUnsigned(rect.x + rect.width + 0.5f);
    const int32_t top = TruncateToUnsigned(rect.y + rect.height + 0.5f);
    // The size comes from the rounded edges, so adjoining rectangles stay seamless: 0 to 100.5
    // gives 0 to 101, and 100.5 to 201 gives 101 to 201.
    return RectInt{left, bottom, right - left, top - bottom};
}

void GetPixelOrthoMatrix(const Rectf& rect, Matrix4x4f& out)
{
    out.SetOrtho(rect.x, rect.x + rect.width, rect.y, rect.y + rect.height, -1.0f, 100.0f);
}

void ApplyHalfTexelOffset(bool flip, Matrix4x4f& matrix, bool targetIsBackBuffer)
{
    if (!GetGraphicsCaps().usesHalfTexelOffset)
        return;
    float vertical = targetIsBackBuffer ? -0.5f : 0.5f;
    if (flip)
        vertical = -vertical;
    // Element 0 is clip units per pixel: for a target 800 wide it is 0.0025, so the shift is
    // 0.00125, half a pixel.
    matrix[12] -= 0.5f * matrix[0];
    matrix[13] -= vertical * matrix[5];
}

bool ProjectPoint(const Vector3f& p, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                  const RectInt& viewport, Vector3f& out)
{
    const Matrix4x4f& m = worldToClip;
    const float clipX = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float clipY = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float clipW = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // The negated test makes a NaN w fail as well.
    if (!(std::fabs(clipW) > kClipWEpsilon))
    {
        out = Vector3f(0, 0, 0);
        return false;
    }
    out.x = static_cast<float>(viewport.x) + (clipX / clipW + 1.0f) * static_cast<float>(viewport.width) * 0.5f;
    out.y = static_cast<float>(viewport.y) + (clipY / clipW + 1.0f) * static_cast<float>(viewport.height) * 0.5f;
    // Taken from world positions, so it does not depend on the projection; points behind the
    // camera get a negative z.
    out.z = -Dot(p - Column(cameraToWorld, 3), Column(cameraToWorld, 2));
    return true;
}

bool UnprojectPoint(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                    const RectInt& viewport, Vector3f& out)
{
    out = Vector3f(0, 0, 0);
    if (viewport.width == 0 || viewport.height == 0)
        return false;
    const float nx = (screen.x - static_cast<float>(viewport.x)) * 2.0f / static_cast<float>(viewport.width) - 1.0f;
    const float ny = (screen.y - static_cast<float>(viewport.y)) * 2.0f / static_cast<float>(viewport.height) - 1.0f;
    // Any depth in front of the camera would do: it only picks a point on the pixel's ray, which
    // is moved to the wanted distance below.
    const float nz = kUnprojectClipDepth;
    const Matrix4x4f& m = clipToWorld;
    const float w = m[3] * nx + m[7] * ny + m[11] * nz + m[15];
    if (std::fabs(w) < kClipWEpsilon)
        return false;
    const Vector3f q((m[0] * nx + m[4] * ny + m[8] * nz + m[12]) / w, (m[1] * nx + m[5] * ny + m[9] * nz + m[13]) / w,
                     (m[2] * nx + m[6] * ny + m[10] * nz + m[14]) / w);
    const Vector3f position = Column(cameraToWorld, 3);
    const Vector3f forward = -Column(cameraToWorld, 2);
    const float distance = Dot(q - position, forward);
    if (std::fabs(distance) < kDepthEpsilon)
        return false;
    // Orthographic rays are parallel, so the point slides along forward; perspective rays meet at
    // the camera, so its offset is scaled. For a point at distance 4 and a wanted z of 10, that is
    // a slide of 6 or a factor of 2.5.
    if (IsOrthographicMatrix(clipToWorld))
        out = q + forward * (screen.z - distance);
    else
        out = position + (q - position) * (screen.z / distance);
    return true;
}
