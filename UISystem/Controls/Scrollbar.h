#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/Controls/AxisControl.h"

namespace KestrumEngine
{
class Coroutine;
class RectTransform;
}

// A value from 0 to 1 shown by a handle whose length is a fraction of its track, optionally in
// steps. Dragging the handle moves the value; holding the track beside it pages toward the pointer
// every frame. A scroll rect drives its size and value and listens to it.
class Scrollbar : public AxisControl
{
    CORVANE_CLASS(Scrollbar, AxisControl)

    Scrollbar();

    // The stored value, on the nearest step (halves to even) when there are steps.
    float get_value();
    void set_value(float input) { SetValue(input, true); }
    // Kept in 0..1; a stepped value equal to the former stored one changes nothing visible.
    void SetValue(float input, bool notify);
    float get_handleSize() { return handleSize; }
    void set_handleSize(float input);
    int32_t get_stepCount() { return stepCount; }
    void set_stepCount(int32_t input);
    KestrumEngine::RectTransform* get_handle() { return handle; }
    void set_handle(KestrumEngine::RectTransform* input);
    void set_direction(int32_t input) override;
    ControlValueEvent* get_valueChanged() { return valueChanged; }
    float StepSize() { return stepCount > 1 ? 1.0f / static_cast<float>(stepCount - 1) : 0.1f; }

    // Starts paging toward the pointer while the track is held.
    void HandlePointerDown(PointerEventRecord* eventData) override;
    void HandlePointerUp(PointerEventRecord* eventData) override;
    void ReceiveDragBegin(PointerEventRecord* eventData);
    void ReceiveDrag(PointerEventRecord* eventData);
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;

    KestrumEngine::RectTransform* handle = nullptr;
    float value = 0.0f;
    float handleSize = 0.2f;
    int32_t stepCount = 0;
    ControlValueEvent* valueChanged = nullptr;
    KestrumEngine::RectTransform* track = nullptr;
    KestrumEngine::Vector2 grabOffset;
    KestrumEngine::Coroutine* repeatRoutine = nullptr;
    bool pressWithoutDrag = false;

protected:
    float MovedValue() override { return get_value(); }
    float MoveStep() override { return StepSize(); }
    void StoreMovedValue(float moved) override { SetValue(moved, true); }

private:
    void CacheParts();
    void RefreshVisuals();
    void DragTo(PointerEventRecord* eventData);
    static corvane::Enumerator PageWhileHeld(Scrollbar* scrollbar, PointerEventRecord* eventData);
};

// The name the game's screens and other callers use.
using ScrollbarControl = Scrollbar;
