#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/Controls/AxisControl.h"
#include "UISystem/Rebuild/CanvasRebuildElement.h"

namespace KestrumEngine
{
class Camera;
class RectTransform;
}

// The control that shows a value between a minimum and a maximum by a fill rectangle (or a
// filled image) and a handle, driven through their anchors. The value is kept within the range,
// whole when integersOnly is set.
class Slider : public Selectable, public CanvasRebuildElement
{
    CORVANE_CLASS(Slider, Selectable)

    Slider();

    // The stored value, rounded (halves to even) when integersOnly.
    virtual float get_value();
    virtual void set_value(float input) { SetValue(input, true); }
    void SetValue(float input) { SetValue(input, true); }
    // The value constrained; the visuals follow and, with notify, the listeners hear when it changed.
    virtual void SetValue(float input, bool notify);
    // The value's place in the range, 0..1; 0 when the range is empty.
    float get_fraction();
    void set_fraction(float f);
    float Constrain(float input);
    float get_minimum() { return minimum; }
    void set_minimum(float input);
    float get_maximum() { return maximum; }
    void set_maximum(float input);
    bool get_integersOnly() { return integersOnly; }
    void set_integersOnly(bool input);
    int32_t get_direction() { return direction; }
    void set_direction(int32_t input);
    // With flipLayout the control's own layout turns with it.
    void ChangeDirection(int32_t newDirection, bool flipLayout);
    ControlValueEvent* get_valueChanged() { return valueChanged; }
    float StepSize() { return integersOnly ? 1.0f : (maximum - minimum) * 0.1f; }
    KestrumEngine::RectTransform* get_fillPart() { return fillPart; }
    void set_fillPart(KestrumEngine::RectTransform* input);
    KestrumEngine::RectTransform* get_handle() { return handle; }
    void set_handle(KestrumEngine::RectTransform* input);

    void HandleMove(AxisEventRecord* eventData) override;
    // On the handle the value follows the drag from the grab point; elsewhere it jumps to the pointer.
    void HandlePointerDown(PointerEventRecord* eventData) override;
    void ReceiveDrag(PointerEventRecord* eventData);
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

    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;
    // An animated value: constrained, shown, and told when what was shown changed.
    void OnDidApplyAnimationProperties() override;

    KestrumEngine::RectTransform* fillPart = nullptr;
    KestrumEngine::RectTransform* handle = nullptr;
    // 0 toward the right, 1 toward the left, 2 toward the top, 3 toward the bottom.
    int32_t direction = 0;
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool integersOnly = false;
    float value = 0.0f;
    ControlValueEvent* valueChanged = nullptr;
    KestrumEngine::UI::Image* fillAsImage = nullptr;
    KestrumEngine::RectTransform* fillTrack = nullptr;
    KestrumEngine::RectTransform* handleTrack = nullptr;
    KestrumEngine::Vector2 grabOffset;

private:
    int32_t Axis() { return axis_control::AxisOf(direction); }
    bool IsReversed() { return axis_control::IsReversed(direction); }
    void DragTo(PointerEventRecord* eventData, KestrumEngine::Camera* camera);
    // The fraction the visuals show now.
    float ShownFraction();
    void CacheParts();
    void RefreshVisuals();
};

// The name the game's screens and other callers use.
using SliderControl = Slider;
