/*
 * Works out where a panel's clip rectangle lies and uses it to cull widgets, hold content inside,
 * resolve anchors and place the draw calls. The rectangle is baseClipRegion, stored as centre and
 * size in the panel's own space, moved by clipShift. RefreshPanelMatrix caches the world-to-panel
 * matrix and the rectangle's edges once per frame, so code that changes the region must set
 * transformFrame to -1 before the next visibility test. Anchors and PlaceRect feed
 * set_baseClipRegion, which drops that cache and then notifies the listeners. The corner and side
 * methods hand out a reused scratch array, so their results must be read or copied before the next
 * such call.
 */
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Screen/Screen.h"
#include "ScriptAPI/Services/Time.h"
#include "ScriptAPI/Textures/Texture.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitPanelHooks.h"
#include "WidgetKit/Kernel/KitRoot.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Kernel/UIDrawCall.h"

#include <algorithm>
#include <cmath>

// The geometric side of a panel: its clip region and offset, the clip count that picks the draw
// calls' shader variant, the culling rectangle, visibility tests, corners, alpha and placement.

using KestrumEngine::Transform;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
// Changes of up to 0.001 count as none, which keeps rounding noise from triggering notifications
// and redraws.
bool Differs(float a, float b)
{
    return std::fabs(a - b) > 0.001f;
}

// Even, at least 2.
int32_t EvenSize(float value)
{
    int32_t size = KitMath::RoundHalfUp(value);
    // Odd sizes go down by one, so 101 becomes 100. Half of an even size is whole, which puts the
    // edges of a rectangle with a whole centre on whole units.
    if ((size & 1) != 0)
        --size;
    return size < 2 ? 2 : size;
}
}

corvane::Array<Vector3>* KitPanel::CornerScratch()
{
    if (s_Corners == nullptr)
        s_Corners = corvane::Array<Vector3>::New(4);
    return s_Corners;
}

void KitPanel::set_clipMode(KitClipMode value)
{
    if (value == clipMode)
        return;
    clipMode = value;
    clipChanged = true;
    // No frame has the number -1, so the next RefreshPanelMatrix recomputes even if it already ran
    // this frame.
    transformFrame = -1;
}

// Counts the clipping panels from this one up through its ancestors. Zero therefore means that
// nothing above clips either, which Covers relies on.
int32_t KitPanel::get_clipLayerCount()
{
    int32_t count = 0;
    for (KitPanel* panel = this; KitAlive(panel); panel = panel->enclosingPanel)
        if (panel->get_hasClipping())
            ++count;
    return count;
}

void KitPanel::NoteCullDelay()
{
    // Zero marks a panel that has never moved: its first call stores 0.001, a moment practically
    // past already, so there is no real delay. Later calls give 0.15 seconds from now; at time 10
    // the delay runs until 10.15.
    cullDelayUntil = cullDelayUntil == 0.0f ? 0.001f : UnscaledClock::get_Time() + 0.15f;
}

void KitPanel::set_clipShift(Vector2 value)
{
    if (!Differs(value.x, clipShift.x) && !Differs(value.y, clipShift.y))
        return;
    clipShift = value;
    ClipRegionMoved();
    if (clipMoved != nullptr)
        clipMoved->Invoke(this);
}

// Goes down through every panel nested below this one, because moving an outer clip region also
// changes what is visible inside the inner ones. The clipMoved callback is left to the setter and
// runs only for the panel that was moved.
void KitPanel::ClipRegionMoved()
{
    clipChanged = true;
    transformFrame = -1;
    NoteCullDelay();
    PanelList* panels = get_allPanels();
    for (int32_t i = 0; i < panels->count; ++i)
        if (KitPanel* panel = panels->GetAt(i); KitAlive(panel) && panel != this && panel->enclosingPanel == this)
            panel->ClipRegionMoved();
}

void KitPanel::set_baseClipRegion(Vector4 value)
{
    if (!Differs(value.x, baseClipRegion.x) && !Differs(value.y, baseClipRegion.y) &&
        !Differs(value.z, baseClipRegion.z) && !Differs(value.w, baseClipRegion.w))
        return;
    clipChanged = true;
    NoteCullDelay();
    // Stored, with the cached matrix dropped, before the hook and the callback run, so that both
    // see the new region if they query the panel.
    baseClipRegion = value;
    transformFrame = -1;
    if (KitPanelHooks::clipRegionChanged != nullptr)
        KitPanelHooks::clipRegionChanged(this);
    if (clipMoved != nullptr)
        clipMoved->Invoke(this);
}

// An unclipped panel has no region of its own and counts as large as the screen.
Vector2 KitPanel::get_visibleSize()
{
    if (clipMode != KitClipMode::Unclipped)
        return {baseClipRegion.z, baseClipRegion.w};
    return ZindleTools::get_cachedScreenSize();
}

Vector4 KitPanel::get_finalClipRegion()
{
    const Vector2 size = get_visibleSize();
    if (clipMode != KitClipMode::Unclipped)
        return {baseClipRegion.x + clipShift.x, baseClipRegion.y + clipShift.y, size.x, size.y};
    return {0.0f, 0.0f, size.x, size.y};
}

bool KitPanel::get_isOrthographicUI()
{
    KestrumEngine::Camera* camera = get_linkCamera();
    return KitAlive(camera) && camera->get_orthographic();
}

Vector2 KitPanel::ScaledScreenSize()
{
    Vector2 size = ZindleTools::get_cachedScreenSize();
    if (KitRoot* root = get_owningRoot(); KitAlive(root))
        size = size * root->PixelAdjustmentFor(KitMath::RoundHalfEven(size.y));
    return size;
}

// Shift for half-pixel alignment, left and up by the same amount. The adjustment is divided by the
// scaled screen height and by the camera's orthographic size. The camera can be used unchecked in
// that division because get_isOrthographicUI has already found it alive.
Vector3 KitPanel::get_drawCallNudge()
{
    if (!halfPixel || !get_isOrthographicUI())
        return {0.0f, 0.0f, 0.0f};
    KitRoot* root = get_owningRoot();
    const float adjustment = KitAlive(root) ? root->get_PixelAdjustment() : 1.0f;
    const float k = adjustment / ScaledScreenSize().y / get_linkCamera()->get_orthographicSize();
    return {-k, k, 0.0f};
}

// Multiplies this panel's alpha with that of its parents, so 0.5 inside a parent at 0.8 gives 0.4.
// The result is kept for the frame, and whatever changes an alpha has to reset alphaFrame to -1 or
// the old value stays until the next frame.
float KitPanel::ComputeEffectiveAlpha(int32_t frame)
{
    if (alphaFrame == frame)
        return effectiveAlpha;
    alphaFrame = frame;
    KitRect* parent = get_parentRect();
    effectiveAlpha = KitAlive(parent) ? parent->ComputeEffectiveAlpha(frame) * panelAlpha : panelAlpha;
    return effectiveAlpha;
}

void KitPanel::set_panelAlpha(float value)
{
    // Clamped before the comparison, so setting 1.5 on a panel already at 1 does nothing.
    const float clamped = KestrumEngine::Mathf::Saturate(value);
    if (clamped == panelAlpha)
        return;
    alphaFrame = -1;
    clipChanged = true;
    panelAlpha = clamped;
    MarkAllBatchesDirty();
}

void KitPanel::MarkStale(bool includeChildren)
{
    alphaFrame = -1;
    KitRect::MarkStale(includeChildren);
}

// Refreshes the matrix and the clip edges at most once per frame. With a centre of (10, 0) and a
// size of 200 by 100, the edges run from (-90, -50) to (110, 50).
void KitPanel::RefreshPanelMatrix()
{
    const int32_t frame = KestrumEngine::Time::get_frameCount();
    if (transformFrame == frame)
        return;
    transformFrame = frame;
    worldToPanel = get_transformCache()->get_worldToLocalMatrix();
    const Vector2 half = get_visibleSize() * 0.5f;
    const Vector2 centre(clipShift.x + baseClipRegion.x, clipShift.y + baseClipRegion.y);
    clipMin = centre - half;
    clipMax = centre + half;
}

bool KitPanel::IsInView(Vector3 worldPoint)
{
    // Looks at this panel's own alpha only, not at the product with its parents.
    if (panelAlpha < 0.001f)
        return false;
    // ConstrainOnly limits where content may be moved but hides nothing, so every point passes.
    if (clipMode == KitClipMode::Unclipped || clipMode == KitClipMode::ConstrainOnly)
        return true;
    RefreshPanelMatrix();
    const Vector3 point = worldToPanel.MultiplyPointAffine(worldPoint);
    return point.x >= clipMin.x && point.y >= clipMin.y && point.x <= clipMax.x && point.y <= clipMax.y;
}

// Tests the box around the four corners in panel space, so a rotated rectangle can pass when only
// its box overlaps the region. Merely touching an edge counts as visible.
bool KitPanel::IsInView(corvane::Array<Vector3>* worldCorners)
{
    RefreshPanelMatrix();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 point = worldToPanel.MultiplyPointAffine((*worldCorners)[i]);
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    return !(maxX < clipMin.x || maxY < clipMin.y || minX > clipMax.x || minY > clipMax.y);
}

// The widget has to be in view of this panel and of each enclosing panel up the chain; the first
// one that can't see it decides.
bool KitPanel::IsInView(KitWidget* widget)
{
    if (!KitAlive(this))
        return true;
    corvane::Array<Vector3>* corners = nullptr;
    for (KitPanel* panel = this; KitAlive(panel); panel = panel->enclosingPanel)
    {
        const bool clipsNothing =
            panel->clipMode == KitClipMode::Unclipped || panel->clipMode == KitClipMode::ConstrainOnly;
        // A panel that hides nothing is skipped, unless the widget asks to be hidden off screen.
        // In that case the panel's rectangle is tested all the same, which for an unclipped panel
        // has the size of the screen.
        if (clipsNothing && !widget->hideWhenOffScreen)
            continue;
        if (corners == nullptr)
        {
            // The widget's scratch array is shared: the corners are copied once.
            corners = corvane::Array<Vector3>::New(4);
            corvane::Array<Vector3>* world = widget->WorldCornerPoints();
            for (int32_t i = 0; i < 4; ++i)
                (*corners)[i] = (*world)[i];
        }
        if (!panel->IsInView(corners))
            return false;
    }
    return true;
}

// Climbs from this panel until it meets the widget's own panel. The climb ends early once no panel
// from here upwards clips.
bool KitPanel::Covers(KitWidget* widget)
{
    if (widget == nullptr || !KitAlive(widget->panel) || !KitAlive(this))
        return false;
    for (KitPanel* panel = this; KitAlive(panel);)
    {
        if (panel == widget->panel)
            return true;
        if (panel->get_clipLayerCount() <= 0)
            break;
        panel = panel->enclosingPanel;
    }
    return false;
}

// The order is bottom left, top left, top right, bottom right. This method and get_cornersWorld
// call each other, but in opposite clip modes, so the exchange ends after one step.
corvane::Array<Vector3>* KitPanel::get_cornersLocal()
{
    corvane::Array<Vector3>* corners = CornerScratch();
    if (clipMode != KitClipMode::Unclipped)
    {
        const Vector2 size = get_visibleSize();
        const float left = clipShift.x + baseClipRegion.x - size.x * 0.5f;
        const float bottom = clipShift.y + baseClipRegion.y - size.y * 0.5f;
        const float right = left + size.x;
        const float top = bottom + size.y;
        (*corners)[0] = Vector3(left, bottom, 0.0f);
        (*corners)[1] = Vector3(left, top, 0.0f);
        (*corners)[2] = Vector3(right, top, 0.0f);
        (*corners)[3] = Vector3(right, bottom, 0.0f);
        return corners;
    }
    corvane::Array<Vector3>* world = get_cornersWorld();
    Transform* transform = get_transformCache();
    // Both names may refer to the same scratch array. Converting in place works because each
    // corner is read before its own slot is written.
    for (int32_t i = 0; i < 4; ++i)
        (*corners)[i] = transform->InverseTransformPoint((*world)[i]);
    return corners;
}

corvane::Array<Vector3>* KitPanel::get_cornersWorld()
{
    if (clipMode != KitClipMode::Unclipped)
    {
        corvane::Array<Vector3>* corners = get_cornersLocal();
        Transform* transform = get_transformCache();
        for (int32_t i = 0; i < 4; ++i)
            (*corners)[i] = transform->TransformPoint((*corners)[i]);
        return corners;
    }
    // Without clipping, the corners are those of the linked camera's view; only without a camera
    // are they built from the screen size around the origin.
    if (KestrumEngine::Camera* camera = get_linkCamera(); KitAlive(camera))
        return ZindleTools::CameraCornerPoints(camera, get_cameraPlaneDistance(), nullptr);
    corvane::Array<Vector3>* corners = CornerScratch();
    const Vector2 half = get_visibleSize() * 0.5f;
    const Vector3 shift = offsetByAnchorCamera ? get_transformCache()->get_position() : Vector3(0.0f, 0.0f, 0.0f);
    (*corners)[0] = Vector3(-half.x, -half.y, 0.0f) + shift;
    (*corners)[1] = Vector3(-half.x, half.y, 0.0f) + shift;
    (*corners)[2] = Vector3(half.x, half.y, 0.0f) + shift;
    (*corners)[3] = Vector3(half.x, -half.y, 0.0f) + shift;
    return corners;
}

// Gives the middles of the edges in the order left, top, right, bottom, which OnAnchorsChanged
// depends on when it reads x from 0 and 2 and y from 3 and 1. With no live relativeTo the points
// stay in world space.
corvane::Array<Vector3>* KitPanel::SidesRelativeTo(Transform* relativeTo)
{
    if (clipMode != KitClipMode::Unclipped)
    {
        corvane::Array<Vector3>* sides = CornerScratch();
        const Vector2 size = get_visibleSize();
        const float cx = clipShift.x + baseClipRegion.x;
        const float cy = clipShift.y + baseClipRegion.y;
        const Vector3 local[4] = {{cx - size.x * 0.5f, cy, 0.0f},
                                  {cx, cy + size.y * 0.5f, 0.0f},
                                  {cx + size.x * 0.5f, cy, 0.0f},
                                  {cx, cy - size.y * 0.5f, 0.0f}};
        Transform* transform = get_transformCache();
        for (int32_t i = 0; i < 4; ++i)
        {
            const Vector3 world = transform->TransformPoint(local[i]);
            (*sides)[i] = KitAlive(relativeTo) ? relativeTo->InverseTransformPoint(world) : world;
        }
        return sides;
    }
    KestrumEngine::Camera* camera = get_linkCamera();
    if (!KitAlive(camera) || !offsetByAnchorCamera)
        return KitRect::SidesRelativeTo(relativeTo);
    corvane::Array<Vector3>* sides = ZindleTools::CameraEdgePoints(camera, get_cameraPlaneDistance(), nullptr);
    const Vector3 position = get_transformCache()->get_position();
    for (int32_t i = 0; i < 4; ++i)
    {
        const Vector3 world = (*sides)[i] + position;
        (*sides)[i] = KitAlive(relativeTo) ? relativeTo->InverseTransformPoint(world) : world;
    }
    return sides;
}

void KitPanel::PlaceRect(float x, float y, float width, float height)
{
    const float roundedX = static_cast<float>(KitMath::RoundHalfUp(x));
    const float roundedY = static_cast<float>(KitMath::RoundHalfUp(y));
    // The clip region gets the rounded values, while the anchors below are given the unrounded
    // ones.
    set_baseClipRegion(
        Vector4(roundedX, roundedY, static_cast<float>(EvenSize(width)), static_cast<float>(EvenSize(height))));
    SnapAnchorsTo(x, y, width, height);
}

void KitPanel::OnAnchorsChanged()
{
    // An unclipped panel follows the screen size and has no region for anchors to set.
    if (clipMode == KitClipMode::Unclipped)
        return;
    Transform* parent = get_transformCache()->get_parent();
    const Vector2 size = get_visibleSize();
    const Vector3 position = get_transformCache()->get_localPosition();
    float left = baseClipRegion.x - size.x * 0.5f;
    float right = baseClipRegion.x + size.x * 0.5f;
    float bottom = baseClipRegion.y - size.y * 0.5f;
    float top = baseClipRegion.y + size.y * 0.5f;
    // When all four links share one live target, its sides are fetched once and serve every edge.
    const bool oneTarget = leftLink->targetTransform == rightLink->targetTransform &&
                           leftLink->targetTransform == bottomLink->targetTransform &&
                           leftLink->targetTransform == topLink->targetTransform && leftLink->HasLiveTarget();
    if (oneTarget)
    {
        if (corvane::Array<Vector3>* sides = leftLink->SidesRelativeTo(parent))
        {
            // The fraction picks a point between the target's opposite sides and the pixel offset
            // is added. With sides at -100 and 100, a fraction of 0.25 and an offset of 10, the
            // edge lands at -50 + 10 = -40.
            left = KestrumEngine::Mathf::Lerp((*sides)[0].x, (*sides)[2].x, leftLink->fraction) + leftLink->pixelOffset;
            right =
                KestrumEngine::Mathf::Lerp((*sides)[0].x, (*sides)[2].x, rightLink->fraction) + rightLink->pixelOffset;
            bottom = KestrumEngine::Mathf::Lerp((*sides)[3].y, (*sides)[1].y, bottomLink->fraction) +
                     bottomLink->pixelOffset;
            top = KestrumEngine::Mathf::Lerp((*sides)[3].y, (*sides)[1].y, topLink->fraction) + topLink->pixelOffset;
        }
        else
        {
            // The target has no sides to measure, so it acts as a single point and only the pixel
            // offsets spread the edges apart.
            const Vector3 point = LocalPointOf(leftLink, parent);
            left = point.x + leftLink->pixelOffset;
            right = point.x + rightLink->pixelOffset;
            bottom = point.y + bottomLink->pixelOffset;
            top = point.y + topLink->pixelOffset;
        }
    }
    else
    {
        auto edge = [&](KitAnchorLink* link, bool horizontal, float& value) {
            // An edge whose link has no live target keeps the value computed from the current
            // region.
            if (!link->HasLiveTarget())
                return;
            if (corvane::Array<Vector3>* sides = link->SidesRelativeTo(parent))
                value = horizontal ? KestrumEngine::Mathf::Lerp((*sides)[0].x, (*sides)[2].x, link->fraction)
                                   : KestrumEngine::Mathf::Lerp((*sides)[3].y, (*sides)[1].y, link->fraction);
            else
                value = horizontal ? LocalPointOf(link, parent).x : LocalPointOf(link, parent).y;
            value += static_cast<float>(link->pixelOffset);
        };
        edge(leftLink, true, left);
        edge(rightLink, true, right);
        edge(bottomLink, false, bottom);
        edge(topLink, false, top);
    }
    // The anchored edges are in the parent's space, while baseClipRegion is relative to the panel
    // and excludes clipShift, so both are taken off. Edges at 0 and 200 with an origin of 50 give
    // a centre of 50 and a width of 200.
    const Vector2 origin(position.x + clipShift.x, position.y + clipShift.y);
    // The size never falls below 2 or the edge softness, even if the anchors cross. The centre
    // still comes from the raw edges, so a widened region grows evenly to both sides.
    const float width = std::max(right - left, std::max(2.0f, clipEdgeSoftness.x));
    const float height = std::max(top - bottom, std::max(2.0f, clipEdgeSoftness.y));
    set_baseClipRegion(Vector4((left - origin.x + right - origin.x) * 0.5f, (bottom - origin.y + top - origin.y) * 0.5f,
                               width, height));
}

Vector3 KitPanel::ConstrainShift(Vector2 min, Vector2 max)
{
    const Vector4 region = get_finalClipRegion();
    Vector2 areaMin(region.x - region.z * 0.5f, region.y - region.w * 0.5f);
    Vector2 areaMax(region.x + region.z * 0.5f, region.y + region.w * 0.5f);
    // Pulls the area in by the softness on every side, so content comes to rest clear of the faded
    // border.
    if (padBySoftness && clipMode == KitClipMode::SoftEdges)
    {
        areaMin = areaMin + clipEdgeSoftness;
        areaMax = areaMax - clipEdgeSoftness;
    }
    const Vector2 offset = KitMath::ClampRectOffset(min, max, areaMin, areaMax);
    return {offset.x, offset.y, 0.0f};
}

// Returns whether the target was out of place, not whether it has arrived: without immediate, the
// move is left to the springTo hook.
bool KitPanel::KeepInside(Transform* target, KestrumEngine::Bounds bounds, bool immediate)
{
    Vector3 min = bounds.get_min();
    Vector3 max = bounds.get_max();
    float scale = 1.0f;
    if (clipMode == KitClipMode::Unclipped)
        if (KitRoot* root = get_owningRoot(); KitAlive(root) && root->get_PixelAdjustment() != 1.0f)
        {
            // For an unclipped panel the area is the raw screen size, so the bounds are divided by
            // the pixel adjustment and the resulting offset is multiplied back. With an adjustment
            // of 0.5, a bound of 100 is compared as 200, and an offset of 20 becomes 10.
            scale = root->get_PixelAdjustment();
            min = min / scale;
            max = max / scale;
        }
    const Vector3 offset = ConstrainShift(Vector2(min.x, min.y), Vector2(max.x, max.y)) * scale;
    if (offset.get_magnitude() <= 0.0f)
        return false;
    if (immediate)
    {
        target->set_localPosition(target->get_localPosition() + offset);
        bounds.set_center(bounds.get_center() + offset);
        // A spring still running would pull the target away from the position just set.
        if (KitPanelHooks::stopSpring != nullptr)
            KitPanelHooks::stopSpring(target);
        return true;
    }
    if (KitPanelHooks::springTo != nullptr)
        KitPanelHooks::springTo(target, target->get_localPosition() + offset, 13.0f);
    return true;
}

bool KitPanel::KeepInside(Transform* target, bool immediate)
{
    return KeepInside(target, KitMath::LocalWidgetBounds(get_transformCache(), target, false), immediate);
}

void KitPanel::FindEnclosingPanel()
{
    // The search begins at the parent, because beginning at the panel's own object could return
    // this same panel.
    Transform* parent = get_transformCache()->get_parent();
    enclosingPanel =
        KitAlive(parent) ? KestrumEngine::FindComponentUpwards<KitPanel>(parent->get_gameObject()) : nullptr;
}

void KitPanel::OnParentChanged()
{
    KitRect::OnParentChanged();
    FindEnclosingPanel();
}

KitPanel* KitPanel::FindFor(Transform* transform)
{
    return KitAlive(transform) ? KestrumEngine::FindComponentUpwards<KitPanel>(transform->get_gameObject()) : nullptr;
}

void KitPanel::PlaceBatches()
{
    const bool clipping = get_hasClipping();
    const Vector4 final = get_finalClipRegion();
    // Draw calls take half sizes here. Any size left at zero is replaced by half the screen below,
    // so an unclipped panel on a 1920 by 1080 screen ends with 960 and 540.
    drawCallClipRegion = clipping ? Vector4(final.x, final.y, final.z * 0.5f, final.w * 0.5f) : Vector4(0, 0, 0, 0);
    if (drawCallClipRegion.z == 0.0f)
        drawCallClipRegion.z = static_cast<float>(KestrumEngine::Screen::get_width()) * 0.5f;
    if (drawCallClipRegion.w == 0.0f)
        drawCallClipRegion.w = static_cast<float>(KestrumEngine::Screen::get_height()) * 0.5f;
    if (halfPixel)
    {
        drawCallClipRegion.x -= 0.5f;
        drawCallClipRegion.y += 0.5f;
    }
    Transform* transform = get_transformCache();
    Vector3 position;
    if (get_isOrthographicUI())
    {
        position = transform->get_localPosition();
        if (clipping)
        {
            // Rounding has to happen in local space, before the parent's transform is applied, to
            // put a clipped panel on whole units. The nudge is added last, in world space.
            position.x = static_cast<float>(KitMath::RoundHalfEven(position.x));
            position.y = static_cast<float>(KitMath::RoundHalfEven(position.y));
        }
        if (Transform* parent = transform->get_parent(); KitAlive(parent))
            position = parent->TransformPoint(position);
        position = position + get_drawCallNudge();
    }
    else
    {
        position = transform->get_position();
    }
    const KestrumEngine::Quaternion rotation = transform->get_rotation();
    const Vector3 scale = transform->get_lossyScale();
    const bool keep = pinBounds && (clipMode == KitClipMode::Unclipped || clipMode == KitClipMode::ConstrainOnly);
    for (int32_t i = 0; i < drawCallList->count; ++i)
    {
        UIDrawCall* drawCall = drawCallList->GetAt(i);
        if (!KitAlive(drawCall))
            continue;
        Transform* own = drawCall->get_ownTransform();
        own->set_position(position);
        own->set_rotation(rotation);
        own->set_localScale(scale);
        // The queue rises with the list index, so later draw calls draw over earlier ones: from
        // 3000, the third gets 3002. Dead entries still use up their number. In FixedValue mode
        // all share firstQueue.
        drawCall->set_drawQueue(queueMode == KitQueueMode::FixedValue ? firstQueue : firstQueue + i);
        drawCall->keepBounds = keep;
        drawCall->set_drawSortingOrder(panelSortingOrder);
        drawCall->maskTexture = clipMaskTexture;
    }
}
