#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Rect.h"

#include <cstdint>

namespace KestrumEngine
{
class GUIStyle;

// What a slider keeps between events while its thumb is dragged.
class SliderState : public corvane::Object
{
    CORVANE_CLASS(SliderState, corvane::Object)
    // The pointer along the axis, relative to the slider, when the drag began.
    float dragStartPointer = 0.0f;
    float dragStartValue = 0.0f;
    bool isDragging = false;
};

// One slider run for one GUI event: a track with a thumb covering `size` units of the range
// start to end (end may be below start). Handle gives the slider's new value.
struct SliderHandler
{
    Rect position{};
    float currentValue = 0.0f;
    float size = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    GUIStyle* slider = nullptr;
    GUIStyle* thumb = nullptr;
    bool horizontal = true;
    int32_t controlId = 0;

    float Handle();

    // The geometry the event rules use, public for the control's own checks.
    float PixelsPerValue() const;
    float ThumbExtent() const;
    Rect ThumbRectangle() const;
    // The thumb rectangle grown to at least 12 pixels each way around its centre.
    Rect ThumbHitRect() const;
    float ClampToRange(float value) const;

private:
    float HandleMouseDown();
    float HandleMouseDrag();
    float HandleMouseUp();
    float HandleRepaint();
    float LowerBound() const;
    float UpperBound() const;
    float PointerAlongAxis() const;
    float ValueAtPointer() const;
    float PageUpLimit() const;
    int32_t ThumbSideOfPointer() const;
    bool UsesPageSteps() const;
    float PageStepValue() const;
    SliderState& DragState() const;
    void BeginDrag(float value) const;
};
}
