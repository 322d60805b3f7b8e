#pragma once

#include "UISystem/Layout/LayoutGroup.h"

// Lines its children up along one axis: sizes each from its minimum, preferred and flexible size,
// shares leftover space out by flexibility, and sizes children across the line to fill it or to
// their preferred size. The horizontal and vertical groups pick the axis.
class LinearLayoutGroup : public LayoutGroup
{
    CORVANE_CLASS(LinearLayoutGroup, LayoutGroup)

    float get_spacing() { return m_Spacing; }
    void set_spacing(float value) { SetProperty(m_Spacing, value); }
    // Every child's flexible width (height) is raised to at least 1.
    bool get_childForceExpandWidth() { return m_ChildForceExpandWidth; }
    void set_childForceExpandWidth(bool value) { SetProperty(m_ChildForceExpandWidth, value); }
    bool get_childForceExpandHeight() { return m_ChildForceExpandHeight; }
    void set_childForceExpandHeight(bool value) { SetProperty(m_ChildForceExpandHeight, value); }

    float m_Spacing = 0.0f;
    bool m_ChildForceExpandWidth = true;
    bool m_ChildForceExpandHeight = true;

protected:
    // The group's own minimum, preferred and flexible size on the axis from its children.
    void CalcAlongAxis(int32_t axis, bool isVertical);
    // Sizes and places the children on the axis.
    void SetChildrenAlongAxis(int32_t axis, bool isVertical);

private:
    struct ChildSizes
    {
        float min;
        float preferred;
        float flexible;
    };
    ChildSizes SizesOf(KestrumEngine::RectTransform* child, int32_t axis);
};
