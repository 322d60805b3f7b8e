/*
 * Moves content under a clipped panel by shifting the view's transform one way and the panel's
 * clip region the other, which leaves the visible window in place. Content bounds are measured in
 * the view's own space and cached, and the overflow, clamping and positioning code all work from
 * them. Panel hooks bring content and clip changes back to the view on the same object. Old
 * settings are converted on waking, before the bars are wired at start.
 */
#include "WidgetKit/Widgets/KitScrollView.h"

#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Screen/Screen.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/KitPanelHooks.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitSpringPanel.h"

// The content side of the scroll view: its bounds and the queries on them, clamping into the
// panel, positioning by fraction of the travel, and the component's lifecycle.

using KestrumEngine::Bounds;
using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
// Compared with a squared length, so corrections up to about 0.32 units are ignored.
constexpr float kClampThresholdSquared = 0.1f;
// A correction larger than this on an axis stops the velocity on that axis.
constexpr float kStoppedComponent = 0.01f;
constexpr float kSpringStartStrength = 13.0f;
constexpr float kSpringStrength = 8.0f;

// A scroll view on a panel's object follows the panel's widgets and clip region.
struct ScrollViewPanelHooks
{
    // Installed during static initialisation. Each call looks the view up on the panel's own
    // object, so panels without a scroll view are passed over.
    ScrollViewPanelHooks()
    {
        KitPanelHooks::contentChanged = [](KitPanel* panel) {
            if (auto* view = panel->get_gameObjectCache()->GetComponent<KitScrollView>(); KitAlive(view))
                view->SyncBars(true);
        };
        KitPanelHooks::clipRegionChanged = [](KitPanel* panel) {
            if (auto* view = panel->get_gameObjectCache()->GetComponent<KitScrollView>(); KitAlive(view))
                view->ApplyBarValues();
        };
    }
} s_ScrollViewPanelHooks;
}

// Created on first use, so OnEnable and OnDisable need no null check.
KitScrollView::ViewList* KitScrollView::get_activeViews()
{
    if (s_ActiveViews == nullptr)
        s_ActiveViews = ViewList::New();
    return s_ActiveViews;
}

// In Weighted mode a weight of exactly zero locks the axis; a negative weight still allows it.
// AllowsVertical follows the same rule with y.
bool KitScrollView::AllowsHorizontal()
{
    return axes == ScrollAxes::Horizontal || axes == ScrollAxes::Both ||
           (axes == ScrollAxes::Weighted && axisWeights.x != 0.0f);
}

bool KitScrollView::AllowsVertical()
{
    return axes == ScrollAxes::Vertical || axes == ScrollAxes::Both ||
           (axes == ScrollAxes::Weighted && axisWeights.y != 0.0f);
}

void KitScrollView::set_velocity(Vector3 value)
{
    velocity = value;
    movable = true;
}

// Methods that need the panel call this first, so they work even when Awake has not run or a
// cached reference has died. The panel may still be absent afterwards.
void KitScrollView::FetchPanel()
{
    if (!KitAlive(ownTransform))
        ownTransform = get_transform();
    if (!KitAlive(clipPanel))
        clipPanel = get_gameObject()->GetComponent<KitPanel>();
}

bool KitScrollView::KeepsInsidePanel()
{
    return keepInsidePanel && KitAlive(clipPanel) && clipPanel->clipMode != KitClipMode::Unclipped;
}

// Measured once and reused until boundsValid is cleared. Moving the view does not spoil the
// result, because the bounds are relative to its own transform; adding, removing or moving widgets
// does.
Bounds KitScrollView::ContentBounds()
{
    if (!boundsValid)
    {
        boundsValid = true;
        ownTransform = get_transform();
        contentBounds = KitMath::LocalWidgetBounds(ownTransform, ownTransform, false);
    }
    return contentBounds;
}

// Compares sizes and ignores where the content stands. Soft edges count on both sides: content of
// 300 with softness 10 counts as 320, so it overflows a view of 310. Rounding drops excess below
// half a unit, so 300.4 in a view of 300 fits.
bool KitScrollView::OverflowsOn(bool vertical)
{
    FetchPanel();
    if (!KitAlive(clipPanel))
        return false;
    const Vector3 content = ContentBounds().get_size();
    const Vector2 view = clipPanel->get_visibleSize();
    float size = vertical ? content.y : content.x;
    if (clipPanel->clipMode == KitClipMode::SoftEdges)
        size += 2.0f * (vertical ? clipPanel->clipEdgeSoftness.y : clipPanel->clipEdgeSoftness.x);
    return Mathf::RoundToInt(size - (vertical ? view.y : view.x)) > 0;
}

// Looks at position as well as size, unlike OverflowsOn: small content that has slid past an edge
// still needs scrolling. With a region centred on 0 and 400 wide, content from -150 to 210 passes
// the right edge at 200. Locked axes are not considered.
bool KitScrollView::NeedsScrolling()
{
    if (!lockWhenContentFits)
        return true;
    FetchPanel();
    if (!KitAlive(clipPanel))
        return false;
    const Vector4 region = clipPanel->get_finalClipRegion();
    const float halfWidth = region.z == 0.0f ? static_cast<float>(KestrumEngine::Screen::get_width()) : region.z * 0.5f;
    const float halfHeight =
        region.w == 0.0f ? static_cast<float>(KestrumEngine::Screen::get_height()) : region.w * 0.5f;
    const Bounds bounds = ContentBounds();
    const Vector3 min = bounds.get_min();
    const Vector3 max = bounds.get_max();
    if (AllowsHorizontal() && (min.x < region.x - halfWidth || max.x > region.x + halfWidth))
        return true;
    if (AllowsVertical() && (min.y < region.y - halfHeight || max.y > region.y + halfHeight))
        return true;
    return false;
}

// Moving by (10, 0) adds 10 to the local x and takes 10 from the clip shift, so the window stays
// put while the content slides. Changing one without the other would drag the window along with
// the content.
void KitScrollView::Shift(Vector3 offset)
{
    FetchPanel();
    ownTransform->set_localPosition(ownTransform->get_localPosition() + offset);
    if (KitAlive(clipPanel))
    {
        const Vector2 shift = clipPanel->get_clipShift();
        clipPanel->set_clipShift(Vector2(shift.x - offset.x, shift.y - offset.y));
    }
    SyncBars(false);
}

void KitScrollView::ShiftWorld(Vector3 offset)
{
    FetchPanel();
    // Taking the difference of two converted points cancels the transform's position and leaves
    // its rotation and scale, as an offset requires.
    const Vector3 local =
        ownTransform->InverseTransformPoint(offset) - ownTransform->InverseTransformPoint(Vector3::get_zero());
    Shift(local);
}

// Asks the panel for the shift that brings the content back inside and applies it at once or
// through a spring. It returns true when a correction was made or begun, and false when there is
// no panel or the content is near enough.
bool KitScrollView::ClampToPanel(bool instant, bool horizontal, bool vertical)
{
    FetchPanel();
    if (!KitAlive(clipPanel))
        return false;
    const Bounds bounds = ContentBounds();
    const Vector3 min = bounds.get_min();
    const Vector3 max = bounds.get_max();
    Vector3 offset = clipPanel->ConstrainShift(Vector2(min.x, min.y), Vector2(max.x, max.y));
    // A caller may correct one axis alone; the other part is dropped before the size of the
    // correction is judged.
    if (!horizontal)
        offset.x = 0.0f;
    if (!vertical)
        offset.y = 0.0f;
    // A shift of 0.3 gives 0.09 and is ignored, while 0.4 gives 0.16 and is corrected.
    if (Vector3::Dot(offset, offset) <= kClampThresholdSquared)
        return false;
    if (instant || releaseMode != ReleaseMode::MomentumAndSpring)
    {
        Shift(offset);
        // Left alone, the velocity would push the content out again on the corrected axes. An axis
        // that needed no correction keeps its speed.
        if (Mathf::Abs(offset.x) > kStoppedComponent)
            velocity.x = 0.0f;
        if (Mathf::Abs(offset.y) > kStoppedComponent)
            velocity.y = 0.0f;
        if (Mathf::Abs(offset.z) > kStoppedComponent)
            velocity.z = 0.0f;
        wheelImpulse = 0.0f;
        return true;
    }
    Vector3 target = ownTransform->get_localPosition() + offset;
    // Whole units, so the content comes to rest on a whole local position.
    target.x = static_cast<float>(Mathf::RoundToInt(target.x));
    target.y = static_cast<float>(Mathf::RoundToInt(target.y));
    KitSpringPanel* spring = KitSpringPanel::Begin(clipPanel->get_gameObject(), target, kSpringStartStrength);
    // Replaces the strength just passed to Begin, so 8 is the value left in the field.
    spring->strength = kSpringStrength;
    return true;
}

void KitScrollView::StopSpring()
{
    if (KitSpringPanel* spring = get_gameObject()->GetComponent<KitSpringPanel>(); KitAlive(spring))
        spring->set_enabled(false);
}

// Places the content by fractions of its travel, where x runs from left to right and y from top to
// bottom. The transform and the clip shift are both set from the same centre, so they stay
// matched.
void KitScrollView::ScrollToFraction(float x, float y, bool syncBars)
{
    FetchPanel();
    if (!KitAlive(clipPanel))
        return;
    // A running spring would otherwise carry on towards its old target after the jump.
    StopSpring();
    const Bounds bounds = ContentBounds();
    const Vector3 min = bounds.get_min();
    const Vector3 max = bounds.get_max();
    // Content with no extent on either axis has nothing to position by, so the view stays where it
    // is, though the spring has been stopped already.
    if (min.x == max.x || min.y == max.y)
        return;
    const Vector4 region = clipPanel->get_finalClipRegion();
    const float halfWidth = region.z * 0.5f;
    const float halfHeight = region.w * 0.5f;
    // These are the window centres at which content edge and window edge meet. For content from 0
    // to 1000 and a window 400 wide they are 200 and 800, so x = 0.25 puts the centre at 350.
    // Content of just 100 gives 200 and -100, which still lines up the left edges at 0 and the
    // right edges at 1.
    float left = min.x + halfWidth;
    float right = max.x - halfWidth;
    float bottom = min.y + halfHeight;
    float top = max.y - halfHeight;
    if (clipPanel->clipMode == KitClipMode::SoftEdges)
    {
        // The soft border widens the travel, so at either end the content edge lies inside the
        // faded strip. With softness 10, the range 200 to 800 becomes 190 to 810.
        left -= clipPanel->clipEdgeSoftness.x;
        right += clipPanel->clipEdgeSoftness.x;
        bottom -= clipPanel->clipEdgeSoftness.y;
        top += clipPanel->clipEdgeSoftness.y;
    }
    const float centreX = Mathf::Lerp(left, right, x);
    // Runs from top to bottom, because y grows downward as a fraction but upward in local space.
    const float centreY = Mathf::Lerp(top, bottom, y);
    Vector3 position = ownTransform->get_localPosition();
    if (AllowsHorizontal())
        position.x += region.x - centreX;
    if (AllowsVertical())
        position.y += region.y - centreY;
    ownTransform->set_localPosition(position);
    // A locked axis keeps the present centre, so its clip shift comes out unchanged.
    const float clipX = AllowsHorizontal() ? centreX : region.x;
    const float clipY = AllowsVertical() ? centreY : region.y;
    const Vector4 base = clipPanel->get_baseClipRegion();
    // An absolute shift from the base region, whereas Shift adds to the existing one.
    clipPanel->set_clipShift(Vector2(clipX - base.x, clipY - base.y));
    if (syncBars)
        SyncBars(dragTouchId == kNoTouch);
}

void KitScrollView::ScrollToStart()
{
    if (!get_enabled() || !get_gameObject()->get_activeInHierarchy())
        return;
    // Forces a new measurement, since the content may have changed since the last one.
    boundsValid = false;
    const Vector2 pivot = KitMath::PivotToFraction(contentAnchor);
    // The anchor's y counts upward and the scroll fraction downward, hence 1 - y: an anchor at (0,
    // 1) scrolls to (0, 0), the top left. The first pass leaves the bars alone; the second repeats
    // the placement and brings them into line.
    ScrollToFraction(pivot.x, 1.0f - pivot.y, false);
    ScrollToFraction(pivot.x, 1.0f - pivot.y, true);
}

void KitScrollView::MigrateLegacy()
{
    // An old scale of (1, 0) becomes Horizontal, (0, 1) Vertical and (1, 1) Both; anything else,
    // such as (0.5, 1), becomes Weighted with those weights. Clearing the scale afterwards keeps a
    // later call from overwriting axes.
    if (axes != ScrollAxes::Weighted && Vector3::Dot(legacyAxisScale, legacyAxisScale) > 0.001f)
    {
        const Vector2 scale(legacyAxisScale.x, legacyAxisScale.y);
        if (scale.x == 1.0f && scale.y == 0.0f)
            axes = ScrollAxes::Horizontal;
        else if (scale.x == 0.0f && scale.y == 1.0f)
            axes = ScrollAxes::Vertical;
        else if (scale.x == 1.0f && scale.y == 1.0f)
            axes = ScrollAxes::Both;
        else
        {
            axes = ScrollAxes::Weighted;
            axisWeights = scale;
        }
        legacyAxisScale = Vector3::get_zero();
    }
    // An anchor other than 0 counts as chosen and is kept. The old offset measured y the other
    // way, so it is flipped before the conversion.
    if (contentAnchor == 0 && (legacyResetOffset.x != 0.0f || legacyResetOffset.y != 0.0f))
    {
        contentAnchor = KitMath::FractionToPivot(Vector2(legacyResetOffset.x, 1.0f - legacyResetOffset.y));
        legacyResetOffset = Vector2(0.0f, 0.0f);
    }
}

void KitScrollView::Awake()
{
    ownTransform = get_transform();
    clipPanel = get_gameObject()->GetComponent<KitPanel>();
    // An unclipped panel would make KeepsInsidePanel return false, so the mode is raised to one
    // that constrains.
    if (KitAlive(clipPanel) && clipPanel->clipMode == KitClipMode::Unclipped)
        clipPanel->set_clipMode(KitClipMode::ConstrainOnly);
    MigrateLegacy();
}

void KitScrollView::OnEnable()
{
    get_activeViews()->Add(this);
    // The first enabling comes before Start, which then does the wiring; later ones wire the bars
    // here. Outside play mode the bars are left unwired.
    if (started && KestrumEngine::Application::get_isPlaying())
        WireBars();
}

void KitScrollView::Start()
{
    started = true;
    if (KestrumEngine::Application::get_isPlaying())
        WireBars();
}

void KitScrollView::OnDisable()
{
    get_activeViews()->Remove(this);
}

// Notices are optional, so null means that nobody listens.
void KitScrollView::Run(System::Action* notice)
{
    if (notice != nullptr)
        notice->Invoke();
}

// ClampToPanel is listed once for each overload, with a cast to pick the right one; SyncBars needs
// its cast for the same reason.
CORVANE_DEFINE_ENUM(KitScrollView::ScrollAxes, WidgetKitAssembly, "", "KitScrollView.ScrollAxes", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Horizontal), CORVANE_ENUM_VALUE(Vertical), CORVANE_ENUM_VALUE(Both),
                    CORVANE_ENUM_VALUE(Weighted))
CORVANE_DEFINE_ENUM(KitScrollView::ReleaseMode, WidgetKitAssembly, "", "KitScrollView.ReleaseMode",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(StopDead), CORVANE_ENUM_VALUE(Momentum),
                    CORVANE_ENUM_VALUE(MomentumAndSpring))
CORVANE_DEFINE_ENUM(KitScrollView::BarVisibility, WidgetKitAssembly, "", "KitScrollView.BarVisibility",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(Always), CORVANE_ENUM_VALUE(WhenOverflowing),
                    CORVANE_ENUM_VALUE(WhileMoving))
CORVANE_DEFINE_CLASS(
    KitScrollView, WidgetKitAssembly, "", "KitScrollView", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Scroll View")),
    CORVANE_FIELD(axes, corvane::kFieldPublic), CORVANE_FIELD(releaseMode, corvane::kFieldPublic),
    CORVANE_FIELD(keepInsidePanel, corvane::kFieldPublic), CORVANE_FIELD(lockWhenContentFits, corvane::kFieldPublic),
    CORVANE_FIELD(deferDragStart, corvane::kFieldPublic), CORVANE_FIELD(rubberBand, corvane::kFieldPublic),
    CORVANE_FIELD(wheelSensitivity, corvane::kFieldPublic), CORVANE_FIELD(inertia, corvane::kFieldPublic),
    CORVANE_FIELD(horizontalBar, corvane::kFieldPublic), CORVANE_FIELD(verticalBar, corvane::kFieldPublic),
    CORVANE_FIELD(barVisibility, corvane::kFieldPublic), CORVANE_FIELD(axisWeights, corvane::kFieldPublic),
    CORVANE_FIELD(contentAnchor, corvane::kFieldPublic), CORVANE_FIELD(onDragBegin, corvane::kFieldPublic),
    CORVANE_FIELD(onDragComplete, corvane::kFieldPublic), CORVANE_FIELD(onCoast, corvane::kFieldPublic),
    CORVANE_FIELD(onSettled, corvane::kFieldPublic), CORVANE_FIELD(centering, corvane::kFieldPublic),
    CORVANE_FIELD(legacyAxisScale, corvane::kFieldPublic), CORVANE_FIELD(legacyResetOffset, corvane::kFieldPublic),
    CORVANE_FIELD(ownTransform, corvane::kFieldPublic), CORVANE_FIELD(clipPanel, corvane::kFieldPublic),
    CORVANE_FIELD(dragPlane, corvane::kFieldPublic), CORVANE_FIELD(lastHitPoint, corvane::kFieldPublic),
    CORVANE_FIELD(held, corvane::kFieldPublic), CORVANE_FIELD(velocity, corvane::kFieldPublic),
    CORVANE_FIELD(wheelImpulse, corvane::kFieldPublic), CORVANE_FIELD(contentBounds, corvane::kFieldPublic),
    CORVANE_FIELD(boundsValid, corvane::kFieldPublic), CORVANE_FIELD(movable, corvane::kFieldPublic),
    CORVANE_FIELD(dragTouchId, corvane::kFieldPublic), CORVANE_FIELD(dragSlack, corvane::kFieldPublic),
    CORVANE_FIELD(dragBegun, corvane::kFieldPublic), CORVANE_FIELD(started, corvane::kFieldPublic),
    CORVANE_FIELD(syncingBars, corvane::kFieldPublic),
    CORVANE_METHOD_NAMED("SyncBars", static_cast<void (KitScrollView::*)(bool)>(&KitScrollView::SyncBars)),
    CORVANE_METHOD(ApplyBarValues), CORVANE_METHOD(OnBarMoved),
    CORVANE_STATIC_FIELD(s_ActiveViews, corvane::kFieldPrivate), CORVANE_METHOD(ContentBounds),
    CORVANE_METHOD(OverflowsHorizontally), CORVANE_METHOD(OverflowsVertically), CORVANE_METHOD(NeedsScrolling),
    CORVANE_METHOD(Shift), CORVANE_METHOD(ScrollToFraction), CORVANE_METHOD(HandlePress), CORVANE_METHOD(HandleDrag),
    CORVANE_METHOD(HandleWheel), CORVANE_METHOD(Awake, corvane::kMethodPrivate),
    CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(Start, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDisable, corvane::kMethodPrivate), CORVANE_METHOD(LateUpdate, corvane::kMethodPrivate),
    CORVANE_METHOD(AllowsHorizontal), CORVANE_METHOD(AllowsVertical),
    CORVANE_METHOD_NAMED("ClampToPanel", static_cast<bool (KitScrollView::*)(bool)>(&KitScrollView::ClampToPanel)),
    CORVANE_METHOD_NAMED("ClampToPanel",
                         static_cast<bool (KitScrollView::*)(bool, bool, bool)>(&KitScrollView::ClampToPanel)),
    CORVANE_METHOD(ForgetBounds), CORVANE_METHOD(IsBeingDragged), CORVANE_METHOD(ScrollToStart),
    CORVANE_METHOD(ShiftWorld), CORVANE_METHOD(StopSpring))
