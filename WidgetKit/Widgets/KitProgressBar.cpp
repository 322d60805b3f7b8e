/*
 * Turns a stored number in 0..1 into a drawn bar, and a point on the screen back into a number. A
 * new value is clamped and snapped to steps; if what is shown changes, the bar is redrawn first
 * and its callbacks run afterwards, with the bar published in a static that callbacks and labels
 * read. Swapping a widget just sets a flag, which the next update turns into a redraw. Derived
 * bars replace the redraw, the measuring and the start-up steps, so the order in which these are
 * called matters to them.
 */
#include "WidgetKit/Widgets/KitProgressBar.h"

#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Physics/Collider.h"
#include "ScriptAPI/Physics/Collider2D.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/KitMath.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitBasicSprite.h"

namespace
{
// A label shows the value of the bar whose change is being reported.
struct CurrentProgressSource
{
    // Installs the hook while static objects are being initialised. ReportChange fills current for
    // as long as its callbacks run; with no live bar there, the hook returns false and leaves
    // value untouched.
    CurrentProgressSource()
    {
        UILabel::currentProgress = [](float& value) {
            KitProgressBar* bar = KitProgressBar::current;
            if (!KitAlive(bar))
                return false;
            value = bar->get_value();
            return true;
        };
    }
} s_CurrentProgressSource;
}

using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
// Serves two tests: an alpha must exceed it for the widget's collider to work, and a shown value
// below it hides the front widget in Refresh.
constexpr float kVisibleAlpha = 0.001f;
constexpr int32_t kMostSteps = 20;

// Couples alpha with input: a faded-out widget must not go on catching touches. The 2D collider is
// looked for when there is no live 3D one, so a widget with both has just the 3D one switched.
void SetWidgetAlpha(KitWidget* widget, float alpha)
{
    KestrumEngine::Color color = widget->get_color();
    color.a = alpha;
    widget->set_color(color);
    // Reads the colour back from the widget, so the colliders follow the alpha it really holds.
    const bool visible = widget->get_color().a > kVisibleAlpha;
    if (auto* collider = widget->GetComponent<KestrumEngine::Collider>(); KitAlive(collider))
        collider->set_enabled(visible);
    else if (auto* collider2D = widget->GetComponent<KestrumEngine::Collider2D>(); KitAlive(collider2D))
        collider2D->set_enabled(visible);
}

Vector3 Midpoint(Vector3 a, Vector3 b)
{
    return (a + b) * 0.5f;
}
}

// Falls back to the bar's own transform and keeps it, so a derived control may set another
// transform beforehand.
KestrumEngine::Transform* KitProgressBar::get_barTransform()
{
    if (!KitAlive(barTransform))
        barTransform = get_transform();
    return barTransform;
}

// Looked up by the object's layer and cached until the camera dies. The lookup may still yield no
// live camera, which ValueAtScreenPoint checks for.
KestrumEngine::Camera* KitProgressBar::get_barCamera()
{
    if (!KitAlive(barCamera))
        barCamera = ZindleTools::FindLayerCamera(get_gameObject()->get_layer());
    return barCamera;
}

// Marks the bar instead of drawing, so several widget changes in one frame cost one redraw in
// Update. set_fillDirection, by contrast, redraws at once.
void KitProgressBar::set_frontWidget(KitWidget* value)
{
    if (frontWidget == value)
        return;
    frontWidget = value;
    needsRefresh = true;
}

void KitProgressBar::set_backWidget(KitWidget* value)
{
    if (backWidget == value)
        return;
    backWidget = value;
    needsRefresh = true;
}

void KitProgressBar::set_fillDirection(KitBarFill value)
{
    if (direction == value)
        return;
    direction = value;
    Refresh();
}

// With n steps there are n - 1 intervals. For stepCount 5 and rawValue 0.3, 0.3 * 4 = 1.2 rounds
// to 1, which gives 0.25. The test for fewer than two steps also keeps the divisor from being
// zero.
float KitProgressBar::get_value()
{
    if (stepCount < 2)
        return rawValue;
    const float steps = static_cast<float>(stepCount - 1);
    return static_cast<float>(Mathf::RoundToInt(rawValue * steps)) / steps;
}

void KitProgressBar::set_value(float value)
{
    const float clamped = Mathf::Saturate(value);
    if (clamped == rawValue)
        return;
    // Compares shown values, not raw ones. With 5 steps, going from 0.3 to 0.35 stores 0.35, but
    // both show 0.25, so nothing is redrawn or reported.
    const float shownBefore = get_value();
    rawValue = clamped;
    if (get_value() == shownBefore)
        return;
    Refresh();
    if (ZindleTools::GetActive(this) && EventDelegate::AnyCallable(onChange))
        ReportChange(false);
}

// The static current doubles as a lock: a bar changed from inside a callback still stores and
// redraws its value but is not reported, which stops two linked bars from calling each other
// endlessly. Passing true skips the test for callable entries, though a null list still returns
// early.
void KitProgressBar::ReportChange(bool evenWhenNoneCallable)
{
    if (current != nullptr || onChange == nullptr || (!evenWhenNoneCallable && !EventDelegate::AnyCallable(onChange)))
        return;
    current = this;
    EventDelegate::CallAll(onChange);
    current = nullptr;
}

// The front widget decides, then the back one; the knob's alpha is not consulted, and a bar with
// neither widget counts as opaque.
float KitProgressBar::get_opacity()
{
    if (KitAlive(frontWidget))
        return frontWidget->get_color().a;
    if (KitAlive(backWidget))
        return backWidget->get_color().a;
    return 1.0f;
}

void KitProgressBar::set_opacity(float value)
{
    if (KitAlive(frontWidget))
        SetWidgetAlpha(frontWidget, value);
    if (KitAlive(backWidget))
        SetWidgetAlpha(backWidget, value);
    if (KitAlive(knob))
        if (auto* widget = knob->GetComponent<KitWidget>(); KitAlive(widget))
            SetWidgetAlpha(widget, value);
}

// Casts a ray from the camera through the point onto the plane of the bar and measures the hit in
// the bar's local space. Without a camera or a hit it returns the present value, so a caller that
// sets the result leaves the bar where it is.
float KitProgressBar::ValueAtScreenPoint(Vector2 screenPoint)
{
    KestrumEngine::Transform* own = get_barTransform();
    KestrumEngine::Camera* camera = get_barCamera();
    if (!KitAlive(camera))
        return get_value();
    const KestrumEngine::Plane plane(own->get_rotation() * Vector3(0.0f, 0.0f, -1.0f), own->get_position());
    const KestrumEngine::Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    float distance = 0.0f;
    if (!plane.Raycast(ray, distance))
        return get_value();
    const Vector3 local = own->InverseTransformPoint(ray.PointAt(distance));
    return ValueAtLocalPoint(Vector2(local.x, local.y));
}

// Corner 0 is the low corner and corner 2 the one opposite. With x running from -100 to 100, a
// point at 50 gives 150 / 200 = 0.75, or 0.25 when the bar runs backward. Points outside the
// widget give results outside 0..1, which set_value clamps.
float KitProgressBar::ValueAtLocalPoint(Vector2 localPoint)
{
    if (!KitAlive(frontWidget))
        return get_value();
    corvane::Array<Vector3>* corners = frontWidget->LocalCornerPoints();
    const Vector3 low = (*corners)[0];
    const Vector3 size = (*corners)[2] - low;
    const float along = RunsHorizontally() ? (localPoint.x - low.x) / size.x : (localPoint.y - low.y) / size.y;
    return RunsBackward() ? 1.0f - along : along;
}

void KitProgressBar::Refresh()
{
    // Cleared here so that Update does not draw again; an override that skips this method has to
    // clear the flag itself.
    needsRefresh = false;
    bool hide = false;
    const float shown = get_value();
    if (KitAlive(frontWidget))
    {
        auto* sprite = dynamic_cast<KitBasicSprite*>(frontWidget);
        if (sprite != nullptr && sprite->get_drawMode() == KitSpriteDrawMode::Progress)
        {
            const auto sweep = static_cast<KitFillSweep>(sprite->fillDirection);
            // The two straight sweeps are made to follow the bar's direction. A sprite with
            // another kind of sweep keeps its own setting and just receives the fraction.
            if (sweep == KitFillSweep::Horizontal || sweep == KitFillSweep::Vertical)
            {
                sprite->set_fillDirection(RunsHorizontally() ? KitFillSweep::Horizontal : KitFillSweep::Vertical);
                sprite->set_invertFill(RunsBackward());
            }
            sprite->set_fillFraction(shown);
        }
        else
        {
            // The vector holds left, bottom, right and top as fractions of the widget. A FromRight
            // bar showing 0.25 gets (0.75, 0, 1, 1), its right quarter; a FromBottom bar gets (0,
            // 0, 1, 0.25).
            const bool backward = RunsBackward();
            frontWidget->set_drawFraction(
                RunsHorizontally()
                    ? (backward ? Vector4(1.0f - shown, 0.0f, 1.0f, 1.0f) : Vector4(0.0f, 0.0f, shown, 1.0f))
                    : (backward ? Vector4(0.0f, 1.0f - shown, 1.0f, 1.0f) : Vector4(0.0f, 0.0f, 1.0f, shown)));
            // An earlier refresh near zero may have disabled the widget, so it is enabled again
            // before the new value is judged.
            frontWidget->set_enabled(true);
            hide = shown < kVisibleAlpha;
        }
    }
    KitWidget* reference = KitAlive(frontWidget) ? frontWidget : (KitAlive(backWidget) ? backWidget : nullptr);
    if (KitAlive(knob) && reference != nullptr)
    {
        corvane::Array<Vector3>* local = reference->LocalCornerPoints();
        // Copies the corners, so the insets below do not alter the array the widget returned. They
        // run bottom left, top left, top right, bottom right.
        Vector3 corners[4] = {(*local)[0], (*local)[1], (*local)[2], (*local)[3]};
        const Vector4 border = reference->get_borderInsets();
        corners[0].x += border.x;
        corners[1].x += border.x;
        corners[2].x -= border.z;
        corners[3].x -= border.z;
        corners[0].y += border.y;
        corners[3].y += border.y;
        corners[1].y -= border.w;
        corners[2].y -= border.w;
        KestrumEngine::Transform* space = reference->get_transform();
        for (Vector3& corner : corners)
            corner = space->TransformPoint(corner);
        const bool horizontal = RunsHorizontally();
        // The knob travels between the middles of two opposite edges, inside the borders. At 0.25
        // a backward bar places it at 0.75 of the way from the left or bottom edge.
        const Vector3 start = horizontal ? Midpoint(corners[0], corners[1]) : Midpoint(corners[0], corners[3]);
        const Vector3 end = horizontal ? Midpoint(corners[2], corners[3]) : Midpoint(corners[1], corners[2]);
        PlaceKnob(Vector3::Lerp(start, end, RunsBackward() ? 1.0f - shown : shown));
    }
    // Left until the knob is placed, because the front widget may be the reference for it. The
    // flag is set just where the front widget is alive, so no further check is needed.
    if (hide)
        frontWidget->set_enabled(false);
}

// The caller must have checked the knob. Under a parent, the local position is rounded to whole
// units with z set to 0, so 12.4 becomes 12; without one, the world point is used as it is. Tiny
// differences are skipped to avoid needless transform writes.
void KitProgressBar::PlaceKnob(Vector3 worldPoint)
{
    KestrumEngine::Transform* parent = knob->get_parent();
    if (KitAlive(parent))
    {
        Vector3 local = parent->InverseTransformPoint(worldPoint);
        local = Vector3(static_cast<float>(Mathf::RoundToInt(local.x)), static_cast<float>(Mathf::RoundToInt(local.y)),
                        0.0f);
        if ((knob->get_localPosition() - local).get_magnitude() > 0.001f)
            knob->set_localPosition(local);
        return;
    }
    if ((knob->get_position() - worldPoint).get_magnitude() > 0.00001f)
        knob->set_position(worldPoint);
}

void KitProgressBar::Start()
{
    // Comes first because a derived bar may replace the value and direction here, and the report
    // and redraw below must see the converted ones.
    UpgradeLegacy();
    if (KestrumEngine::Application::get_isPlaying())
    {
        if (KitAlive(backWidget))
            backWidget->fitCollider = true;
        AfterStart();
        // Reports the starting value once in play mode, so listeners pick it up without waiting
        // for a change.
        ReportChange(true);
    }
    Refresh();
}

void KitProgressBar::Update()
{
    if (needsRefresh)
        Refresh();
}

void KitProgressBar::OnValidate()
{
    const bool live = ZindleTools::GetActive(this);
    if (live)
    {
        UpgradeLegacy();
        needsRefresh = true;
    }
    // Clamped after the upgrade, which can copy an old value straight into rawValue. Writing the
    // field directly also means that no callback runs. Step counts end up in 0..20: -3 becomes 0
    // and 35 becomes 20.
    rawValue = Mathf::Saturate(rawValue);
    stepCount = stepCount < 0 ? 0 : (stepCount > kMostSteps ? kMostSteps : stepCount);
    if (live)
        Refresh();
}

CORVANE_DEFINE_ENUM(KitBarFill, WidgetKitAssembly, "", "KitBarFill", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(FromLeft), CORVANE_ENUM_VALUE(FromRight), CORVANE_ENUM_VALUE(FromBottom),
                    CORVANE_ENUM_VALUE(FromTop))
CORVANE_DEFINE_CLASS(KitProgressBar, WidgetKitAssembly, "", "KitProgressBar", corvane::kClassPublic,
                     CORVANE_FIELD(dragEnded, corvane::kFieldPublic), CORVANE_FIELD(knob, corvane::kFieldPublic),
                     CORVANE_FIELD(backWidget, corvane::kFieldPublic),
                     CORVANE_FIELD(frontWidget, corvane::kFieldPublic), CORVANE_FIELD(rawValue, corvane::kFieldPublic),
                     CORVANE_FIELD(direction, corvane::kFieldPublic),
                     CORVANE_FIELD(barTransform, corvane::kFieldPublic),
                     CORVANE_FIELD(needsRefresh, corvane::kFieldPublic),
                     CORVANE_FIELD(barCamera, corvane::kFieldPublic), CORVANE_FIELD(grabOffset, corvane::kFieldPublic),
                     CORVANE_FIELD(stepCount, corvane::kFieldPublic), CORVANE_FIELD(onChange, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_METHOD(ValueAtLocalPoint),
                     CORVANE_METHOD(Refresh), CORVANE_METHOD(UpgradeLegacy), CORVANE_METHOD(AfterStart),
                     CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate),
                     CORVANE_METHOD(OnValidate, corvane::kMethodPrivate), CORVANE_METHOD(PlaceKnob),
                     CORVANE_METHOD(RunsBackward), CORVANE_METHOD(RunsHorizontally), CORVANE_METHOD(ValueAtScreenPoint),
                     CORVANE_METHOD(get_fillDirection), CORVANE_METHOD(get_opacity), CORVANE_METHOD(get_value),
                     CORVANE_METHOD(set_fillDirection), CORVANE_METHOD(set_opacity), CORVANE_METHOD(set_value))
