#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/UI/RectDriverTracker.h"
#include "UISystem/EventSystem/UIComponentBase.h"

namespace KestrumEngine
{
class RectTransform;
}

// Keeps its rect at a width-to-height ratio: one side follows the other, or the rect fits inside
// or covers its parent, centred. It applies itself at once whenever something changes.
class AspectRatioFitter : public UIComponentBase
{
    CORVANE_CLASS(AspectRatioFitter, UIComponentBase)
    enum AspectMode : int32_t
    {
        Off = 0,
        WidthDrivesHeight = 1,
        HeightDrivesWidth = 2,
        FitInsideParent = 3,
        CoverParent = 4,
    };

    int32_t get_aspectMode() { return m_AspectMode; }
    void set_aspectMode(int32_t value);
    // Width divided by height, stored as given; a ratio of 0 or below is applied as the smallest
    // positive one, so that no size becomes infinite.
    float get_aspectRatio() { return m_AspectRatio; }
    void set_aspectRatio(float value);
    KestrumEngine::RectTransform* get_rectTransform();

    // Layout calls: the fitter sizes its rect itself, not in the pass.
    void SetLayoutHorizontal() {}
    void SetLayoutVertical() {}

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { UpdateRect(); }

    int32_t m_AspectMode = Off;
    float m_AspectRatio = 1.0f;
    KestrumEngine::RectTransform* m_Rect = nullptr;
    KestrumEngine::RectDriverTracker m_Tracker{};

protected:
    void SetDirty();

private:
    void UpdateRect();
    float AppliedRatio();
    // The parent rect's size; (0, 0) without a parent rect.
    KestrumEngine::Vector2 GetParentSize();
    float GetSizeDeltaToProduceSize(float size, int32_t axis);
};
