#pragma once

#include "ScriptAPI/Events/ScriptEvent.h"
#include "UISystem/Controls/Selectable.h"

#include <cstdint>

class AxisEventRecord;
class PointerEventRecord;

// The listeners of a scrollbar's or a slider's value.
class ControlValueEvent : public KestrumEngine::ScriptEvent<float>
{
    CORVANE_CLASS(ControlValueEvent, KestrumEngine::ScriptEvent<float>)
    static ControlValueEvent* New();
};

// Which way a scrollbar's or a slider's value grows: 0 toward the right, 1 toward the left, 2
// toward the top, 3 toward the bottom.
namespace axis_control
{
inline int32_t AxisOf(int32_t direction)
{
    return direction >= 2 ? 1 : 0;
}
inline bool IsReversed(int32_t direction)
{
    return direction == 1 || direction == 3;
}
// Left-button input while the control is active and interactable.
bool CanDrag(Selectable* control, PointerEventRecord* eventData);
// The value a move along the control's own axis leads to, when no neighbour lies that way;
// false for other moves, which navigate.
bool MoveValue(Selectable* control, AxisEventRecord* eventData, int32_t direction, float value, float step,
               float& moved);
// Automatic navigation leaves the control's own axis to its value.
bool NavigatesAlong(Selectable* control, int32_t direction, int32_t queriedAxis);
}

namespace KestrumEngine
{
class RectTransform;
}
namespace axis_control
{
// Turns the control's own layout (and its children's) to follow a direction change.
void FlipLayout(KestrumEngine::RectTransform* own, int32_t oldDirection, int32_t newDirection);
}
