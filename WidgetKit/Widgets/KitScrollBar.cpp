/*
 * Draws a thumb whose length is a fraction of the track and converts between its place and the
 * bar's value. Because the thumb takes up room, the value covers just the travel left to its
 * centre, and drawing and pointer measuring apply the same half-length inset so that they agree.
 * Without a live front widget both fall back to the slider's behaviour. Old serialized settings
 * are converted before the first report and redraw.
 */
#include "WidgetKit/Widgets/KitScrollBar.h"

#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/WidgetKitAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

void KitScrollBar::set_barLength(float value)
{
    const float length = Mathf::Saturate(value);
    if (length == barLength)
        return;
    barLength = length;
    // Set before the activity test, so a bar changed while inactive is redrawn by a later Update.
    // An active bar runs its change callbacks even though the value itself is the same, then
    // redraws.
    needsRefresh = true;
    if (!ZindleTools::GetActive(this))
        return;
    ReportChange(false);
    Refresh();
}

void KitScrollBar::UpgradeLegacy()
{
    // The upgrade is called from both Start and OnValidate. The marker 2 keeps a second call from
    // overwriting a newer value with the old one.
    if (legacyBarAxis == 2)
        return;
    rawValue = legacyScroll;
    // A vertical bar's old inverted flag meant filling upwards.
    if (legacyBarAxis == 0)
        direction = legacyReversed ? KitBarFill::FromRight : KitBarFill::FromLeft;
    else
        direction = legacyReversed ? KitBarFill::FromBottom : KitBarFill::FromTop;
    legacyBarAxis = 2;
}

void KitScrollBar::AfterStart()
{
    // The thumb is registered separately when it sits on an object of its own with a collider.
    // That collider is then told to fit the widget.
    KitSlider::AfterStart();
    if (KitAlive(frontWidget) && frontWidget->get_gameObject() != get_gameObject() &&
        HasCollider(frontWidget->get_gameObject()))
    {
        ListenAsHandle(frontWidget->get_gameObject());
        frontWidget->fitCollider = true;
    }
}

float KitScrollBar::ValueAtLocalPoint(Vector2 localPoint)
{
    if (!KitAlive(frontWidget))
        return KitSlider::ValueAtLocalPoint(localPoint);
    // For x from 0 to 200 and a length of 0.5, half is 0.25 and the centre travels from 50 to 150.
    // A point at 75 gives 0.25, or 0.75 on a backward bar.
    const float half = Mathf::Saturate(barLength) * 0.5f;
    corvane::Array<Vector3>* corners = frontWidget->LocalCornerPoints();
    const Vector3 c0 = (*corners)[0];
    const Vector3 c1 = (*corners)[1];
    const Vector3 c2 = (*corners)[2];
    const Vector3 c3 = (*corners)[3];
    const bool horizontal = RunsHorizontally();
    const float low = horizontal ? Mathf::Lerp(c0.x, c2.x, half) : Mathf::Lerp(c0.y, c1.y, half);
    const float high = horizontal ? Mathf::Lerp(c0.x, c2.x, 1.0f - half) : Mathf::Lerp(c3.y, c2.y, 1.0f - half);
    const float span = high - low;
    // A thumb of full length has no travel, so the value is kept and a division by zero avoided.
    if (span == 0.0f)
        return get_value();
    const float point = horizontal ? localPoint.x : localPoint.y;
    return RunsBackward() ? (high - point) / span : (point - low) / span;
}

void KitScrollBar::Refresh()
{
    if (!KitAlive(frontWidget))
    {
        KitSlider::Refresh();
        return;
    }
    // The base Refresh is not called on this path, so the flag is cleared here; otherwise Update
    // would redraw every frame.
    needsRefresh = false;
    const float half = Mathf::Saturate(barLength) * 0.5f;
    // With length 0.5 and value 0.25 the centre is 0.375 and the thumb covers 0.125 to 0.625; a
    // FromRight bar mirrors that to 0.375 to 0.875. At length 1 the thumb covers the whole track
    // whatever the value.
    const float centre = Mathf::Lerp(half, 1.0f - half, get_value());
    const float lo = centre - half;
    const float hi = centre + half;
    if (RunsHorizontally())
        frontWidget->set_drawFraction(direction == KitBarFill::FromRight ? Vector4(1.0f - hi, 0.0f, 1.0f - lo, 1.0f)
                                                                         : Vector4(lo, 0.0f, hi, 1.0f));
    else
        frontWidget->set_drawFraction(direction == KitBarFill::FromTop ? Vector4(0.0f, 1.0f - hi, 1.0f, 1.0f - lo)
                                                                       : Vector4(0.0f, lo, 1.0f, hi));
    if (KitAlive(knob))
    {
        // Read after the new fraction is set, so the knob lands in the middle of the thumb as now
        // drawn.
        const Vector4 rect = frontWidget->DrawRect();
        PlaceKnob(
            frontWidget->get_transform()->TransformPoint((rect.x + rect.z) * 0.5f, (rect.y + rect.w) * 0.5f, 0.0f));
    }
}

namespace kit_scroll_bar_obsolete
{
// Shared by both obsolete accessors in the class definition below.
constexpr const char* kValueObsolete = "Use 'value' instead";
}

using corvane::Attribute;

CORVANE_DEFINE_CLASS(
    KitScrollBar, WidgetKitAssembly, "", "KitScrollBar", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Zindle Scroll Bar")),
    CORVANE_FIELD(barLength, corvane::kFieldPublic), CORVANE_FIELD(legacyScroll, corvane::kFieldPublic),
    CORVANE_FIELD(legacyBarAxis, corvane::kFieldPublic),
    CORVANE_METHOD(get_scrollValue).With(Attribute<System::ObsoleteAttribute>(kit_scroll_bar_obsolete::kValueObsolete)),
    CORVANE_METHOD(set_scrollValue).With(Attribute<System::ObsoleteAttribute>(kit_scroll_bar_obsolete::kValueObsolete)),
    CORVANE_METHOD(get_value), CORVANE_METHOD(set_value))
