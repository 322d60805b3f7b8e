#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

#include <cstdint>

namespace KestrumEngine
{
class Camera;
class Canvas;
class RectTransform;
class Transform;

// Hit tests, projections and pixel snapping between screen, world and rectangle space, and
// mirrored or transposed layouts. A missing or destroyed camera means screen space.
class RectTransformUtility : public corvane::Object
{
    CORVANE_CLASS(RectTransformUtility, corvane::Object)
    // False for a null rect.
    static bool RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* camera);
    static bool INTERNAL_CALL_RectangleContainsScreenPoint(RectTransform* rect, Vector2* screenPoint, Camera* camera);
    // Where the screen point's ray meets the rectangle's plane in front of the camera; false, with
    // the origin, when it does not.
    static bool ScreenToWorldInRect(RectTransform* rect, Vector2 screenPoint, Camera* camera, Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* camera,
                                                   Vector2& localPoint);
    // Without a camera: from z = -100 straight into the screen.
    static Ray ScreenPointToRay(Camera* camera, Vector2 screenPoint);
    // Without a camera: the point's x and y.
    static Vector2 WorldToScreenPoint(Camera* camera, Vector3 worldPoint);
    // Flips pivot, and unless keepPositioning the anchored position and anchors, along the axis;
    // recursive flips the rect transform children first.
    static void MirrorLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive);
    // Swaps x and y of pivot and size, and unless keepPositioning of position and anchors.
    static void SwapLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive);
    // Unchanged without a transform or canvas, on a world-space canvas or at scale 0.
    static Vector2 PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas);
    static void PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas, Vector2& output);
    static void INTERNAL_CALL_PixelAdjustPoint(Vector2* point, Transform* elementTransform, Canvas* canvas,
                                               Vector2* output);
    static Rect PixelAdjustRect(RectTransform* rect, Canvas* canvas);
    static void INTERNAL_CALL_PixelAdjustRect(RectTransform* rect, Canvas* canvas, Rect* output);
};
}
