#pragma once

#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

class Transform;
namespace UI
{
class Canvas;
class RectTransform;
}

// Rect-transform geometry for the UI library's graphics and raycasters.
namespace RectTransformUtility
{
// Whether the screen point (pixels) lies on the rect: through the camera's ray when a live
// camera is given, else compared with the rect's world corners directly (left and bottom edges
// inside, right and top edges outside).
bool RectangleContainsScreenPoint(UI::RectTransform* rect, const Vector2f& point, int32_t cameraInstanceID);
// The offset that snapping the transform's ancestors below stop to whole pixels adds, at scale s.
Vector3f AccumulatePixelOffset(const Transform& transform, const Transform* stop, float scale);
// The point in the transform's space moved so that it lands on a whole canvas pixel; unchanged in
// world space, without a canvas or transform, at scale 0 or without the canvas's RectTransform.
Vector2f PixelAdjustPoint(const Vector2f& point, Transform* transform, UI::Canvas* canvas);
// The rect's edges snapped the same way; (0, 0, 0, 0) without a rect.
Rectf PixelAdjustRect(UI::RectTransform* rect, UI::Canvas* canvas);
}
