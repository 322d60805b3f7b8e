#pragma once

#include "UISystem/Layout/LayoutGroup.h"

// Places its children in a grid of equal cells: every child gets the cell size, children fill rows
// (or columns) from the start corner, and the block is aligned inside the padding. The column or
// row count is fixed, or follows from the group's size.
class GridLayoutGroup : public LayoutGroup
{
    CORVANE_CLASS(GridLayoutGroup, LayoutGroup)

    // 0 upper left, 1 upper right, 2 lower left, 3 lower right.
    int32_t get_startCorner() { return m_StartCorner; }
    void set_startCorner(int32_t value) { SetProperty(m_StartCorner, value); }
    // 0 fills rows first, 1 columns first.
    int32_t get_startAxis() { return m_StartAxis; }
    void set_startAxis(int32_t value) { SetProperty(m_StartAxis, value); }
    KestrumEngine::Vector2 get_cellSize() { return m_CellSize; }
    void set_cellSize(KestrumEngine::Vector2 value) { SetProperty(m_CellSize, value); }
    KestrumEngine::Vector2 get_spacing() { return m_Spacing; }
    void set_spacing(KestrumEngine::Vector2 value) { SetProperty(m_Spacing, value); }
    // 0 flexible, 1 a fixed column count, 2 a fixed row count.
    int32_t get_constraint() { return m_Constraint; }
    void set_constraint(int32_t value) { SetProperty(m_Constraint, value); }
    int32_t get_constraintCount() { return m_ConstraintCount; }
    // At least 1.
    void set_constraintCount(int32_t value);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // Anchors every child to the upper-left corner at the cell size.
    void SetLayoutHorizontal() override;
    // Positions every child on both axes.
    void SetLayoutVertical() override;

    int32_t m_StartCorner = 0;
    int32_t m_StartAxis = 0;
    KestrumEngine::Vector2 m_CellSize{100.0f, 100.0f};
    KestrumEngine::Vector2 m_Spacing{0.0f, 0.0f};
    int32_t m_Constraint = 0;
    int32_t m_ConstraintCount = 2;

private:
    // The stored count, at least 1 even when the stored data says less.
    int32_t ConstraintCount();
    // How many cells of the axis fit in the length (the group's width or height); unbounded when a
    // cell and its gap take no room.
    int32_t CellsThatFit(float length, int32_t axis);
};
