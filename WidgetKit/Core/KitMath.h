#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

#include <cstdint>

namespace KestrumEngine
{
class Camera;
class Transform;
}
class KitRect;
class KitWidget;

// Static numeric, rectangle, pivot, distance and spring operations shared by the widget kit's
// components. Every whole-pixel value of the kit goes through RoundHalfEven (values) or
// RoundHalfUp (widgets moved or resized by whole pixels), so the two rules live in one place.
class KitMath : public corvane::Object
{
    CORVANE_CLASS(KitMath, corvane::Object)

    // The engine's rounding: nearest integer, halves to even (2.5 -> 2, -0.5 -> 0).
    static int32_t RoundHalfEven(float value);
    // floor(value + 0.5): halves go up (2.5 -> 3, -0.5 -> 0).
    static int32_t RoundHalfUp(float value);

    static float MixUnclamped(float from, float to, float factor);
    static int32_t ClampToCount(int32_t value, int32_t count);
    static int32_t WrapToCount(int32_t value, int32_t count);
    static float NormalizeAngle(float degrees);
    static float FractionalPart(float value);
    static float TurnToward(float from, float to, float maxStep);

    static KestrumEngine::Rect PixelRectToUv(KestrumEngine::Rect rect, int32_t width, int32_t height);
    // Pieces outside the kit call it by this name.
    static KestrumEngine::Rect ConvertToTexCoords(KestrumEngine::Rect rect, int32_t width, int32_t height)
    {
        return PixelRectToUv(rect, width, height);
    }
    static KestrumEngine::Rect UvRectToPixels(KestrumEngine::Rect rect, int32_t width, int32_t height, bool round);
    static KestrumEngine::Rect SnapRect(KestrumEngine::Rect rect);
    static KestrumEngine::Rect SnapUvRect(KestrumEngine::Rect rect, int32_t width, int32_t height);
    static KestrumEngine::Vector2 ClampRectOffset(KestrumEngine::Vector2 minRect, KestrumEngine::Vector2 maxRect,
                                                  KestrumEngine::Vector2 minArea, KestrumEngine::Vector2 maxArea);
    // Pivots 0-8 in rows from the top; others give (0, 0).
    static KestrumEngine::Vector2 PivotToFraction(int32_t pivot);
    static int32_t FractionToPivot(KestrumEngine::Vector2 fraction);

    static float DistanceToSegment(KestrumEngine::Vector2 point, KestrumEngine::Vector2 a, KestrumEngine::Vector2 b);
    // Corners 0-3 of a quadrilateral in screen space: 0 inside, else the distance to its nearest edge.
    static float DistanceToQuad(const KestrumEngine::Vector2 (&corners)[4], KestrumEngine::Vector2 point);

    // Frame-rate independent springs: one step per millisecond of the time step (at most 1000).
    static float SpringFactor(float strength, float deltaTime);
    static float SpringApproach(float from, float to, float strength, float deltaTime);
    static KestrumEngine::Vector2 SpringApproach(KestrumEngine::Vector2 from, KestrumEngine::Vector2 to, float strength,
                                                 float deltaTime);
    static KestrumEngine::Vector3 SpringApproach(KestrumEngine::Vector3 from, KestrumEngine::Vector3 to, float strength,
                                                 float deltaTime);
    static KestrumEngine::Quaternion SpringApproach(KestrumEngine::Quaternion from, KestrumEngine::Quaternion to,
                                                    float strength, float deltaTime);
    // Pieces outside the kit call the float spring by this name.
    static float SpringLerp(float from, float to, float strength, float deltaTime)
    {
        return SpringApproach(from, to, strength, deltaTime);
    }
    // Decays the velocity over the time step and returns the distance it covered meanwhile.
    static KestrumEngine::Vector3 SpringDecay(KestrumEngine::Vector3& velocity, float strength, float deltaTime);
    static KestrumEngine::Vector2 SpringDecay(KestrumEngine::Vector2& velocity, float strength, float deltaTime);
    // The number of spring steps a time step makes.
    static int32_t SpringSteps(float deltaTime);

    // The bounds of the enabled widgets under content, in the space of relativeTo; inactive objects
    // only when asked, the content's own widget alone without its children when asked. A clipping
    // panel below the content counts as its clip area, a disabled one as nothing. No widget gives
    // an empty box at the origin.
    static KestrumEngine::Bounds LocalWidgetBounds(KestrumEngine::Transform* relativeTo,
                                                   KestrumEngine::Transform* content, bool includeInactive,
                                                   bool includeChildren = true);
    // The world bounds of the enabled widgets on the transform and below it; an empty box at the
    // transform's position without widgets.
    static KestrumEngine::Bounds WorldWidgetBounds(KestrumEngine::Transform* transform);
    static KestrumEngine::Bounds LocalWidgetBounds(KestrumEngine::Transform* transform, bool includeInactive = false)
    {
        return LocalWidgetBounds(transform, transform, includeInactive);
    }

    // Moves a rect by whole pixels (floor(v + 0.5)), its live anchors with it.
    static void ShiftRect(KitRect* rect, float x, float y);
    static void ShiftWidget(KitWidget* widget, float x, float y);
    // Moves the widget's edges by whole pixels, keeping its size within the limits and its
    // anchors on the new edges.
    static void GrowWidgetEdges(KitWidget* widget, float left, float bottom, float right, float top, int32_t minWidth,
                                int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
    static void GrowWidgetEdges(KitWidget* widget, float left, float bottom, float right, float top)
    {
        GrowWidgetEdges(widget, left, bottom, right, top, 2, 2, kLargestSize, kLargestSize);
    }
    // Pivot 4: x and y are the wanted size; other pivots: a drag of the pivot's edges.
    static void DragResizeWidget(KitWidget* widget, int32_t pivot, float x, float y, int32_t minWidth,
                                 int32_t minHeight, int32_t maxWidth, int32_t maxHeight);
    static void DragResizeWidget(KitWidget* widget, int32_t pivot, float x, float y)
    {
        DragResizeWidget(widget, pivot, x, y, 2, 2, kLargestSize, kLargestSize);
    }
    static constexpr int32_t kLargestSize = 100000;

    // Screen positions in a transform's local space, through the camera that draws its layer;
    // without one, a warning and the position unchanged.
    static KestrumEngine::Vector2 ScreenToLocal(KestrumEngine::Vector2 screenPos, KestrumEngine::Transform* relativeTo);
    static KestrumEngine::Vector2 ScreenToParentLocal(KestrumEngine::Vector2 screenPos,
                                                      KestrumEngine::Transform* relativeTo);
    // A world position seen by the world camera, at the same place on the UI camera's view, in
    // the parent space of relativeTo.
    static KestrumEngine::Vector3 WorldToUiLocal(KestrumEngine::Vector3 worldPos, KestrumEngine::Camera* worldCamera,
                                                 KestrumEngine::Camera* uiCamera, KestrumEngine::Transform* relativeTo);
    static void PlaceOverWorld(KestrumEngine::Transform* transform, KestrumEngine::Vector3 worldPos,
                               KestrumEngine::Camera* worldCamera, KestrumEngine::Camera* uiCamera);
    static void PlaceOverWorld(KestrumEngine::Transform* transform, KestrumEngine::Vector3 worldPos,
                               KestrumEngine::Camera* worldCamera);
    static void PlaceOverWorld(KestrumEngine::Transform* transform, KestrumEngine::Transform* target);

    // Hexadecimal digits and packed colours (0xRRGGBBAA, each byte the channel times 255 rounded
    // halves to even and not clamped, so out-of-range channels spill into their neighbours).
    static int32_t HexDigitValue(int32_t ch);
    static char16_t HexDigitChar(int32_t value);
    static corvane::String* ToHex2(int32_t value);
    static corvane::String* ToHex6(int32_t value);
    static corvane::String* ToHex8(int32_t value);
    static int32_t ColorToRgba(KestrumEngine::Color color);
    static KestrumEngine::Color RgbaToColor(int32_t value);
    static corvane::String* ToBinaryText(int32_t value, int32_t bits);

    // A pixel height designed for 96 dpi, scaled to the screen's dpi and made even.
    static int32_t ScaleForDpi(int32_t height);
    // The same for a known dpi and platform (the engine's platform number).
    static int32_t ScaleForDpi(int32_t height, float dpi, int32_t platform);
};
