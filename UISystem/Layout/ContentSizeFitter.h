#pragma once

#include "ScriptAPI/UI/RectDriverTracker.h"
#include "UISystem/EventSystem/UIComponentBase.h"

namespace KestrumEngine
{
class RectTransform;
}

// Sets its rect's width and/or height to the minimum or preferred size the layout elements of its
// object report (a text's preferred size, a group's summed children), in the next layout pass.
class ContentSizeFitter : public UIComponentBase
{
    CORVANE_CLASS(ContentSizeFitter, UIComponentBase)
    enum FitMode : int32_t
    {
        Unconstrained = 0,
        MinimumSize = 1,
        PreferredSize = 2,
    };

    int32_t get_horizontalFit() { return m_HorizontalFit; }
    void set_horizontalFit(int32_t value);
    int32_t get_verticalFit() { return m_VerticalFit; }
    void set_verticalFit(int32_t value);
    KestrumEngine::RectTransform* get_rectTransform();

    void SetLayoutHorizontal();
    void SetLayoutVertical();

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override { SetDirty(); }

    int32_t m_HorizontalFit = Unconstrained;
    int32_t m_VerticalFit = Unconstrained;
    KestrumEngine::RectTransform* m_Rect = nullptr;
    KestrumEngine::RectDriverTracker m_Tracker{};

protected:
    // Queues the rect for the next layout pass, while the fitter is active.
    void SetDirty();

private:
    void HandleSelfFittingAlongAxis(int32_t axis);
};
