/*
 * Moves and resizes widgets in whole pixels while keeping their anchors in step. DragResizeWidget
 * turns a drag into movements of the four edges and hands them to GrowWidgetEdges, which works out
 * the new size and the position that goes with it. Size limits are applied per axis by
 * LimitedSize, which also reports how far the position must be corrected. Position and size are
 * written first and the anchor links after them, because the links are derived from the final
 * values.
 */
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Kernel/KitWidget.h"

using KestrumEngine::Mathf;
using KestrumEngine::Quaternion;
using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;

namespace
{
// The size on one axis after a move of its edges, kept inside the limits; the position shift
// that keeps the pinned edge in place is added to the constraint.
int32_t LimitedSize(int32_t size, int32_t lowEdge, int32_t highEdge, int32_t minimum, int32_t maximum, float pivot,
                    float& constraint)
{
    // Both edges are measured along the positive axis, so raising the low edge shrinks the size.
    // Width 100 with the low edge at 60 and the high edge at 0 asks for 40.
    int32_t wanted = size + highEdge - lowEdge;
    const int32_t limit = wanted < minimum ? minimum : (wanted > maximum ? maximum : wanted);
    if (wanted != limit)
    {
        // The caller shifts the position for the full edge movement, so the part the limit refused
        // has to be taken back. With 40 asked, a minimum of 50 and a pivot of 0.5, missing is 10:
        // a moved low edge gives -5, which turns the caller's shift of 30 into 25 and leaves the
        // high edge where it was.
        const float missing = static_cast<float>(limit - wanted);
        // If both edges moved, this branch is taken and the low edge absorbs the correction.
        if (lowEdge != 0)
            constraint -= Mathf::Lerp(missing, 0.0f, pivot);
        else
            constraint += Mathf::Lerp(0.0f, missing, pivot);
        wanted = limit;
    }
    return wanted;
}
}

void KitMath::ShiftWidget(KitWidget* widget, float x, float y)
{
    ShiftRect(widget, x, y);
}

// Moves the rect by whole pixels and shifts its live anchor offsets by the same amount, so that
// applying the anchors keeps the move instead of undoing it.
void KitMath::ShiftRect(KitRect* rect, float x, float y)
{
    const int32_t ix = RoundHalfUp(x);
    const int32_t iy = RoundHalfUp(y);
    Transform* transform = rect->get_transformCache();
    transform->set_localPosition(transform->get_localPosition() +
                                 Vector3(static_cast<float>(ix), static_cast<float>(iy), 0.0f));
    bool changed = false;
    for (KitAnchorLink* link : {rect->leftLink, rect->rightLink})
    {
        if (link->HasLiveTarget())
        {
            link->pixelOffset += ix;
            changed = true;
        }
    }
    for (KitAnchorLink* link : {rect->bottomLink, rect->topLink})
    {
        if (link->HasLiveTarget())
        {
            link->pixelOffset += iy;
            changed = true;
        }
    }
    // Runs once, after all four links are updated, so the anchors are not applied with only some
    // offsets moved.
    if (changed)
        rect->ApplyAnchors();
}

// The four amounts are edge movements along the widget's own axes: left -4 with right 4 widens it
// by 8, while left 4 alone narrows it by 4.
void KitMath::GrowWidgetEdges(KitWidget* widget, float left, float bottom, float right, float top, int32_t minWidth,
                              int32_t minHeight, int32_t maxWidth, int32_t maxHeight)
{
    const Vector2 pivot = widget->PivotFraction();
    Transform* transform = widget->get_transformCache();
    const Quaternion rotation = transform->get_localRotation();

    int32_t iL = RoundHalfUp(left);
    int32_t iB = RoundHalfUp(bottom);
    int32_t iR = RoundHalfUp(right);
    int32_t iT = RoundHalfUp(top);
    // A centred axis grows on both sides alike: odd steps would move its centre by half a pixel.
    if (pivot.x == 0.5f && (iL == 0 || iR == 0))
    {
        // Clearing the lowest bit rounds down to an even number: 5 becomes 4 and -5 becomes -6.
        // Half of it, which is what the centre moves by, is then whole.
        iL &= ~1;
        iR &= ~1;
    }
    if (pivot.y == 0.5f && (iB == 0 || iT == 0))
    {
        iB &= ~1;
        iT &= ~1;
    }
    auto turned = [&rotation](int32_t x, int32_t y) {
        return rotation * Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
    };
    const Vector3 L = turned(iL, 0), R = turned(iR, 0), T = turned(0, iT), B = turned(0, iB);
    // The offset is how far the pivot point travels when the edges move. A corner pivot follows
    // its two edges, and a centred axis takes the mean of both: with a centre pivot, moving only
    // the right edge by 10 moves the position by 5. A pivot at other fractions gets no offset.
    Vector3 offset(0.0f, 0.0f, 0.0f);
    if (pivot.x == 0.0f && pivot.y == 1.0f)
        offset = turned(iL, iT);
    else if (pivot.x == 1.0f && pivot.y == 0.0f)
        offset = turned(iR, iB);
    else if (pivot.x == 0.0f && pivot.y == 0.0f)
        offset = turned(iL, iB);
    else if (pivot.x == 1.0f && pivot.y == 1.0f)
        offset = turned(iR, iT);
    else if (pivot.x == 0.0f && pivot.y == 0.5f)
        offset = L + (T + B) * 0.5f;
    else if (pivot.x == 1.0f && pivot.y == 0.5f)
        offset = R + (T + B) * 0.5f;
    else if (pivot.x == 0.5f && pivot.y == 1.0f)
        offset = T + (L + R) * 0.5f;
    else if (pivot.x == 0.5f && pivot.y == 0.0f)
        offset = B + (L + R) * 0.5f;
    else if (pivot.x == 0.5f && pivot.y == 0.5f)
        offset = (L + R + T + B) * 0.5f;

    // The caller can raise the widget's own minimum but not go below it.
    minWidth = Mathf::Max(minWidth, widget->get_minimumWidth());
    minHeight = Mathf::Max(minHeight, widget->get_minimumHeight());
    Vector3 constraint(0.0f, 0.0f, 0.0f);
    int32_t w = LimitedSize(widget->width, iL, iR, minWidth, maxWidth, pivot.x, constraint.x);
    int32_t h = LimitedSize(widget->height, iB, iT, minHeight, maxHeight, pivot.y, constraint.y);
    // An even size on a centred axis keeps both edges on whole pixels around the centre: 101
    // becomes 100.
    if (pivot.x == 0.5f)
        w &= ~1;
    if (pivot.y == 0.5f)
        h &= ~1;

    // The offset is already rotated; the constraint is still in the widget's axes and has to be
    // turned before it is added.
    const Vector3 position = transform->get_localPosition() + offset + rotation * constraint;
    transform->set_localPosition(position);
    widget->SetSize(w, h);

    if (!widget->get_hasAnchorTargets())
        return;
    Transform* parent = transform->get_parent();
    // The low edges follow from the pivot: position 10, pivot 0.5 and width 40 put the left edge
    // at -10 and the right one at 30. Links without a live target are left alone.
    const float x0 = position.x - pivot.x * static_cast<float>(w);
    const float y0 = position.y - pivot.y * static_cast<float>(h);
    if (widget->leftLink->HasLiveTarget())
        widget->leftLink->SnapHorizontal(parent, x0);
    if (widget->rightLink->HasLiveTarget())
        widget->rightLink->SnapHorizontal(parent, x0 + static_cast<float>(w));
    if (widget->bottomLink->HasLiveTarget())
        widget->bottomLink->SnapVertical(parent, y0);
    if (widget->topLink->HasLiveTarget())
        widget->topLink->SnapVertical(parent, y0 + static_cast<float>(h));
}

void KitMath::DragResizeWidget(KitWidget* widget, int32_t pivot, float x, float y, int32_t minWidth, int32_t minHeight,
                               int32_t maxWidth, int32_t maxHeight)
{
    // For pivot 4, x and y are the wanted size, not a drag distance as in the other cases.
    if (pivot == 4)
    {
        const int32_t dx = RoundHalfEven(x - static_cast<float>(widget->width));
        const int32_t dy = RoundHalfEven(y - static_cast<float>(widget->height));
        // A difference of 0 or 1 halves to nothing per side. A difference of -1 shifts to -1, so
        // it is not skipped.
        const bool small = (dx == 0 || dx == 1) && (dy == 0 || dy == 1);
        if (small)
            return;
        // The given maxima do not apply to a centred resize.
        GrowWidgetEdges(widget, static_cast<float>(-(dx >> 1)), static_cast<float>(-(dy >> 1)),
                        static_cast<float>(dx >> 1), static_cast<float>(dy >> 1), minWidth, minHeight, kLargestSize,
                        kLargestSize);
        return;
    }
    // Edges move along the widget's axes, so the drag is turned back by the widget's rotation: on
    // a widget turned by 90 degrees, a drag of (0, 10) becomes (10, 0).
    const Vector3 delta = Quaternion::Inverse(widget->get_transformCache()->get_localRotation()) * Vector3(x, y, 0.0f);
    const float dx = delta.x;
    const float dy = delta.y;
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    // The number picks the edges that follow the drag, row by row from the top left: 0 to 2 move
    // the top edge, 6 to 8 the bottom, and 3 and 5 only one side. Other values move none, yet the
    // size still passes through the limits.
    switch (pivot)
    {
    case 0: left = dx, top = dy; break;
    case 1: top = dy; break;
    case 2: right = dx, top = dy; break;
    case 3: left = dx; break;
    case 5: right = dx; break;
    case 6: left = dx, bottom = dy; break;
    case 7: bottom = dy; break;
    case 8: right = dx, bottom = dy; break;
    default: break;
    }
    GrowWidgetEdges(widget, left, bottom, right, top, minWidth, minHeight, maxWidth, maxHeight);
}
