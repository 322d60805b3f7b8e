#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

// Laid out as the script API's Ray: origin, then direction.
struct CameraRay
{
    Vector3f origin;
    Vector3f direction;
};
static_assert(sizeof(CameraRay) == 24);

// The rectangle cut to the bounds; a rectangle outside them gets a zero size.
Rectf ClipRect(const Rectf& rect, const Rectf& bounds);
// Edges rounded to the nearest pixel; right and top edges below zero become 0.
RectInt RoundRectToPixels(const Rectf& rect);

// The projection of pixel coordinates inside the rectangle (x right, y up), depth -1 to 100.
void GetPixelOrthoMatrix(const Rectf& rect, Matrix4x4f& out);
// On devices that use the half-texel offset, moves a pixel projection by half a texel so that
// texel centres land on pixel centres: left by half a pixel, and vertically by half a pixel in the
// direction of the target's row order (a back buffer's rows run the other way; flip turns it
// round). Elsewhere it leaves the matrix alone.
void ApplyHalfTexelOffset(bool flip, Matrix4x4f& matrix, bool targetIsBackBuffer);

// World point to screen point with the distance in front of the camera as z. Fails, giving
// (0, 0, 0), when the point lies on the camera plane (clip w near 0).
bool ProjectPoint(const Vector3f& point, const Matrix4x4f& cameraToWorld, const Matrix4x4f& worldToClip,
                  const RectInt& viewport, Vector3f& out);
// Screen point with a distance z to a world point. Fails, giving (0, 0, 0), when the point cannot
// be taken back through the matrix.
bool UnprojectPoint(const Vector3f& screen, const Matrix4x4f& cameraToWorld, const Matrix4x4f& clipToWorld,
                    const RectInt& viewport, Vector3f& out);
