#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Kernel/KitWidget.h"

#include <algorithm>

// A widget's rectangle as an anchor target (its edge midpoints) and as an anchored rect: the edges
// its anchors give it become its position and size.

using KestrumEngine::Mathf;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
float LerpUnclamped(float from, float to, float t)
{
    return from + (to - from) * t;
}

// Where the link puts its edge along one axis, given the edges the target offers.
float AnchoredEdge(KitAnchorLink* link, corvane::Array<Vector3>* sides, bool horizontal)
{
    return horizontal ? Mathf::Lerp((*sides)[0].x, (*sides)[2].x, link->fraction)
                      : Mathf::Lerp((*sides)[3].y, (*sides)[1].y, link->fraction);
}
}

corvane::Array<Vector3>* KitWidget::EdgeMidpoints(Transform* relativeTo)
{
    const Vector2 po = PivotFraction();
    const float x0 = -po.x * static_cast<float>(width), y0 = -po.y * static_cast<float>(height);
    const float x1 = x0 + static_cast<float>(width), y1 = y0 + static_cast<float>(height);
    const float xm = (x0 + x1) * 0.5f, ym = (y0 + y1) * 0.5f;
    const Vector3 local[4] = {{x0, ym, 0.0f}, {xm, y1, 0.0f}, {x1, ym, 0.0f}, {xm, y0, 0.0f}};
    Transform* transform = get_transformCache();
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 world = transform->TransformPoint(local[i]);
        (*cornerScratch)[i] = KitAlive(relativeTo) ? relativeTo->InverseTransformPoint(world) : world;
    }
    return cornerScratch;
}

KestrumEngine::Bounds KitWidget::BoundsIn(Transform* relativeTo)
{
    corvane::Array<Vector3>* corners = KitAlive(relativeTo) ? WorldCornerPoints() : LocalCornerPoints();
    auto place = [&](int32_t i) {
        return KitAlive(relativeTo) ? relativeTo->get_worldToLocalMatrix().MultiplyPoint3x4((*corners)[i])
                                    : (*corners)[i];
    };
    KestrumEngine::Bounds bounds(place(0), Vector3(0.0f, 0.0f, 0.0f));
    for (int32_t i = 1; i < 4; ++i)
        bounds.Encapsulate(place(i));
    return bounds;
}

void KitWidget::OnAnchorsChanged()
{
    Transform* transform = get_transformCache();
    Transform* parent = transform->get_parent();
    const Vector3 pos = transform->get_localPosition();
    const Vector2 po = PivotFraction();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // An edge without a target stays where the current rectangle has it.
    float left = pos.x - po.x * w, right = left + w;
    float bottom = pos.y - po.y * h, top = bottom + h;
    const bool oneTarget = leftLink->HasLiveTarget() && leftLink->targetTransform == rightLink->targetTransform &&
                           leftLink->targetTransform == bottomLink->targetTransform &&
                           leftLink->targetTransform == topLink->targetTransform;
    if (oneTarget)
    {
        if (corvane::Array<Vector3>* sides = leftLink->SidesRelativeTo(parent))
        {
            left = LerpUnclamped((*sides)[0].x, (*sides)[2].x, leftLink->fraction) + leftLink->pixelOffset;
            right = LerpUnclamped((*sides)[0].x, (*sides)[2].x, rightLink->fraction) + rightLink->pixelOffset;
            bottom = LerpUnclamped((*sides)[3].y, (*sides)[1].y, bottomLink->fraction) + bottomLink->pixelOffset;
            top = LerpUnclamped((*sides)[3].y, (*sides)[1].y, topLink->fraction) + topLink->pixelOffset;
            inFront = true;
        }
        else
        {
            const Vector3 point = LocalPointOf(leftLink, parent);
            left = point.x + leftLink->pixelOffset;
            right = point.x + rightLink->pixelOffset;
            bottom = point.y + bottomLink->pixelOffset;
            top = point.y + topLink->pixelOffset;
            inFront = !hideWhenOffScreen || point.z >= 0.0f;
        }
    }
    else
    {
        inFront = true;
        auto edge = [&](KitAnchorLink* link, bool horizontal, float& value) {
            if (!link->HasLiveTarget())
                return;
            if (corvane::Array<Vector3>* sides = link->SidesRelativeTo(parent))
                value = AnchoredEdge(link, sides, horizontal);
            else
            {
                const Vector3 point = LocalPointOf(link, parent);
                value = horizontal ? point.x : point.y;
            }
            value += static_cast<float>(link->pixelOffset);
        };
        edge(leftLink, true, left);
        edge(rightLink, true, right);
        edge(bottomLink, false, bottom);
        edge(topLink, false, top);
    }

    const Vector3 placed(LerpUnclamped(left, right, po.x), LerpUnclamped(bottom, top, po.y), pos.z);
    int32_t newWidth = Mathf::FloorToInt(right - left + 0.5f);
    int32_t newHeight = Mathf::FloorToInt(top - bottom + 0.5f);
    if (aspectLock != 0 && aspect != 0.0f)
    {
        if (aspectLock == 2)
            newWidth = Mathf::RoundToInt(static_cast<float>(newHeight) * aspect);
        else
            newHeight = Mathf::RoundToInt(static_cast<float>(newWidth) / aspect);
    }
    newWidth = std::max(newWidth, get_minimumWidth());
    newHeight = std::max(newHeight, get_minimumHeight());
    const Vector3 moved = pos - placed;
    if (moved.x * moved.x + moved.y * moved.y + moved.z * moved.z > 0.001f)
    {
        transform->set_localPosition(placed);
        if (inFront)
            isChanged = true;
    }
    if (newWidth != width || newHeight != height)
    {
        width = newWidth;
        height = newHeight;
        sizeMoved = true;
        if (inFront)
            isChanged = true;
        if (fitCollider)
            FitColliderNow();
    }
}
