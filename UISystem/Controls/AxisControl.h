#pragma once

#include "ScriptAPI/Events/ScriptEvent.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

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
}

// The base of the scrollbar and the slider: a value along one axis of the control, which moves
// along that axis step by step (automatic navigation leaves that axis to it), and which a
// left-button drag sets from the pointer at once.
class AxisControl : public Selectable, public CanvasRebuildElement
{
    CORVANE_CLASS(AxisControl, Selectable)

    int32_t get_direction() { return direction; }
    virtual void set_direction(int32_t input) = 0;
    // With flipLayout the control's own layout (and its children's) turns with it.
    void ChangeDirection(int32_t newDirection, bool flipLayout);

    // A move along the axis with no neighbour that way steps the value; others navigate.
    void HandleMove(AxisEventRecord* eventData) override;
    // Dragging starts at once.
    void ReceivePotentialDrag(PointerEventRecord* eventData);
    Selectable* SelectableToLeft() override;
    Selectable* SelectableToRight() override;
    Selectable* SelectableAbove() override;
    Selectable* SelectableBelow() override;

    // The rebuild element, with nothing to rebuild.
    void RunStage(CanvasRebuildStage) override {}
    KestrumEngine::Transform* get_transform() override { return Component::get_transform(); }
    void LayoutFinished() override {}
    void GraphicsFinished() override {}
    bool IsGone() override { return IsDestroyed(); }

    int32_t direction = 0;

protected:
    int32_t Axis() { return axis_control::AxisOf(direction); }
    bool IsReversed() { return axis_control::IsReversed(direction); }
    // Left-button input while the control is active and interactable.
    bool CanDrag(PointerEventRecord* eventData);
    // The value as moves read it, one move's step, and the notifying store.
    virtual float MovedValue() = 0;
    virtual float MoveStep() = 0;
    virtual void StoreMovedValue(float value) = 0;

private:
    // Automatic navigation leaves the control's own axis to its value.
    bool NavigatesAlong(int32_t queriedAxis);
};
