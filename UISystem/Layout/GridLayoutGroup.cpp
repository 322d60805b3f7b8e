/*
 * Lays children out in equal cells, filling line after line along the start axis. The two
 * Calculate methods report the size the grid wants, SetLayoutHorizontal gives each child its
 * anchors and cell size, and SetLayoutVertical places the children on both axes. A constraint of 1
 * fixes the number of columns and 2 the number of rows; otherwise the count comes from how many
 * cells fit the rect.
 */
#include "UISystem/Layout/GridLayoutGroup.h"

#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Serialization/SerializationAttributes.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "UISystem/UISystemAssembly.h"

#include <algorithm>
#include <cmath>
#include <limits>

using KestrumEngine::RectTransform;
using KestrumEngine::Vector2;

namespace
{
constexpr int32_t kLargestCount = std::numeric_limits<int32_t>::max();

// The float as an int32, held to the int32 range (a huge width over a tiny cell), 0 for NaN.
int32_t SaturatingInt(double value)
{
    // NaN would pass both range tests below and reach the cast, which is undefined for NaN and for
    // values outside the int32 range.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(kLargestCount))
        return kLargestCount;
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

int32_t CeilCount(double value)
{
    return SaturatingInt(std::ceil(value));
}

// The count within [low, high], the low bound winning when they cross.
int32_t ClampCount(int32_t value, int32_t low, int32_t high)
{
    return std::max(low, std::min(value, high));
}

// Lines of children when each holds the given count: the small term absorbs float error, so that
// 6 children over 3 give exactly 2.
int32_t LinesFor(int32_t children, int32_t perLine)
{
    return CeilCount(static_cast<float>(children) / static_cast<float>(perLine) - 0.001f);
}
}

void GridLayoutGroup::set_constraintCount(int32_t value)
{
    SetProperty(m_ConstraintCount, std::max(1, value));
}

// Repeats the setter's limit because m_ConstraintCount is serialized and may hold a value that
// never went through the setter. The result is used as a divisor.
int32_t GridLayoutGroup::ConstraintCount()
{
    return std::max(1, m_ConstraintCount);
}

int32_t GridLayoutGroup::CellsThatFit(float length, int32_t axis)
{
    const float cell = axis == 0 ? m_CellSize.x : m_CellSize.y;
    const float gap = axis == 0 ? m_Spacing.x : m_Spacing.y;
    // Cells that take up no room would divide by zero or give a negative count, so any number of
    // them fits.
    if (cell + gap <= 0.0f)
        return kLargestCount;
    // One gap is added because n cells have only n - 1 gaps. A length of 320 without padding, with
    // cells of 100 and gaps of 10, gives 330.001 / 110 and so 3; the small term keeps float error
    // from turning that into 2.
    return std::max(1, SaturatingInt(std::floor((length - PaddingSum(axis) + gap + 0.001f) / (cell + gap))));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal()
{
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int32_t children = get_rectChildren()->get_Count();
    int32_t minColumns = 1;
    // Without a constraint the preferred shape is roughly square: 10 children ask for 4 columns,
    // while the minimum stays at 1. With cells of 100, gaps of 10 and no padding, that is a
    // preferred width of 4 * 110 - 10 = 430 and a minimum of 100.
    int32_t preferredColumns = CeilCount(std::sqrt(static_cast<float>(children)));
    if (m_Constraint == 1)
        minColumns = preferredColumns = ConstraintCount();
    else if (m_Constraint == 2)
        minColumns = preferredColumns = LinesFor(children, ConstraintCount());
    const float pitch = m_CellSize.x + m_Spacing.x;
    SetLayoutInputForAxis(PaddingSum(0) + pitch * static_cast<float>(minColumns) - m_Spacing.x,
                          PaddingSum(0) + pitch * static_cast<float>(preferredColumns) - m_Spacing.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical()
{
    const int32_t children = get_rectChildren()->get_Count();
    int32_t rows;
    if (m_Constraint == 1)
        rows = LinesFor(children, ConstraintCount());
    else if (m_Constraint == 2)
        rows = ConstraintCount();
    else
    {
        // Reads the rect's current width, so the row count is right only once the width has been
        // set for this pass.
        const int32_t columns = CellsThatFit(get_rectTransform()->get_rect().width, 0);
        rows = CeilCount(static_cast<double>(children) / static_cast<double>(columns));
    }
    const float size = PaddingSum(1) + (m_CellSize.y + m_Spacing.y) * static_cast<float>(rows) - m_Spacing.y;
    SetLayoutInputForAxis(size, size, -1.0f, 1);
}

// Only sizes the children; placing them also needs the row count, which can depend on the height.
// Both anchors sit on the same corner, so sizeDelta is the child's full size.
void GridLayoutGroup::SetLayoutHorizontal()
{
    RectList* children = get_rectChildren();
    for (int32_t i = 0; i < children->get_Count(); ++i)
    {
        RectTransform* child = children->get_Item(i);
        m_Tracker.Add(this, child, 0x3F00);
        child->set_anchorMin(Vector2(0.0f, 1.0f));
        child->set_anchorMax(Vector2(0.0f, 1.0f));
        child->set_sizeDelta(m_CellSize);
    }
}

void GridLayoutGroup::SetLayoutVertical()
{
    RectList* children = get_rectChildren();
    const int32_t count = children->get_Count();
    const KestrumEngine::Rect rect = get_rectTransform()->get_rect();
    int32_t cellsX;
    int32_t cellsY;
    if (m_Constraint == 1)
    {
        cellsX = ConstraintCount();
        cellsY = LinesFor(count, cellsX);
    }
    else if (m_Constraint == 2)
    {
        cellsY = ConstraintCount();
        cellsX = LinesFor(count, cellsY);
    }
    else
    {
        cellsX = CellsThatFit(rect.width, 0);
        cellsY = CellsThatFit(rect.height, 1);
    }
    // The corner packs two flags: the remainder mirrors the columns and the quotient the rows, so
    // 1 mirrors columns only and 3 mirrors both.
    const int32_t cornerX = m_StartCorner % 2;
    const int32_t cornerY = m_StartCorner / 2;
    // LinesFor gives 0 when there are no children, so the limit keeps the divisor at 1 or more.
    const int32_t perLine = std::max(1, m_StartAxis == 0 ? cellsX : cellsY);
    const int32_t lines = CeilCount(static_cast<double>(count) / static_cast<double>(perLine));
    int32_t usedX;
    int32_t usedY;
    if (m_StartAxis == 0)
    {
        // The fitting count can far exceed the children, up to kLargestCount, so it is cut to the
        // cells in use before the block is measured. Five children at 3 per line use 3 columns and
        // at most 2 rows. With no children the lower bound still gives 1.
        usedX = ClampCount(cellsX, 1, count);
        usedY = ClampCount(cellsY, 1, lines);
    }
    else
    {
        usedY = ClampCount(cellsY, 1, count);
        usedX = ClampCount(cellsX, 1, lines);
    }
    const Vector2 required(static_cast<float>(usedX) * m_CellSize.x + static_cast<float>(usedX - 1) * m_Spacing.x,
                           static_cast<float>(usedY) * m_CellSize.y + static_cast<float>(usedY - 1) * m_Spacing.y);
    // The offset is taken from the size of the used block, not of all the cells that would fit, so
    // the children are positioned as one group.
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t column = m_StartAxis == 0 ? i % perLine : i / perLine;
        int32_t row = m_StartAxis == 0 ? i / perLine : i % perLine;
        // Mirrors within the used columns: at 3 per line along the rows, child 3 falls in column 0
        // of row 1 and moves to column 3 - 1 - 0 = 2.
        if (cornerX == 1)
            column = usedX - 1 - column;
        if (cornerY == 1)
            row = usedY - 1 - row;
        RectTransform* child = children->get_Item(i);
        SetChildAlongAxis(child, 0, start.x + (m_CellSize.x + m_Spacing.x) * static_cast<float>(column), m_CellSize.x);
        SetChildAlongAxis(child, 1, start.y + (m_CellSize.y + m_Spacing.y) * static_cast<float>(row), m_CellSize.y);
    }
}

namespace
{
using corvane::Attribute;
using KestrumEngine::SerializeField;
}

CORVANE_DEFINE_CLASS(
    GridLayoutGroup, UISystemAssembly, "KestrumEngine.UI", "GridLayoutGroup", corvane::kClassPublic,
    corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Layout/Grid Layout Group")),
    CORVANE_FIELD(m_StartCorner, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_StartAxis, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_CellSize, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Spacing, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_Constraint, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_FIELD(m_ConstraintCount, corvane::kFieldFamily).With(Attribute<SerializeField>()),
    CORVANE_METHOD(get_startCorner), CORVANE_METHOD(set_startCorner), CORVANE_METHOD(get_startAxis),
    CORVANE_METHOD(set_startAxis), CORVANE_METHOD(get_cellSize), CORVANE_METHOD(set_cellSize),
    CORVANE_METHOD(get_spacing), CORVANE_METHOD(set_spacing), CORVANE_METHOD(get_constraint),
    CORVANE_METHOD(set_constraint), CORVANE_METHOD(get_constraintCount), CORVANE_METHOD(set_constraintCount),
    CORVANE_METHOD(SetLayoutHorizontal), CORVANE_METHOD(SetLayoutVertical))
