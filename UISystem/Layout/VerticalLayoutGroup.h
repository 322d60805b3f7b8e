/*
 * Fixes the shared line layout to the vertical direction by passing true in each step, with axis 0
 * for widths and axis 1 for heights.
 */
#pragma once

#include "UISystem/Layout/LinearLayoutGroup.h"

// Lines its children up top to bottom.
class VerticalLayoutGroup : public LinearLayoutGroup
{
    CORVANE_CLASS(VerticalLayoutGroup, LinearLayoutGroup)

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};
