/*
 * Works out the new value of a slider or scroll bar for one event. Handle picks a step by event
 * type, and each step returns the value to use, which is currentValue when nothing moved. A press
 * takes the hot control and starts either a drag, whose origin is kept per control between events,
 * or paging in the trough, which repaint repeats while the button is held. Paging shares its side
 * and next step time through GUI. Values and pixels are converted through PixelsPerValue, which is
 * negative when the range runs backwards.
 */
#include "ScriptAPI/IMGUI/SliderHandler.h"

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/IMGUI/Event.h"
#include "ScriptAPI/IMGUI/GUI.h"
#include "ScriptAPI/IMGUI/GUIContent.h"
#include "ScriptAPI/IMGUI/GUIScriptSupport.h"
#include "ScriptAPI/IMGUI/GUIStyle.h"
#include "ScriptAPI/IMGUI/GUIUtility.h"
#include "ScriptAPI/IMGUI/RectOffset.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <algorithm>

namespace KestrumEngine
{
namespace
{
constexpr float kMinimumHitSize = 12.0f;
constexpr float kPageStepShare = 0.9f;

Vector2 SliderPointer()
{
    return gui_script::CurrentEvent().get_mousePosition();
}
}

float SliderHandler::LowerBound() const
{
    return std::min(start, end);
}

// The value marks the start of a span of length size, so it must stop short of the end: range 0 to
// 100 with size 20 gives 80.
float SliderHandler::UpperBound() const
{
    return std::max(start, end) - size;
}

float SliderHandler::ClampToRange(float value) const
{
    if (value < LowerBound())
        return LowerBound();
    if (value > UpperBound())
        return UpperBound();
    return value;
}

float SliderHandler::PointerAlongAxis() const
{
    const Vector2 pointer = SliderPointer();
    return horizontal ? pointer.x - position.x : pointer.y - position.y;
}

// A fixed size in the style wins. Zero means none is set, and the style's padding then gives the
// length.
float SliderHandler::ThumbExtent() const
{
    GUIStyle& thumbStyle = corvane::Required(thumb);
    if (horizontal)
    {
        const float fixed = thumbStyle.get_fixedWidth();
        return fixed != 0.0f ? fixed : static_cast<float>(thumbStyle.get_padding()->get_horizontal());
    }
    const float fixed = thumbStyle.get_fixedHeight();
    return fixed != 0.0f ? fixed : static_cast<float>(thumbStyle.get_padding()->get_vertical());
}

// The thumb's own length is taken off the track, so that it stays inside at the far end. Width
// 220, padding 10, thumb 10 and range 0 to 100 give 200 / 100 = 2 pixels per unit. Equal start and
// end would divide by zero; HandleMouseDown and HandleRepaint turn that range away first.
float SliderHandler::PixelsPerValue() const
{
    RectOffset* padding = corvane::Required(slider).get_padding();
    if (horizontal)
        return (position.width - static_cast<float>(padding->get_horizontal()) - ThumbExtent()) / (end - start);
    return (position.height - static_cast<float>(padding->get_vertical()) - ThumbExtent()) / (end - start);
}

Rect SliderHandler::ThumbRectangle() const
{
    const float value = ClampToRange(currentValue);
    const float perValue = PixelsPerValue();
    RectOffset* padding = corvane::Required(slider).get_padding();
    const float left = static_cast<float>(padding->get_left());
    const float top = static_cast<float>(padding->get_top());
    const float across = static_cast<float>(horizontal ? padding->get_vertical() : padding->get_horizontal());
    const float extent = ThumbExtent();
    if (horizontal)
    {
        // At 2 pixels per unit, value 30, size 20, thumb 10 and left padding 5, the thumb starts
        // 60 + 5 = 65 pixels in and is 40 + 10 = 50 wide.
        if (start < end)
            return Rect(position.x + perValue * (value - start) + left, position.y + top, perValue * size + extent,
                        position.height - across);
        // In a backward range perValue is negative, so subtracting perValue * size lengthens the
        // thumb. From 100 to 0 at -2, value 30 and size 20 give an offset of -2 * (50 - 100) =
        // 100, before padding, and a width of 10 + 40 = 50.
        return Rect(position.x + perValue * (value + size - start) + left, position.y, extent - perValue * size,
                    position.height);
    }
    if (start < end)
        return Rect(position.x + left, position.y + perValue * (value - start) + top, position.width - across,
                    perValue * size + extent);
    return Rect(position.x + left, position.y + perValue * (value + size - start) + top, position.width - across,
                extent - perValue * size);
}

Rect SliderHandler::ThumbHitRect() const
{
    Rect hit = ThumbRectangle();
    // A thin thumb is widened about its centre to be easier to press: 4 wide at x 50 becomes 12
    // wide at x 46, with the centre still at 52. Drawing uses the real rectangle.
    if (hit.width < kMinimumHitSize)
    {
        hit.x += (hit.width - kMinimumHitSize) / 2.0f;
        hit.width = kMinimumHitSize;
    }
    if (hit.height < kMinimumHitSize)
    {
        hit.y += (hit.height - kMinimumHitSize) / 2.0f;
        hit.height = kMinimumHitSize;
    }
    return hit;
}

// The result is not clamped. With start 0, size 0, a 10 pixel thumb and 2 pixels per unit, a
// pointer at 105 gives (105 - 5) / 2 = 50.
float SliderHandler::ValueAtPointer() const
{
    const Rect thumbRect = ThumbRectangle();
    const float half = (horizontal ? thumbRect.width : thumbRect.height) / 2.0f;
    return start + (PointerAlongAxis() - half) / PixelsPerValue() - size / 2.0f;
}

// The far edge of the thumb, measured from the slider's own edge so that it compares directly with
// PointerAlongAxis.
float SliderHandler::PageUpLimit() const
{
    const Rect thumbRect = ThumbRectangle();
    return horizontal ? thumbRect.x + thumbRect.width - position.x : thumbRect.y + thumbRect.height - position.y;
}

// Gives 1 or -1 and never 0, which the shared trough side uses for no paging. A pointer inside the
// thumb also gives 1, so callers rule that case out first.
int32_t SliderHandler::ThumbSideOfPointer() const
{
    const Rect thumbRect = ThumbRectangle();
    const Vector2 pointer = SliderPointer();
    return (horizontal ? pointer.x > thumbRect.x : pointer.y > thumbRect.y) ? 1 : -1;
}

bool SliderHandler::UsesPageSteps() const
{
    return size != 0.0f && GUI::get_usePageScrollbars();
}

float SliderHandler::PageStepValue() const
{
    float step = kPageStepShare * size;
    // Turning the sign makes the thumb move towards the pointer in a backward range as well. With
    // size 20 the step is 18: from 30, a press past the thumb gives 48 in a range 0 to 100, but 12
    // in 100 to 0.
    if (start > end)
        step = -step;
    return PointerAlongAxis() > PageUpLimit() ? ClampToRange(currentValue + step) : ClampToRange(currentValue - step);
}

SliderState& SliderHandler::DragState() const
{
    corvane::Object* state =
        GUIUtility::GetStateObject(System::Type::From(SliderState::CorvaneStaticClass()), controlId);
    if (state == nullptr || &state->GetClass() != &SliderState::CorvaneStaticClass())
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidCastException", "SliderState");
    return *static_cast<SliderState*>(state);
}

void SliderHandler::BeginDrag(float value) const
{
    SliderState& state = DragState();
    state.dragStartPointer = PointerAlongAxis();
    state.dragStartValue = value;
    state.isDragging = true;
}

float SliderHandler::Handle()
{
    // The steps below use both styles without a check of their own.
    if (slider == nullptr || thumb == nullptr)
        return currentValue;
    switch (gui_script::CurrentEvent().GetTypeForControl(controlId))
    {
    case Event::kMouseDown: return HandleMouseDown();
    case gui_script::kMouseUpType: return HandleMouseUp();
    case Event::kMouseDrag: return HandleMouseDrag();
    case Event::kRepaint: return HandleRepaint();
    default: return currentValue;
    }
}

float SliderHandler::HandleMouseDown()
{
    if (!position.Contains(SliderPointer()) || start == end)
        return currentValue;
    // Cleared before the press is sorted out, because HandleRepaint takes a side other than 0 as
    // paging and would drop the hot control during a thumb drag.
    GUI::set_scrollTroughSide(0);
    GUIUtility::set_hotControl(controlId);
    gui_script::CurrentEvent().Use();
    if (ThumbHitRect().Contains(SliderPointer()))
    {
        BeginDrag(ClampToRange(currentValue));
        return currentValue;
    }
    GUI::set_changed(true);
    if (!UsesPageSteps())
    {
        const float value = ValueAtPointer();
        // The drag keeps the unclamped value, so pointer and value stay matched even when the
        // press lies beyond the range; only the returned value is clamped.
        BeginDrag(value);
        return ClampToRange(value);
    }
    // An old drag flag would let HandleMouseDrag move the value while the button is held in the
    // trough.
    DragState().isDragging = false;
    GUI::set_nextScrollStepTime(GUI::Now() + GUI::kFirstRepeatDelay);
    GUI::set_scrollTroughSide(ThumbSideOfPointer());
    return PageStepValue();
}

float SliderHandler::HandleMouseDrag()
{
    if (GUIUtility::get_hotControl() != controlId)
        return currentValue;
    SliderState& state = DragState();
    if (!state.isDragging)
        return currentValue;
    GUI::set_changed(true);
    gui_script::CurrentEvent().Use();
    // Measured from the start of the drag rather than from the last event, so clamping and
    // rounding do not add up. A drag from pixel 70 at value 30 to pixel 90, at 2 pixels per unit,
    // gives 30 + 20 / 2 = 40.
    return ClampToRange(state.dragStartValue + (PointerAlongAxis() - state.dragStartPointer) / PixelsPerValue());
}

float SliderHandler::HandleMouseUp()
{
    if (GUIUtility::get_hotControl() == controlId)
    {
        gui_script::CurrentEvent().Use();
        GUIUtility::set_hotControl(0);
    }
    return currentValue;
}

float SliderHandler::HandleRepaint()
{
    slider->Draw(position, GUIContent::get_none(), controlId);
    if (start != end)
        thumb->Draw(ThumbRectangle(), GUIContent::get_none(), controlId);
    // From here on the repaint serves a held button: it goes on only while this slider is hot and
    // the pointer is over it.
    if (GUIUtility::get_hotControl() != controlId || !position.Contains(SliderPointer()) || start == end)
        return currentValue;
    if (ThumbRectangle().Contains(SliderPointer()))
    {
        // Paging has brought the thumb under the pointer, so the hot control is let go and the
        // steps end. Side 0 means the thumb itself is being dragged, and the control is kept.
        if (GUI::get_scrollTroughSide() != 0)
            GUIUtility::set_hotControl(0);
        return currentValue;
    }
    // Called before the time check, so it also happens on repaints that are still waiting for the
    // next step.
    GUI::InternalRepaintEditorWindow();
    if (GUI::Now() < GUI::get_nextScrollStepTime())
        return currentValue;
    // Once the thumb has passed the pointer the side differs and paging stops; otherwise the thumb
    // would jump back and forth around it.
    if (ThumbSideOfPointer() != GUI::get_scrollTroughSide())
        return currentValue;
    GUI::set_nextScrollStepTime(GUI::Now() + GUI::kRepeatInterval);
    if (!UsesPageSteps())
        return ClampToRange(currentValue);
    DragState().isDragging = false;
    GUI::set_changed(true);
    return PageStepValue();
}

using corvane::kFieldPublic;
CORVANE_DEFINE_CLASS(SliderState, KestrumEngineAssembly, "KestrumEngine", "SliderState",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(dragStartPointer, kFieldPublic),
                     CORVANE_FIELD(dragStartValue, kFieldPublic), CORVANE_FIELD(isDragging, kFieldPublic))
}
