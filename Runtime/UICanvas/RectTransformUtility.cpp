/*
 * Hit-tests rects against screen points and snaps points and rects to whole canvas pixels. Both
 * snapping calls first fill a SnapSpace, which holds the matrices to and from the canvas, the
 * scale and the ancestors' offset, then send each point through SnapThrough. When no SnapSpace can
 * be made, the input geometry comes back unsnapped. Nothing is kept between calls.
 */
#include "Runtime/UICanvas/RectTransformUtility.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/Rendering/Geometry/Intersections.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasCameraServices.h"

#include <cmath>

namespace
{
constexpr float kProjectiveEpsilon = 0.0000001f;

// Column 3 holds the translation. The bottom row is ignored, so a projective matrix needs the
// division done in MapProjective.
Vector3f MapAffine(const Matrix4x4f& m, const Vector3f& p)
{
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}

// Projective: divided by w, or the origin when w is about 0.
Vector3f MapProjective(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // Written as a negated comparison so that a NaN w also takes the origin branch.
    if (!(std::fabs(w) > kProjectiveEpsilon))
        return Vector3f(0, 0, 0);
    return MapAffine(m, p) / w;
}

// What pixel snapping needs of a canvas: its RectTransform and the root's scale factor.
struct SnapSpace
{
    UI::RectTransform* canvasRect = nullptr;
    float scale = 0.0f;
    Matrix4x4f toCanvas;
    Matrix4x4f fromCanvas;
    Vector3f offset;
};

// On false the space may be only partly filled and must not be used.
bool MakeSnapSpace(Transform* transform, UI::Canvas* canvas, SnapSpace& space)
{
    if (transform == nullptr || canvas == nullptr || canvas->GetRenderMode() == UI::kWorldSpace)
        return false;
    space.scale = canvas->GetScaleFactor();
    Kestrum::GameObject* gameObject = canvas->GetGameObjectPtr();
    space.canvasRect = gameObject != nullptr ? gameObject->QueryComponent<UI::RectTransform>() : nullptr;
    // Both SnapThrough and AccumulatePixelOffset divide by the scale, so zero has to stop here.
    if (space.scale == 0.0f || space.canvasRect == nullptr)
        return false;
    MultiplyMatrices4x4(space.canvasRect->GetWorldToLocalMatrix(), transform->GetLocalToWorldMatrix(), space.toCanvas);
    Matrix4x4f::Invert_Full(space.toCanvas, space.fromCanvas);
    space.offset = RectTransformUtility::AccumulatePixelOffset(*transform, space.canvasRect, space.scale);
    return true;
}

// Rounds in scaled canvas units counted from the canvas rect's corner, then maps back; z passes
// through unrounded. With scale 2, origin.x -50 and q.x 10.3, floor(20.6 + 50 + 0.5) is 71, and
// (-50 + 71) / 2 gives 10.5.
Vector3f SnapThrough(SnapSpace& space, const Vector3f& local)
{
    const Vector3f q = MapProjective(space.toCanvas, local + space.offset);
    const Rectf origin = space.canvasRect->GetRect();
    const float s = space.scale;
    const float x = (origin.x + std::floor(s * q.x - origin.x + 0.5f)) / s;
    const float y = (origin.y + std::floor(s * q.y - origin.y + 0.5f)) / s;
    return MapProjective(space.fromCanvas, Vector3f(x, y, q.z));
}
}

namespace RectTransformUtility
{
bool RectangleContainsScreenPoint(UI::RectTransform* rect, const Vector2f& point, int32_t cameraInstanceID)
{
    if (rect == nullptr)
        return false;
    const Rectf r = rect->GetRect();
    const Matrix4x4f toWorld = rect->GetLocalToWorldMatrix();
    // The corners follow the outline in order. The two triangles sharing the diagonal 0-2 and the
    // edge loop below both rely on that.
    const Vector3f corners[4] = {MapAffine(toWorld, Vector3f(r.x, r.y, 0)),
                                 MapAffine(toWorld, Vector3f(r.x, r.y + r.height, 0)),
                                 MapAffine(toWorld, Vector3f(r.x + r.width, r.y + r.height, 0)),
                                 MapAffine(toWorld, Vector3f(r.x + r.width, r.y, 0))};
    Vector3f origin, direction;
    if (CanvasCameraScreenPointToRay(cameraInstanceID, point, origin, direction))
        return RayTriangleIntersect(origin, direction, corners[0], corners[1], corners[2]) ||
               RayTriangleIntersect(origin, direction, corners[0], corners[2], corners[3]);
    bool inside = false;
    // Even-odd test: each edge crossed to the right of the point flips the result. For a square
    // from 0 to 10, (0, 5) crosses only the right edge and is inside, while (10, 5) crosses none
    // and is outside.
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const Vector3f& ci = corners[i];
        const Vector3f& cj = corners[j];
        // The first condition rejects horizontal edges, so the division never sees equal y values.
        if ((point.y < ci.y) != (point.y < cj.y) && point.x < ci.x + (point.y - ci.y) * (cj.x - ci.x) / (cj.y - ci.y))
            inside = !inside;
    }
    return inside;
}

// The transform's own position is not counted, and scale must not be zero. With scale 2, a parent
// at local x 1.3 sits at 2.6 pixels and rounds to 3, adding 0.4 pixels, returned as 0.2. Adding
// 0.4999 instead of 0.5 sends an exact half such as 2.5 down to 2.
Vector3f AccumulatePixelOffset(const Transform& transform, const Transform* stop, float scale)
{
    float x = 0.0f;
    float y = 0.0f;
    for (const Transform* p = transform.GetParent(); p != nullptr && p != stop; p = p->GetParent())
    {
        const float dx = p->GetLocalPosition().x * scale;
        const float dy = p->GetLocalPosition().y * scale;
        x += std::floor(dx + 0.4999f) - dx;
        y += std::floor(dy + 0.4999f) - dy;
    }
    return Vector3f(x / scale, y / scale, 0.0f);
}

Vector2f PixelAdjustPoint(const Vector2f& point, Transform* transform, UI::Canvas* canvas)
{
    SnapSpace space;
    if (!MakeSnapSpace(transform, canvas, space))
        return point;
    const Vector3f snapped = SnapThrough(space, Vector3f(point.x, point.y, 0.0f));
    return Vector2f(snapped.x, snapped.y);
}

Rectf PixelAdjustRect(UI::RectTransform* rect, UI::Canvas* canvas)
{
    if (rect == nullptr)
        return Rectf(0, 0, 0, 0);
    const Rectf r = rect->GetRect();
    SnapSpace space;
    if (!MakeSnapSpace(rect, canvas, space))
        return r;
    // Each edge is snapped through its midpoint, and only the coordinate that places that edge is
    // used. The size can therefore change: at scale 1 with nothing else moved, edges at 0.4 and
    // 10.6 become 0 and 11.
    const Vector3f left = SnapThrough(space, Vector3f(r.x, r.y + r.height / 2, 0));
    const Vector3f bottom = SnapThrough(space, Vector3f(r.x + r.width / 2, r.y, 0));
    const Vector3f right = SnapThrough(space, Vector3f(r.x + r.width, r.y + r.height / 2, 0));
    const Vector3f top = SnapThrough(space, Vector3f(r.x + r.width / 2, r.y + r.height, 0));
    return Rectf(left.x, bottom.y, right.x - left.x, top.y - bottom.y);
}
}
