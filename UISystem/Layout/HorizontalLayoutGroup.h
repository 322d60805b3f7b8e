/*
 * Hands each layout step to LinearLayoutGroup with the axis it works on, 0 for width and 1 for
 * height; the second argument stays false on both.
 */
#pragma once

#include "UISystem/Layout/LinearLayoutGroup.h"

// Lines its children up left to right.
class HorizontalLayoutGroup : public LinearLayoutGroup
{
    CORVANE_CLASS(HorizontalLayoutGroup, LinearLayoutGroup)

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};
