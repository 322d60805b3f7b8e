#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "UISystem/Controls/AxisControl.h"

namespace KestrumEngine
{
class Camera;
class RectTransform;
}

// The control that shows a value between a minimum and a maximum by a fill rectangle (or a
// filled image) and a handle, driven through their anchors. The value is kept within the range,
// whole when integersOnly is set.
class Slider : public AxisControl
{
    CORVANE_CLASS(Slider, AxisControl)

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
    void set_direction(int32_t input) override;
    ControlValueEvent* get_valueChanged() { return valueChanged; }
    float StepSize() { return integersOnly ? 1.0f : (maximum - minimum) * 0.1f; }
    KestrumEngine::RectTransform* get_fillPart() { return fillPart; }
    void set_fillPart(KestrumEngine::RectTransform* input);
    KestrumEngine::RectTransform* get_handle() { return handle; }
    void set_handle(KestrumEngine::RectTransform* input);

    // On the handle the value follows the drag from the grab point; elsewhere it jumps to the pointer.
    void HandlePointerDown(PointerEventRecord* eventData) override;
    void ReceiveDrag(PointerEventRecord* eventData);
    void OnEnable() override;
    void OnRectTransformDimensionsChange() override;
    // An animated value: constrained, shown, and told when what was shown changed.
    void OnDidApplyAnimationProperties() override;

    KestrumEngine::RectTransform* fillPart = nullptr;
    KestrumEngine::RectTransform* handle = nullptr;
    // 0 toward the right, 1 toward the left, 2 toward the top, 3 toward the bottom.
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool integersOnly = false;
    float value = 0.0f;
    ControlValueEvent* valueChanged = nullptr;
    KestrumEngine::UI::Image* fillAsImage = nullptr;
    KestrumEngine::RectTransform* fillTrack = nullptr;
    KestrumEngine::RectTransform* handleTrack = nullptr;
    KestrumEngine::Vector2 grabOffset;

protected:
    float MovedValue() override { return get_value(); }
    float MoveStep() override { return StepSize(); }
    void StoreMovedValue(float moved) override { SetValue(moved, true); }

private:
    void DragTo(PointerEventRecord* eventData, KestrumEngine::Camera* camera);
    // The fraction the visuals show now.
    float ShownFraction();
    void CacheParts();
    void RefreshVisuals();
};

// The name the game's screens and other callers use.
using SliderControl = Slider;
