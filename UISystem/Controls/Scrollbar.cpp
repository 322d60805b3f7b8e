/*
 * Keeps one number between 0 and 1 in step with the handle's anchors on its track, whether it
 * comes from a caller, a drag or a held press. Changes made here go through SetValue, which clamps
 * the input, compares what readers would see and only then redraws and notifies. A press starts a
 * coroutine that pages for as long as pressWithoutDrag is set; a release or the start of a drag
 * clears that flag. The track is the handle's parent, so CacheParts has to run after the handle
 * changes and before the visuals are redrawn.
 */
#include "UISystem/Controls/Scrollbar.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "ScriptAPI/UI/RectTransformUtility.h"
#include "UISystem/EventSystem/AxisEventRecord.h"
#include "UISystem/EventSystem/EventReceivers.h"
#include "UISystem/EventSystem/PointerEventRecord.h"
#include "UISystem/Graphics/LiveObject.h"
#include "UISystem/UISystemAssembly.h"

using KestrumEngine::Mathf;
using KestrumEngine::Rect;
using KestrumEngine::RectTransform;
using KestrumEngine::RectTransformUtility;
using KestrumEngine::Vector2;
using ui_graphics::Exists;

Scrollbar::Scrollbar()
{
    // Created up front because SetValue invokes it without a null check.
    valueChanged = ControlValueEvent::New();
}

float Scrollbar::get_value()
{
    // Zero or one step means a continuous value, and returning here also keeps the division below
    // from dividing by zero.
    if (stepCount <= 1)
        return value;
    // Five steps leave four intervals: a stored 0.3 becomes 1.2, rounds to 1 and reads as 0.25.
    const float steps = static_cast<float>(stepCount - 1);
    return Mathf::Round(value * steps) / steps;
}

void Scrollbar::SetValue(float input, bool notify)
{
    // The value readers see decides: a new input on the same step changes nothing for them.
    const float previous = get_value();
    // The raw input is stored even when the step stays the same. With five steps, going from 0.25
    // to 0.3 stores 0.3, but neither redraws nor notifies.
    value = Mathf::Saturate(input);
    if (previous == get_value())
        return;
    RefreshVisuals();
    if (notify)
        valueChanged->Invoke(get_value());
}

void Scrollbar::set_handleSize(float input)
{
    const float kept = Mathf::Saturate(input);
    if (kept != handleSize)
        handleSize = kept;
    RefreshVisuals();
}

void Scrollbar::set_stepCount(int32_t input)
{
    if (input == stepCount)
        return;
    stepCount = input;
    // The new count is already in place, so SetValue compares two values on the new steps and
    // returns early for a stored value in range. The separate refresh below is what moves the
    // handle onto its step.
    SetValue(value, true);
    RefreshVisuals();
}

void Scrollbar::set_handle(RectTransform* input)
{
    if (input == handle)
        return;
    handle = input;
    // The track belongs to the handle, so it is looked up again before RefreshVisuals uses it.
    CacheParts();
    RefreshVisuals();
}

void Scrollbar::set_direction(int32_t input)
{
    if (input == direction)
        return;
    direction = input;
    RefreshVisuals();
}

void Scrollbar::CacheParts()
{
    // The handle's anchors are fractions of its parent, which is why the parent serves as the
    // track. Without a handle, a parent or a RectTransform on it, the track is null and the
    // visuals and drags do nothing.
    KestrumEngine::Transform* parent = Exists(handle) ? handle->get_parent() : nullptr;
    track = Exists(parent) ? parent->GetComponent<RectTransform>() : nullptr;
}

void Scrollbar::RefreshVisuals()
{
    if (!Exists(track) || !Exists(handle))
        return;
    // Across the bar the anchors stay at 0 and 1, so the handle fills the track's thickness; only
    // the axis picked below is changed.
    Vector2 lower(0.0f, 0.0f);
    Vector2 upper(1.0f, 1.0f);
    // The handle's low end can travel only the part of the track it does not cover. With value 0.2
    // and size 0.25 the movement is 0.15, giving anchors 0.15 to 0.40, or 0.60 to 0.85 when
    // reversed.
    const float movement = get_value() * (1.0f - handleSize);
    float& low = Axis() == 0 ? lower.x : lower.y;
    float& high = Axis() == 0 ? upper.x : upper.y;
    if (IsReversed())
    {
        low = 1.0f - movement - handleSize;
        high = 1.0f - movement;
    }
    else
    {
        low = movement;
        high = movement + handleSize;
    }
    handle->set_anchorMin(lower);
    handle->set_anchorMax(upper);
}

void Scrollbar::DragTo(PointerEventRecord* eventData)
{
    if (eventData->get_button() != PointerButton::Left || !Exists(track))
        return;
    Vector2 cursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(track, eventData->get_position(),
                                                                  eventData->get_pressCamera(), cursor))
        return;
    const Rect trackRect = track->get_rect();
    // The size less sizeDelta is the part that comes from the anchors alone. Taking off half of it
    // turns the wanted centre into the low corner, measured from the track's own corner.
    const Vector2 handleSizeNow = handle->get_rect().get_size();
    const Vector2 corner =
        cursor - grabOffset - trackRect.get_position() - (handleSizeNow - handle->get_sizeDelta()) * 0.5f;
    const float length = Axis() == 0 ? trackRect.width : trackRect.height;
    // On a track 200 long with size 0.25, 150 remains. A cursor at 100 with no grab offset puts
    // the corner at 75, and 75 / 150 gives 0.5.
    const float remaining = length * (1.0f - handleSize);
    // A track the handle fills leaves nowhere to drag to.
    if (remaining <= 0.0f)
        return;
    // 0 and 1 run along x, 2 and 3 along y; the odd ones count from the far end. SetValue clamps a
    // cursor beyond either end.
    switch (direction)
    {
    case 0: SetValue(corner.x / remaining, true); break;
    case 1: SetValue(1.0f - corner.x / remaining, true); break;
    case 2: SetValue(corner.y / remaining, true); break;
    case 3: SetValue(1.0f - corner.y / remaining, true); break;
    default: break;
    }
}

void Scrollbar::HandlePointerDown(PointerEventRecord* eventData)
{
    if (!CanDrag(eventData))
        return;
    Selectable::HandlePointerDown(eventData);
    // Has to be set before the coroutine starts, since its loop runs only while this is true.
    pressWithoutDrag = true;
    repeatRoutine = StartCoroutine(PageWhileHeld(this, eventData));
}

void Scrollbar::HandlePointerUp(PointerEventRecord* eventData)
{
    Selectable::HandlePointerUp(eventData);
    // The coroutine is not stopped here; it finds the flag cleared at its next check and ends by
    // itself.
    pressWithoutDrag = false;
}

corvane::Enumerator Scrollbar::PageWhileHeld(Scrollbar* scrollbar, PointerEventRecord* eventData)
{
    while (scrollbar->pressWithoutDrag)
    {
        // Handle and pointer position are read afresh on each pass, so paging pauses while the
        // handle lies under the pointer and resumes if the pointer leaves it during the same
        // press.
        RectTransform* handle = scrollbar->handle;
        Vector2 local;
        if (Exists(handle) &&
            !RectTransformUtility::RectangleContainsScreenPoint(handle, eventData->get_position(),
                                                                eventData->get_enterCamera()) &&
            RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData->get_position(),
                                                                     eventData->get_pressCamera(), local))
        {
            // The point is local to the handle, so its sign tells on which side of the handle's
            // pivot the pointer lies.
            const float along = axis_control::AxisOf(scrollbar->direction) == 0 ? local.x : local.y;
            const float page = along < 0.0f ? -scrollbar->handleSize : scrollbar->handleSize;
            scrollbar->set_value(scrollbar->get_value() + page);
        }
        co_yield KestrumEngine::WaitForEndOfFrame::New();
    }
    scrollbar->repeatRoutine = nullptr;
}

void Scrollbar::ReceiveDragBegin(PointerEventRecord* eventData)
{
    // Cleared before the checks, so paging ends even when the drag itself is refused.
    pressWithoutDrag = false;
    if (!CanDrag(eventData) || !Exists(track))
        return;
    // Zero centres the handle on the cursor when the drag starts beside it. A drag that starts on
    // the handle keeps the grabbed spot under the cursor instead, so the handle does not jump.
    grabOffset = Vector2(0.0f, 0.0f);
    Vector2 local;
    if (Exists(handle) &&
        RectTransformUtility::RectangleContainsScreenPoint(handle, eventData->get_position(),
                                                           eventData->get_enterCamera()) &&
        RectTransformUtility::ScreenPointToLocalPointInRectangle(handle, eventData->get_position(),
                                                                 eventData->get_pressCamera(), local))
        grabOffset = local - handle->get_rect().get_center();
}

void Scrollbar::ReceiveDrag(PointerEventRecord* eventData)
{
    if (CanDrag(eventData) && Exists(track))
        DragTo(eventData);
}

void Scrollbar::OnEnable()
{
    Selectable::OnEnable();
    CacheParts();
    // Brings a stored value outside 0..1 back into range without telling listeners. SetValue skips
    // the redraw when nothing changes, hence the explicit refresh after it.
    SetValue(value, false);
    RefreshVisuals();
}

void Scrollbar::OnRectTransformDimensionsChange()
{
    Selectable::OnRectTransformDimensionsChange();
    // While inactive the redraw can wait, because OnEnable does it.
    if (IsActive())
        RefreshVisuals();
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

// Only the two drag receivers are listed here; the pointer-down and pointer-up receivers are in
// Selectable's definition, whose handlers this class overrides.
CORVANE_DEFINE_CLASS(
    Scrollbar, UISystemAssembly, "KestrumEngine.UI", "Scrollbar", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("UI/Scrollbar", 34)),
    corvane::Implements<IDragBeginReceiver, IDragReceiver>(), CORVANE_FIELD(handle, corvane::kFieldPublic),
    CORVANE_FIELD(value, corvane::kFieldPublic), CORVANE_FIELD(handleSize, corvane::kFieldPublic),
    CORVANE_FIELD(stepCount, corvane::kFieldPublic), CORVANE_FIELD(valueChanged, corvane::kFieldPublic),
    CORVANE_FIELD(track, corvane::kFieldPrivate), CORVANE_FIELD(grabOffset, corvane::kFieldPrivate),
    CORVANE_FIELD(repeatRoutine, corvane::kFieldPrivate), CORVANE_FIELD(pressWithoutDrag, corvane::kFieldPrivate),
    CORVANE_METHOD(get_value), CORVANE_METHOD(set_value), CORVANE_METHOD(SetValue), CORVANE_METHOD(get_handleSize),
    CORVANE_METHOD(set_handleSize), CORVANE_METHOD(get_stepCount), CORVANE_METHOD(set_stepCount),
    CORVANE_METHOD(get_handle), CORVANE_METHOD(set_handle), CORVANE_METHOD(set_direction),
    CORVANE_METHOD(get_valueChanged), CORVANE_METHOD(StepSize), CORVANE_METHOD(ReceiveDragBegin),
    CORVANE_METHOD(ReceiveDrag), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnRectTransformDimensionsChange))
