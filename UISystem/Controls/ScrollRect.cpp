/*
 * Scrolls a content rectangle inside a view by drag, wheel, momentum and normalised position.
 * Drag, wheel and momentum work out an anchored position for MoveContentTo, while normalised
 * positions go through SetAxisPosition. Both rest on viewBox and contentBox, snapshots in the
 * view's local space that must be refreshed before they are relied on. In a rebuild the first
 * stage caches the bars' rectangles, the layout calls size the view and the bars, and the last
 * stage syncs the bars. LateUpdate then applies spring or momentum and reports changes to the bars
 * and the listeners.
 */
#include "UISystem/Controls/ScrollRect.h"

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Matrix4x4.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/UI/Canvas.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/Controls/Scrollbar.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Layout/LayoutRebuildPass.h"
#include "UISystem/Rebuild/CanvasRebuildRegistry.h"
#include "UISystem/UISystemAssembly.h"

#include <cfloat>
#include <cmath>
#include <limits>

using KestrumEngine::Bounds;
using KestrumEngine::Mathf;
using KestrumEngine::Rect;
using KestrumEngine::RectTransform;
using KestrumEngine::RectTransformUtility;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using ui_graphics::Exists;

namespace
{
// Returns a reference so that callers can write one axis of a position or speed in place; 0 is x,
// any other value is y.
float& AxisOf(Vector2& v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}

// Takes a copy, so this overload only reads; SetAxisPosition has to write its Vector3 component
// directly.
float AxisOf(Vector3 v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}

// The box is flat, with zero depth at z = 0, since only x and y take part in scrolling.
Bounds BoxOf(Rect rect)
{
    return Bounds(Vector3(rect.get_center().x, rect.get_center().y, 0.0f), Vector3(rect.width, rect.height, 0.0f));
}

bool IsZero(Vector2 v)
{
    // An exact test is enough for speeds, because LateUpdate snaps slow ones to exactly zero.
    return v.x == 0.0f && v.y == 0.0f;
}
}

ScrollPositionEvent* ScrollPositionEvent::New()
{
    auto* made = static_cast<ScrollPositionEvent*>(corvane::NewObject(corvane::ClassOf<ScrollPositionEvent>()));
    // Creating the object and constructing it are separate steps, so the event is handed out only
    // after Construct has run.
    made->Construct();
    return made;
}

ScrollRect::ScrollRect()
{
    positionChanged = ScrollPositionEvent::New();
    // Room for a rectangle's four corners, reused by every MeasureContent call so that measuring
    // each frame allocates no new array.
    cornerScratch = corvane::Array<Vector3>::New(4);
}

void ScrollRect::set_viewportRect(RectTransform* value)
{
    viewportRect = value;
    RequestRecache();
}

// Adds or removes this object as a listener of one bar; a missing or destroyed bar is skipped, so
// callers need no test of their own.
void ScrollRect::ListenTo(Scrollbar* bar, int32_t axis, bool listen)
{
    if (!Exists(bar))
        return;
    // Each call makes a new delegate, so removal cannot rest on the pointer: what the added and
    // the removed one share is the target and the method. The method is looked up by name with one
    // argument and dereferenced at once, so both names must stay registered in the class table
    // below.
    auto* listener = static_cast<KestrumEngine::ScriptEventCallback<float>*>(System::MulticastDelegate::New(
        corvane::ClassOf<KestrumEngine::ScriptEventCallback<float>>(), this,
        *corvane::ClassOf<ScrollRect>().FindMethod(axis == 0 ? "OnHorizontalBarMoved" : "OnVerticalBarMoved", 1)));
    if (listen)
        bar->get_valueChanged()->AddListener(listener);
    else
        bar->get_valueChanged()->RemoveListener(listener);
}

void ScrollRect::set_horizontalBar(Scrollbar* value)
{
    // The old bar is released while the field still points to it; otherwise it would go on driving
    // this object after being replaced.
    ListenTo(horizontalBar, 0, false);
    horizontalBar = value;
    ListenTo(horizontalBar, 0, true);
    RequestRecache();
}

void ScrollRect::set_verticalBar(Scrollbar* value)
{
    ListenTo(verticalBar, 1, false);
    verticalBar = value;
    ListenTo(verticalBar, 1, true);
    RequestRecache();
}

void ScrollRect::set_horizontalBarMode(BarVisibility value)
{
    // The mode decides whether the view gives up room for the bar, a choice CacheBarLayout makes,
    // so a plain relayout would not be enough.
    horizontalBarMode = value;
    RequestRecache();
}

void ScrollRect::set_verticalBarMode(BarVisibility value)
{
    verticalBarMode = value;
    RequestRecache();
}

void ScrollRect::set_horizontalBarGap(float value)
{
    // The gap is read afresh during layout and nothing cached depends on it, so a relayout will
    // do.
    horizontalBarGap = value;
    RequestRelayout();
}

void ScrollRect::set_verticalBarGap(float value)
{
    verticalBarGap = value;
    RequestRelayout();
}

RectTransform* ScrollRect::EffectiveView()
{
    // Without a viewport of its own the control scrolls inside its own rectangle, which the strict
    // cast requires to be a RectTransform.
    if (viewRectCache == nullptr)
        viewRectCache =
            Exists(viewportRect) ? viewportRect : KestrumEngine::StrictCast<RectTransform>(Component::get_transform());
    return viewRectCache;
}

RectTransform* ScrollRect::OwnRect()
{
    // Fetched on first use, and again if the remembered component no longer exists.
    if (!Exists(ownRect))
        ownRect = GetComponent<RectTransform>();
    return ownRect;
}

bool ScrollRect::IsActive()
{
    // Content is part of being active, so the input handlers can use contentRect without a further
    // test once IsActive has returned true.
    return UIComponentBase::IsActive() && Exists(contentRect);
}

void ScrollRect::RequestRelayout()
{
    if (IsActive())
        LayoutRebuildPass::RequestLayout(OwnRect());
}

// Queues this object for RunStage, whose first stage rebuilds the cached bar data, as well as
// asking for layout. Use it when a bar, the view or a mode changes.
void ScrollRect::RequestRecache()
{
    if (!IsActive())
        return;
    CanvasRebuildRegistry::QueueLayoutRebuild(this);
    LayoutRebuildPass::RequestLayout(OwnRect());
}

// Turns an overshoot into the smaller stretch that is shown. The result keeps the sign of
// overStretch, grows ever more slowly and stays below viewSize. When the overshoot times
// kResistance equals a viewSize of 200, the factor is 1 - 1/2 and the stretch is 100. viewSize
// must not be zero, as it is a divisor.
float ScrollRect::StretchResistance(float overStretch, float viewSize)
{
    const float sign = overStretch < 0.0f ? -1.0f : 1.0f;
    return (1.0f - 1.0f / (std::fabs(overStretch) * kResistance / viewSize + 1.0f)) * viewSize * sign;
}

Bounds ScrollRect::MeasureContent()
{
    if (!Exists(contentRect))
        return Bounds();
    // The two extremes start swapped, so the first corner replaces both.
    Vector3 low(FLT_MAX, FLT_MAX, FLT_MAX);
    Vector3 high(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    contentRect->GetCornersWorld(cornerScratch);
    // Corners arrive in world space and are brought into the view's space, where they can be
    // compared with the view's rectangle. Scaled or rotated content gives the upright box that
    // encloses it.
    const KestrumEngine::Matrix4x4 toView = EffectiveView()->get_worldToLocalMatrix();
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 corner = toView.MultiplyPointAffine((*cornerScratch)[i]);
        low = Vector3::Min(corner, low);
        high = Vector3::Max(corner, high);
    }
    // Starts as a point at the low corner and grows to the high one, which gives exactly the span
    // between them.
    Bounds box(low, Vector3(0.0f, 0.0f, 0.0f));
    box.GrowToInclude(high);
    return box;
}

void ScrollRect::RefreshBoxes()
{
    viewBox = BoxOf(EffectiveView()->get_rect());
    contentBox = MeasureContent();
    if (!Exists(contentRect))
        return;
    // Content smaller than the view is padded to the view's size, growing away from its pivot.
    Vector3 size = contentBox.get_size();
    Vector3 centre = contentBox.get_center();
    // Positive where the content is smaller than the view. Padding there means the content box is
    // never narrower or lower than the view, so small content rests in place instead of counting
    // as out of bounds.
    const Vector3 excess = viewBox.get_size() - size;
    const Vector2 pivot = contentRect->get_pivot();
    if (excess.x > 0.0f)
    {
        // With a view 100 wide, content 60 wide and pivot 0, the excess is 40 and the centre moves
        // by +20. The left edge stays where it was and the right edge gains 40. A pivot of 0.5
        // spreads the padding evenly.
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = viewBox.get_size().x;
    }
    if (excess.y > 0.0f)
    {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = viewBox.get_size().y;
    }
    contentBox.set_size(size);
    contentBox.set_center(centre);
}

Vector2 ScrollRect::OutOfBoundsOffset(Vector2 delta)
{
    Vector2 offset(0.0f, 0.0f);
    if (boundsMode == ScrollBoundsMode::Unbounded)
        return offset;
    const Vector3 low = contentBox.get_min() + Vector3(delta.x, delta.y, 0.0f);
    const Vector3 high = contentBox.get_max() + Vector3(delta.x, delta.y, 0.0f);
    const Vector3 viewLow = viewBox.get_min();
    const Vector3 viewHigh = viewBox.get_max();
    if (scrollsHorizontally)
    {
        if (low.x > viewLow.x)
            offset.x = viewLow.x - low.x;
        else if (high.x < viewHigh.x)
            offset.x = viewHigh.x - high.x;
    }
    if (scrollsVertically)
    {
        // The top edge is tested first here, as the left edge is for x, so if both edges showed a
        // gap the content would be held to the top left.
        if (high.y < viewHigh.y)
            offset.y = viewHigh.y - high.y;
        else if (low.y > viewLow.y)
            offset.y = viewLow.y - low.y;
    }
    return offset;
}

void ScrollRect::MoveContentTo(Vector2 position)
{
    const Vector2 current = contentRect->get_anchoredPosition();
    // A locked axis keeps its present coordinate, so callers may pass a position that moves on
    // both.
    if (!scrollsHorizontally)
        position.x = current.x;
    if (!scrollsVertically)
        position.y = current.y;
    const Vector2 step = position - current;
    // The squared length is compared, so steps shorter than about 0.00001 are dropped and cost no
    // transform change.
    if (step.x * step.x + step.y * step.y < 9.99999944e-11f)
        return;
    contentRect->set_anchoredPosition(position);
    // contentBox is measured relative to the view and is stale as soon as the content moves.
    RefreshBoxes();
}

float ScrollRect::NormalisedPosition(int32_t axis)
{
    RefreshBoxes();
    const float content = AxisOf(contentBox.get_size(), axis);
    const float view = AxisOf(viewBox.get_size(), axis);
    const float viewLow = AxisOf(viewBox.get_min(), axis);
    const float contentLow = AxisOf(contentBox.get_min(), axis);
    // Content that fits has no range to divide by, so the answer is one of the two ends. This also
    // keeps a zero divisor out of the line below.
    if (content <= view)
        return viewLow > contentLow ? 1.0f : 0.0f;
    // With content 300, view 100, and the content's low edge 50 below the view's, this is 50 / 200
    // = 0.25. Content pulled past an edge gives a value below 0 or above 1.
    return (viewLow - contentLow) / (content - view);
}

float ScrollRect::get_horizontalPosition()
{
    return NormalisedPosition(0);
}

float ScrollRect::get_verticalPosition()
{
    return NormalisedPosition(1);
}

Vector2 ScrollRect::get_scrollPosition()
{
    return Vector2(get_horizontalPosition(), get_verticalPosition());
}

void ScrollRect::set_scrollPosition(Vector2 value)
{
    SetAxisPosition(value.x, 0);
    SetAxisPosition(value.y, 1);
}

void ScrollRect::SetAxisPosition(float value, int32_t axis)
{
    if (!Exists(contentRect))
        return;
    // Sizes are meaningless before the first layout, so that is forced before the boxes are
    // measured.
    EnsureLayoutDone();
    RefreshBoxes();
    const float hidden = AxisOf(contentBox.get_size(), axis) - AxisOf(viewBox.get_size(), axis);
    Vector3 local = contentRect->get_localPosition();
    const float current = AxisOf(local, axis);
    // The content's low edge should lie value * hidden below the view's, and the local position
    // shifts by the difference. With content 300, view 100 and value 0.25, hidden is 200 and the
    // edge goes 50 below.
    const float wanted =
        current + (AxisOf(viewBox.get_min(), axis) - value * hidden) - AxisOf(contentBox.get_min(), axis);
    // Setting the position that already holds changes nothing and leaves the speed alone, so it
    // does not interrupt a glide.
    if (std::fabs(current - wanted) <= 0.01f)
        return;
    (axis == 0 ? local.x : local.y) = wanted;
    contentRect->set_localPosition(local);
    // Left-over momentum would carry the content away from the position just set; the other axis
    // keeps its speed.
    AxisOf(currentSpeed, axis) = 0.0f;
    RefreshBoxes();
}

bool ScrollRect::NeedsHorizontalScroll()
{
    // Outside play mode the content always counts as too large, so automatic hiding does not make
    // the bar vanish while editing.
    if (!KestrumEngine::Application::get_isPlaying())
        return true;
    // The margin keeps rounding from toggling the bar: content of 100.005 in a view of 100 still
    // fits.
    return contentBox.get_size().x > viewBox.get_size().x + 0.01f;
}

bool ScrollRect::NeedsVerticalScroll()
{
    if (!KestrumEngine::Application::get_isPlaying())
        return true;
    return contentBox.get_size().y > viewBox.get_size().y + 0.01f;
}

bool ScrollRect::IsLeftButton(PointerEventRecord* eventData)
{
    return corvane::Required(eventData).get_button() == PointerButton::Left;
}

// A press catches gliding content at once, before it is known whether a drag will follow.
void ScrollRect::ReceivePotentialDrag(PointerEventRecord* eventData)
{
    if (IsLeftButton(eventData))
        StopMotion();
}

void ScrollRect::ReceiveDragBegin(PointerEventRecord* eventData)
{
    if (!IsLeftButton(eventData) || !IsActive())
        return;
    RefreshBoxes();
    // The cursor is kept in the view's local space, which does not move with the content; if the
    // point cannot be converted, the origin stands in.
    dragStartCursor = Vector2(0.0f, 0.0f);
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(EffectiveView(), eventData->get_position(),
                                                                  eventData->get_pressCamera(), dragStartCursor))
        dragStartCursor = Vector2(0.0f, 0.0f);
    dragStartContent = contentRect->get_anchoredPosition();
    dragActive = true;
}

void ScrollRect::ReceiveDrag(PointerEventRecord* eventData)
{
    if (!IsLeftButton(eventData) || !IsActive())
        return;
    Vector2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(EffectiveView(), eventData->get_position(),
                                                                  eventData->get_pressCamera(), cursor))
        return;
    RefreshBoxes();
    // Worked out from the start of the drag rather than added up per event, so nothing drifts, and
    // content held at an edge follows the cursor again when it returns.
    Vector2 position = dragStartContent + (cursor - dragStartCursor);
    // The boxes describe the content where it is now, so the test gets the move still to be made,
    // not the position.
    const Vector2 offset = OutOfBoundsOffset(position - contentRect->get_anchoredPosition());
    // This puts the content exactly on the edge, which is the final answer for HardStop; Unbounded
    // has a zero offset here.
    position = position + offset;
    if (boundsMode == ScrollBoundsMode::SpringBack)
    {
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            const float over = axis == 0 ? offset.x : offset.y;
            const float view = AxisOf(viewBox.get_size(), axis);
            // A view without size gives no room to stretch into.
            if (over != 0.0f && view > 0.0f)
                AxisOf(position, axis) -= StretchResistance(over, view);
        }
    }
    MoveContentTo(position);
}

// There is no IsActive test, so the drag also ends when the content has gone in the meantime.
void ScrollRect::ReceiveDragEnd(PointerEventRecord* eventData)
{
    if (IsLeftButton(eventData))
        dragActive = false;
}

void ScrollRect::ReceiveScroll(PointerEventRecord* eventData)
{
    if (!IsActive())
        return;
    EnsureLayoutDone();
    RefreshBoxes();
    const Vector2 wheel = corvane::Required(eventData).get_scrollDelta();
    // The vertical wheel value is negated because turning the wheel up has to move the content
    // down.
    Vector2 delta(wheel.x, -wheel.y);
    if (scrollsVertically && !scrollsHorizontally)
    {
        // A one-way scroller uses whichever wheel direction is stronger. A wheel of (3, -1)
        // becomes a delta of (3, 1), and a vertical scroller then moves by 3 rather than 1.
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (scrollsHorizontally && !scrollsVertically)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    const Vector2 anchored = contentRect->get_anchoredPosition();
    Vector2 position = anchored + delta * wheelScale;
    // Only HardStop limits the wheel here; with SpringBack the content may overshoot, and
    // LateUpdate pulls it back.
    if (boundsMode == ScrollBoundsMode::HardStop)
        position = position + OutOfBoundsOffset(position - anchored);
    MoveContentTo(position);
    RefreshBoxes();
}

void ScrollRect::LateUpdate()
{
    if (!Exists(contentRect))
        return;
    EnsureLayoutDone();
    // Runs before the boxes are refreshed, so it judges by the sizes last measured.
    UpdateBarVisibility();
    RefreshBoxes();
    const float dt = KestrumEngine::Time::get_unscaledDeltaTime();
    // A zero delta asks how far out of bounds the content is already.
    Vector2 offset = OutOfBoundsOffset(Vector2(0.0f, 0.0f));
    const Vector2 anchored = contentRect->get_anchoredPosition();
    // A frame that took no time moves nothing and measures no speed.
    if (dt > 0.0f && !dragActive && (!IsZero(offset) || !IsZero(currentSpeed)))
    {
        Vector2 position = anchored;
        // Each axis is settled by itself, so one can spring back while the other glides.
        for (int32_t axis = 0; axis < 2; ++axis)
        {
            float& speed = AxisOf(currentSpeed, axis);
            const float over = axis == 0 ? offset.x : offset.y;
            if (boundsMode == ScrollBoundsMode::SpringBack && over != 0.0f)
            {
                // The spring aims at from + over, where the content just meets the edge. It also
                // updates speed through the reference, and the test after the loop needs that
                // speed to be nonzero for the move to happen.
                const float from = axis == 0 ? anchored.x : anchored.y;
                AxisOf(position, axis) =
                    Mathf::SpringDamp(from, from + over, speed, springTime, std::numeric_limits<float>::infinity(), dt);
            }
            else if (keepsMomentum)
            {
                // momentumDecay is the share of speed left after one second, whatever the frame
                // rate: with 0.25 and a frame of 0.5, a speed of 200 drops to 100.
                speed *= std::pow(momentumDecay, dt);
                // Decay alone only approaches zero, so slow motion is cut off to let the content
                // come to rest.
                if (std::fabs(speed) < kSlowestSpeed)
                    speed = 0.0f;
                AxisOf(position, axis) += speed * dt;
            }
            else
            {
                speed = 0.0f;
            }
        }
        if (!IsZero(currentSpeed))
        {
            if (boundsMode == ScrollBoundsMode::HardStop)
            {
                // The earlier offset was for the old position; this one is for the position about
                // to be taken, and SyncBars receives it as well.
                offset = OutOfBoundsOffset(position - anchored);
                position = position + offset;
            }
            MoveContentTo(position);
        }
    }
    if (dt > 0.0f && dragActive && keepsMomentum)
    {
        // A move of 5 in a frame of 0.02 measures 250 per second. Blending it into the old speed
        // evens out single jerky frames, and the result is the glide after release.
        const Vector2 measured = (contentRect->get_anchoredPosition() - lastContentPos) * (1.0f / dt);
        currentSpeed = Vector2::Lerp(currentSpeed, measured, dt * kSpeedGain);
    }
    // Bars and listeners hear of a frame only if a box or the position differs from the remembered
    // one, so content at rest raises no events.
    if (!(viewBox == lastViewBox) || !(contentBox == lastContentBox) ||
        !(contentRect->get_anchoredPosition() == lastContentPos))
    {
        SyncBars(offset);
        positionChanged->Invoke(get_scrollPosition());
        // Comes after the speed measurement and the comparison, since both need the previous
        // values.
        RememberFrame();
    }
}

void ScrollRect::RememberFrame()
{
    lastContentPos = Exists(contentRect) ? contentRect->get_anchoredPosition() : Vector2(0.0f, 0.0f);
    lastViewBox = viewBox;
    lastContentBox = contentBox;
}

void ScrollRect::SyncBars(Vector2 offset)
{
    const Vector3 content = contentBox.get_size();
    const Vector3 view = viewBox.get_size();
    if (Exists(horizontalBar))
    {
        // The handle shows the visible share and shrinks while overstretched: view 100, content
        // 400 and offset 20 give 80 / 400 = 0.2. Content without size gets a full handle instead
        // of a division by zero.
        horizontalBar->set_handleSize(content.x > 0.0f ? Mathf::Saturate((view.x - std::fabs(offset.x)) / content.x)
                                                       : 1.0f);
        horizontalBar->set_value(get_horizontalPosition());
    }
    if (Exists(verticalBar))
    {
        verticalBar->set_handleSize(content.y > 0.0f ? Mathf::Saturate((view.y - std::fabs(offset.y)) / content.y)
                                                     : 1.0f);
        verticalBar->set_value(get_verticalPosition());
    }
}

void ScrollRect::EnsureLayoutDone()
{
    // A refresh is not started from within a running layout pass; callers then work with the sizes
    // as they stand.
    if (!layoutDone && !CanvasRebuildRegistry::IsLayoutPassRunning())
        KestrumEngine::Canvas::RefreshAllCanvases();
}

void ScrollRect::RunStage(CanvasRebuildStage stage)
{
    if (stage == CanvasRebuildStage::BeforeLayout)
    {
        // Must precede the layout calls, which read the cached rectangles, sizes and resize flags.
        CacheBarLayout();
    }
    else if (stage == CanvasRebuildStage::AfterLayout)
    {
        RefreshBoxes();
        SyncBars(Vector2(0.0f, 0.0f));
        // Layout has already synced the bars, so remembering its result keeps the next LateUpdate
        // from reporting it as a scroll.
        RememberFrame();
        layoutDone = true;
    }
}

void ScrollRect::CacheBarLayout()
{
    horizontalBarRect = Exists(horizontalBar) ? horizontalBar->GetComponent<RectTransform>() : nullptr;
    verticalBarRect = Exists(verticalBar) ? verticalBar->GetComponent<RectTransform>() : nullptr;
    KestrumEngine::Transform* own = Component::get_transform();
    // Only children of this object are laid out by it.
    const bool allChildren = EffectiveView()->get_parent() == own &&
                             (!Exists(horizontalBarRect) || horizontalBarRect->get_parent() == own) &&
                             (!Exists(verticalBarRect) || verticalBarRect->get_parent() == own);
    // A bar claims room only if it exists, is set to resize the view and all the parts are direct
    // children. When the control's own rectangle serves as the view the parent test fails, so
    // nothing is resized.
    resizeViewForHorizontalBar =
        allChildren && Exists(horizontalBarRect) && horizontalBarMode == BarVisibility::HideAndResizeView;
    resizeViewForVerticalBar =
        allChildren && Exists(verticalBarRect) && verticalBarMode == BarVisibility::HideAndResizeView;
    horizontalBarHeight = Exists(horizontalBarRect) ? horizontalBarRect->get_rect().height : 0.0f;
    verticalBarWidth = Exists(verticalBarRect) ? verticalBarRect->get_rect().width : 0.0f;
}

// Compares with the present state first, so SetActive is called only when a bar really has to
// appear or vanish.
void ScrollRect::UpdateBarVisibility()
{
    if (Exists(verticalBar) && verticalBarMode != BarVisibility::AlwaysShown &&
        verticalBar->get_gameObject()->get_activeSelf() != NeedsVerticalScroll())
        verticalBar->get_gameObject()->SetActive(NeedsVerticalScroll());
    if (Exists(horizontalBar) && horizontalBarMode != BarVisibility::AlwaysShown &&
        horizontalBar->get_gameObject()->get_activeSelf() != NeedsHorizontalScroll())
        horizontalBar->get_gameObject()->SetActive(NeedsHorizontalScroll());
}

void ScrollRect::SetLayoutHorizontal()
{
    RectTransform* view = EffectiveView();
    if (resizeViewForHorizontalBar || resizeViewForVerticalBar)
    {
        // The view is first stretched over its whole parent, so that the need for bars is judged
        // without room lost to an earlier layout.
        view->set_anchorMin(Vector2(0.0f, 0.0f));
        view->set_anchorMax(Vector2(1.0f, 1.0f));
        view->set_sizeDelta(Vector2(0.0f, 0.0f));
        view->set_anchoredPosition(Vector2(0.0f, 0.0f));
        LayoutRebuildPass::RebuildLayoutNow(contentRect);
        viewBox = BoxOf(view->get_rect());
        contentBox = MeasureContent();
    }
    if (resizeViewForVerticalBar && NeedsVerticalScroll())
    {
        // With full-stretch anchors a negative size delta trims the view. A narrower view can
        // change the content's height, so the content is laid out again before it is measured.
        view->set_sizeDelta(Vector2(-(verticalBarWidth + verticalBarGap), view->get_sizeDelta().y));
        LayoutRebuildPass::RebuildLayoutNow(contentRect);
        viewBox = BoxOf(view->get_rect());
        contentBox = MeasureContent();
    }
    if (resizeViewForHorizontalBar && NeedsHorizontalScroll())
    {
        view->set_sizeDelta(Vector2(view->get_sizeDelta().x, -(horizontalBarHeight + horizontalBarGap)));
        viewBox = BoxOf(view->get_rect());
        contentBox = MeasureContent();
    }
    // The horizontal bar's room may have made the vertical one needed after all.
    if (resizeViewForVerticalBar && NeedsVerticalScroll() && view->get_sizeDelta().x == 0.0f &&
        view->get_sizeDelta().y < 0.0f)
        view->set_sizeDelta(Vector2(-(verticalBarWidth + verticalBarGap), view->get_sizeDelta().y));
}

void ScrollRect::SetLayoutVertical()
{
    // The bars are placed by the boxes SetLayoutHorizontal left behind; the boxes are then
    // measured afresh, without the padding RefreshBoxes adds.
    LayOutBars();
    viewBox = BoxOf(EffectiveView()->get_rect());
    contentBox = MeasureContent();
}

void ScrollRect::LayOutBars()
{
    if (resizeViewForVerticalBar && Exists(horizontalBarRect))
    {
        horizontalBarRect->set_anchorMin(Vector2(0.0f, horizontalBarRect->get_anchorMin().y));
        horizontalBarRect->set_anchorMax(Vector2(1.0f, horizontalBarRect->get_anchorMax().y));
        horizontalBarRect->set_anchoredPosition(Vector2(0.0f, horizontalBarRect->get_anchoredPosition().y));
        // Zero spans the full width. A vertical bar 20 wide with a gap of 2 gives -22, which
        // leaves the corner free so that the two bars do not overlap.
        const float width = NeedsVerticalScroll() ? -(verticalBarWidth + verticalBarGap) : 0.0f;
        horizontalBarRect->set_sizeDelta(Vector2(width, horizontalBarRect->get_sizeDelta().y));
    }
    if (resizeViewForHorizontalBar && Exists(verticalBarRect))
    {
        verticalBarRect->set_anchorMin(Vector2(verticalBarRect->get_anchorMin().x, 0.0f));
        verticalBarRect->set_anchorMax(Vector2(verticalBarRect->get_anchorMax().x, 1.0f));
        verticalBarRect->set_anchoredPosition(Vector2(verticalBarRect->get_anchoredPosition().x, 0.0f));
        const float height = NeedsHorizontalScroll() ? -(horizontalBarHeight + horizontalBarGap) : 0.0f;
        verticalBarRect->set_sizeDelta(Vector2(verticalBarRect->get_sizeDelta().x, height));
    }
}

void ScrollRect::OnEnable()
{
    ListenTo(horizontalBar, 0, true);
    ListenTo(verticalBar, 1, true);
    // Queued on every enabling, since OnDisable cleared layoutDone and the bars may have changed
    // meanwhile.
    CanvasRebuildRegistry::QueueLayoutRebuild(this);
}

void ScrollRect::OnDisable()
{
    CanvasRebuildRegistry::Dequeue(this);
    ListenTo(horizontalBar, 0, false);
    ListenTo(verticalBar, 1, false);
    // Makes the next use after enabling wait for a fresh layout instead of trusting old sizes.
    layoutDone = false;
    StopMotion();
    // Asks directly, because RequestRelayout does nothing while IsActive is false.
    LayoutRebuildPass::RequestLayout(OwnRect());
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

// The tables register types, fields and methods by name; ListenTo depends on the entries for
// OnHorizontalBarMoved and OnVerticalBarMoved.
CORVANE_DEFINE_ENUM(ScrollBoundsMode, UISystemAssembly, "KestrumEngine.UI", "ScrollBoundsMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Unbounded), CORVANE_ENUM_VALUE(SpringBack), CORVANE_ENUM_VALUE(HardStop))
CORVANE_DEFINE_ENUM(BarVisibility, UISystemAssembly, "KestrumEngine.UI", "BarVisibility", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(AlwaysShown), CORVANE_ENUM_VALUE(HideWhenFits),
                    CORVANE_ENUM_VALUE(HideAndResizeView))
CORVANE_DEFINE_CLASS(ScrollPositionEvent, UISystemAssembly, "KestrumEngine.UI", "ScrollPositionEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_METHOD_NAMED(".ctor", &ScrollPositionEvent::Construct))
CORVANE_DEFINE_CLASS(
    ScrollRect, UISystemAssembly, "KestrumEngine.UI", "ScrollRect", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Scroll Rect", 37)),
    corvane::Implements<IPotentialDragReceiver, IDragBeginReceiver, IDragReceiver, IDragEndReceiver, IScrollReceiver,
                        ILayoutController>(),
    CORVANE_FIELD(contentRect, corvane::kFieldPublic), CORVANE_FIELD(scrollsHorizontally, corvane::kFieldPublic),
    CORVANE_FIELD(scrollsVertically, corvane::kFieldPublic), CORVANE_FIELD(boundsMode, corvane::kFieldPublic),
    CORVANE_FIELD(springTime, corvane::kFieldPublic), CORVANE_FIELD(keepsMomentum, corvane::kFieldPublic),
    CORVANE_FIELD(momentumDecay, corvane::kFieldPublic), CORVANE_FIELD(wheelScale, corvane::kFieldPublic),
    CORVANE_FIELD(viewportRect, corvane::kFieldPublic), CORVANE_FIELD(horizontalBar, corvane::kFieldPublic),
    CORVANE_FIELD(verticalBar, corvane::kFieldPublic), CORVANE_FIELD(horizontalBarMode, corvane::kFieldPublic),
    CORVANE_FIELD(verticalBarMode, corvane::kFieldPublic), CORVANE_FIELD(horizontalBarGap, corvane::kFieldPublic),
    CORVANE_FIELD(verticalBarGap, corvane::kFieldPublic), CORVANE_FIELD(positionChanged, corvane::kFieldPublic),
    CORVANE_FIELD(viewRectCache, corvane::kFieldPrivate), CORVANE_FIELD(ownRect, corvane::kFieldPrivate),
    CORVANE_FIELD(horizontalBarRect, corvane::kFieldPrivate), CORVANE_FIELD(verticalBarRect, corvane::kFieldPrivate),
    CORVANE_FIELD(cornerScratch, corvane::kFieldPrivate), CORVANE_METHOD(get_scrollPosition),
    CORVANE_METHOD(set_scrollPosition), CORVANE_METHOD(get_horizontalPosition), CORVANE_METHOD(set_horizontalPosition),
    CORVANE_METHOD(get_verticalPosition), CORVANE_METHOD(set_verticalPosition), CORVANE_METHOD(OnHorizontalBarMoved),
    CORVANE_METHOD(OnVerticalBarMoved), CORVANE_METHOD(StopMotion), CORVANE_METHOD(MoveContentTo),
    CORVANE_METHOD(ReceivePotentialDrag), CORVANE_METHOD(ReceiveDragBegin), CORVANE_METHOD(ReceiveDrag),
    CORVANE_METHOD(ReceiveDragEnd), CORVANE_METHOD(ReceiveScroll), CORVANE_METHOD(LateUpdate),
    CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical), CORVANE_METHOD(OnEnable),
    CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnRectTransformDimensionsChange), CORVANE_METHOD(get_contentRect),
    CORVANE_METHOD(set_contentRect), CORVANE_METHOD(get_viewportRect), CORVANE_METHOD(set_viewportRect),
    CORVANE_METHOD(get_horizontalBar), CORVANE_METHOD(set_horizontalBar), CORVANE_METHOD(get_verticalBar),
    CORVANE_METHOD(set_verticalBar), CORVANE_METHOD(get_currentSpeed), CORVANE_METHOD(set_currentSpeed),
    CORVANE_METHOD(set_horizontalBarMode), CORVANE_METHOD(set_verticalBarMode), CORVANE_METHOD(set_horizontalBarGap),
    CORVANE_METHOD(set_verticalBarGap), CORVANE_METHOD(get_positionChanged), CORVANE_METHOD(get_minWidth),
    CORVANE_METHOD(get_preferredWidth), CORVANE_METHOD(get_flexibleWidth), CORVANE_METHOD(get_minHeight),
    CORVANE_METHOD(get_preferredHeight), CORVANE_METHOD(get_flexibleHeight), CORVANE_METHOD(get_layoutPriority))
