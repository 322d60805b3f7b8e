#pragma once

#include "UISystem/Controls/Selectable.h"

namespace KestrumEngine
{
class RectTransform;
}

// The control that shows a value between a minimum and a maximum by a fill rectangle (or a
// filled image) and a handle, driven through their anchors. The value is kept within the range,
// whole when integersOnly is set.
class Slider : public Selectable
{
    CORVANE_CLASS(Slider, Selectable)

    // The stored value, rounded (halves to even) when integersOnly.
    virtual float get_value();
    virtual void set_value(float input) { SetValue(input); }
    // The value constrained; the visuals follow when it changed.
    void SetValue(float input);
    // The value's place in the range, 0..1; 0 when the range is empty.
    float get_fraction();
    void set_fraction(float f);
    float Constrain(float input);
    float get_minimum() { return minimum; }
    void set_minimum(float input);
    float get_maximum() { return maximum; }
    void set_maximum(float input);
    KestrumEngine::RectTransform* get_fillPart() { return fillPart; }
    void set_fillPart(KestrumEngine::RectTransform* input);
    KestrumEngine::RectTransform* get_handle() { return handle; }
    void set_handle(KestrumEngine::RectTransform* input);

    void OnEnable() override;

    KestrumEngine::RectTransform* fillPart = nullptr;
    KestrumEngine::RectTransform* handle = nullptr;
    // 0 toward the right, 1 toward the left, 2 toward the top, 3 toward the bottom.
    int32_t direction = 0;
    float minimum = 0.0f;
    float maximum = 1.0f;
    bool integersOnly = false;
    float value = 0.0f;
    KestrumEngine::UI::Image* fillAsImage = nullptr;
    KestrumEngine::RectTransform* fillTrack = nullptr;
    KestrumEngine::RectTransform* handleTrack = nullptr;

private:
    int32_t Axis() { return direction >= 2 ? 1 : 0; }
    bool IsReversed() { return direction == 1 || direction == 3; }
    void CacheParts();
    void RefreshVisuals();
};
