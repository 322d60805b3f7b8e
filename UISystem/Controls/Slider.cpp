/*
 * Keeps a number within a range and shows it through the anchors of a fill rectangle and a handle,
 * or the fill amount of a filled image. Range changes and pointer drags end in SetValue, which
 * constrains, stores, redraws and then tells the listeners. CacheParts has to run before
 * RefreshVisuals when a part changes, because drawing relies on the cached parent tracks. An
 * animated value bypasses SetValue, so that path compares the fraction still on screen with the
 * new one.
 */
#include "UISystem/Controls/Slider.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/Images/Image.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::RectTransform;
using KestrumEngine::RectTransformUtility;
using KestrumEngine::Vector2;
using ui_graphics::Exists;

namespace slider_parts
{
// The rect transform of the part's parent, or none.
RectTransform* ParentRect(RectTransform* part)
{
    // The part is dereferenced unchecked, so callers test it with Exists first. A parent that is a
    // plain transform gives null through the cast.
    KestrumEngine::Transform* parent = part->get_parent();
    return Exists(parent) ? dynamic_cast<RectTransform*>(parent) : nullptr;
}

void SetAxis(Vector2& v, int32_t axis, float x)
{
    (axis == 0 ? v.x : v.y) = x;
}

float AxisOfVector(Vector2 v, int32_t axis)
{
    return axis == 0 ? v.x : v.y;
}
}

Slider::Slider()
{
    // SetValue invokes the event without a null check, so it has to exist from construction.
    valueChanged = ControlValueEvent::New();
}

float Slider::get_value()
{
    return integersOnly ? Mathf::Round(value) : value;
}

void Slider::SetValue(float input, bool notify)
{
    const float constrained = Constrain(input);
    // An unchanged value ends here without a redraw or an event, so callers that changed something
    // else redraw themselves. It also stops a listener that sets the same value again from
    // looping.
    if (value == constrained)
        return;
    value = constrained;
    RefreshVisuals();
    if (notify)
        valueChanged->Invoke(constrained);
}

float Slider::get_fraction()
{
    if (Mathf::Approximately(minimum, maximum))
        return 0.0f;
    // Uses the rounded value, so with whole numbers on 0..10 a fraction set to 0.25 becomes 2.5,
    // is stored as 2 and reads back as 0.2.
    return Mathf::Saturate(Mathf::InverseLerp(minimum, maximum, get_value()));
}

void Slider::set_fraction(float f)
{
    set_value(Mathf::Lerp(minimum, maximum, Mathf::Saturate(f)));
}

float Slider::Constrain(float input)
{
    const float clamped = input < minimum ? minimum : (input > maximum ? maximum : input);
    return integersOnly ? Mathf::Round(clamped) : clamped;
}

void Slider::set_minimum(float input)
{
    if (minimum == input)
        return;
    minimum = input;
    // The old value may now lie outside the range; this pulls it in and notifies if it moved.
    SetValue(value);
    // Needed even when the value stayed: 5 on 0..10 shows at 0.5, but at 0 once the minimum is 5.
    RefreshVisuals();
}

void Slider::set_maximum(float input)
{
    if (maximum == input)
        return;
    maximum = input;
    SetValue(value);
    RefreshVisuals();
}

void Slider::set_integersOnly(bool input)
{
    if (integersOnly == input)
        return;
    integersOnly = input;
    SetValue(value);
    RefreshVisuals();
}

void Slider::set_direction(int32_t input)
{
    if (direction == input)
        return;
    direction = input;
    RefreshVisuals();
}

void Slider::set_fillPart(RectTransform* input)
{
    if (fillPart == input)
        return;
    fillPart = input;
    CacheParts();
    RefreshVisuals();
}

void Slider::set_handle(RectTransform* input)
{
    if (handle == input)
        return;
    handle = input;
    CacheParts();
    RefreshVisuals();
}

void Slider::OnEnable()
{
    Selectable::OnEnable();
    CacheParts();
    // Constrains the stored value without notifying, since enabling is not a change made by the
    // user.
    SetValue(value, false);
    RefreshVisuals();
}

void Slider::OnRectTransformDimensionsChange()
{
    Selectable::OnRectTransformDimensionsChange();
    if (IsActive())
        RefreshVisuals();
}

float Slider::ShownFraction()
{
    const int32_t axis = Axis();
    if (Exists(fillTrack) && Exists(fillPart))
    {
        // Reads back what RefreshVisuals last wrote, so the two must use the same anchors and the
        // same reversal.
        if (Exists(fillAsImage) && fillAsImage->get_type() == KestrumEngine::UI::ImageType::Filled)
            return fillAsImage->get_fillAmount();
        return IsReversed() ? 1.0f - slider_parts::AxisOfVector(fillPart->get_anchorMin(), axis)
                            : slider_parts::AxisOfVector(fillPart->get_anchorMax(), axis);
    }
    if (Exists(handleTrack) && Exists(handle))
    {
        const float at = slider_parts::AxisOfVector(handle->get_anchorMin(), axis);
        return IsReversed() ? 1.0f - at : at;
    }
    // With no part to read, the current fraction stands in, and the animation path then sees no
    // difference.
    return get_fraction();
}

void Slider::OnDidApplyAnimationProperties()
{
    value = Constrain(value);
    // Must be read before the redraw, which overwrites the anchors that hold the old fraction.
    const float old = ShownFraction();
    RefreshVisuals();
    if (old != get_fraction())
        valueChanged->Invoke(value);
}

void Slider::DragTo(PointerEventRecord* eventData, KestrumEngine::Camera* camera)
{
    // The handle's track is preferred; a slider with only a fill is dragged along the fill's
    // track.
    RectTransform* clickRect = Exists(handleTrack) ? handleTrack : fillTrack;
    if (!Exists(clickRect))
        return;
    const int32_t axis = Axis();
    const KestrumEngine::Rect area = clickRect->get_rect();
    const float length = slider_parts::AxisOfVector(area.get_size(), axis);
    // A track without length has no place for the pointer.
    if (length <= 0.0f)
        return;
    Vector2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(clickRect, eventData->get_position(), camera, cursor))
        return;
    // The local point is relative to the pivot; subtracting the rect's corner measures it from the
    // track's start. On a track 200 long with a centred pivot, a pointer at 50 becomes 150; a grab
    // offset of 10 leaves 140, so the fraction is 0.7, or 0.3 when reversed.
    cursor = cursor - area.get_position();
    const float along = Mathf::Saturate(slider_parts::AxisOfVector(cursor - grabOffset, axis) / length);
    set_fraction(IsReversed() ? 1.0f - along : along);
}

void Slider::HandlePointerDown(PointerEventRecord* eventData)
{
    if (!CanDrag(eventData))
        return;
    Selectable::HandlePointerDown(eventData);
    // Clears the offset of an earlier grab, so a press beside the handle puts the value right
    // under the pointer.
    grabOffset = Vector2(0.0f, 0.0f);
    Vector2 local;
    if (Exists(handleTrack) && Exists(handle) &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, eventData->get_position(),
                                                           eventData->get_enterCamera()))
    {
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData->get_position(),
                                                                     eventData->get_pressCamera(), local))
            grabOffset = local;
        // A press on the handle only records the grab point; the value stays until a drag arrives,
        // so the handle doesn't jump.
        return;
    }
    DragTo(eventData, eventData->get_pressCamera());
}

void Slider::ReceiveDrag(PointerEventRecord* eventData)
{
    if (CanDrag(eventData))
        DragTo(eventData, eventData->get_pressCamera());
}

void Slider::CacheParts()
{
    if (Exists(fillPart))
    {
        fillAsImage = fillPart->GetComponent<KestrumEngine::UI::Image>();
        if (RectTransform* parent = slider_parts::ParentRect(fillPart))
            fillTrack = parent;
    }
    else
    {
        fillTrack = nullptr;
        fillAsImage = nullptr;
    }
    // Drawing and dragging test the track as well as the part, so a null track leaves the handle
    // out of both.
    handleTrack = Exists(handle) ? slider_parts::ParentRect(handle) : nullptr;
}

void Slider::RefreshVisuals()
{
    // Only draws: it neither changes the value nor notifies, so it can be called freely after any
    // change of layout.
    const float shown = get_fraction();
    const int32_t axis = Axis();
    if (Exists(fillTrack) && Exists(fillPart))
    {
        Vector2 lower{0.0f, 0.0f};
        Vector2 upper{1.0f, 1.0f};
        // A filled image keeps its rect stretched over the whole track and shows the fraction by
        // its fill amount alone. Otherwise one anchor moves: 0.3 spans 0 to 0.3, or 0.7 to 1 when
        // reversed.
        if (Exists(fillAsImage) && fillAsImage->get_type() == KestrumEngine::UI::ImageType::Filled)
            fillAsImage->set_fillAmount(shown);
        else if (IsReversed())
            slider_parts::SetAxis(lower, axis, 1.0f - shown);
        else
            slider_parts::SetAxis(upper, axis, shown);
        fillPart->set_anchorMin(lower);
        fillPart->set_anchorMax(upper);
    }
    if (Exists(handleTrack) && Exists(handle))
    {
        Vector2 lower{0.0f, 0.0f};
        Vector2 upper{1.0f, 1.0f};
        const float at = IsReversed() ? 1.0f - shown : shown;
        // Both anchors meet at one point along the axis and keep 0 to 1 across it, so the handle
        // sits at the fraction and stretches over the track's breadth.
        slider_parts::SetAxis(lower, axis, at);
        slider_parts::SetAxis(upper, axis, at);
        handle->set_anchorMin(lower);
        handle->set_anchorMax(upper);
    }
}

CORVANE_DEFINE_CLASS(
    Slider, UISystemAssembly, "KestrumEngine.UI", "Slider", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Slider", 33)),
    corvane::Implements<IDragReceiver>(), CORVANE_FIELD(fillPart, corvane::kFieldPublic),
    CORVANE_FIELD(handle, corvane::kFieldPublic), CORVANE_FIELD(minimum, corvane::kFieldPublic),
    CORVANE_FIELD(maximum, corvane::kFieldPublic), CORVANE_FIELD(integersOnly, corvane::kFieldPublic),
    CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(valueChanged, corvane::kFieldPublic),
    CORVANE_FIELD(grabOffset, corvane::kFieldPrivate), CORVANE_FIELD(fillAsImage, corvane::kFieldPrivate),
    CORVANE_FIELD(fillTrack, corvane::kFieldPrivate), CORVANE_FIELD(handleTrack, corvane::kFieldPrivate),
    CORVANE_METHOD(get_value), CORVANE_METHOD(set_value), CORVANE_METHOD(get_fraction), CORVANE_METHOD(set_fraction),
    CORVANE_METHOD(get_integersOnly), CORVANE_METHOD(set_integersOnly), CORVANE_METHOD(set_direction),
    CORVANE_METHOD(get_valueChanged), CORVANE_METHOD(StepSize), CORVANE_METHOD(ReceiveDrag), CORVANE_METHOD(OnEnable),
    CORVANE_METHOD(OnRectTransformDimensionsChange), CORVANE_METHOD(OnDidApplyAnimationProperties),
    CORVANE_METHOD(get_minimum), CORVANE_METHOD(set_minimum), CORVANE_METHOD(get_maximum), CORVANE_METHOD(set_maximum),
    CORVANE_METHOD(get_fillPart), CORVANE_METHOD(set_fillPart), CORVANE_METHOD(get_handle), CORVANE_METHOD(set_handle))
