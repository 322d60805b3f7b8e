#pragma once

#include "WidgetKit/Core/KitGrowableList.h"
#include "WidgetKit/Widgets/KitWidgetContainer.h"

#include <cstdint>

namespace KestrumEngine
{
class Transform;
}
namespace System
{
class Action;
template<class T>
class Comparison;
}
class KitPanel;

// How the grid fills its cells.
enum class GridAxis : int32_t
{
    // A row left to right, then the next row downwards.
    RowsFirst = 0,
    // A column downwards, then the next column to the right.
    ColumnsFirst = 1,
    // Children keep their own places, rounded to the cell raster.
    SnapToCells = 2,
};

// The order the children take their cells in.
enum class GridOrder : int32_t
{
    Unsorted = 0,
    ByName = 1,
    ByX = 2,
    ByY = 3,
    ByCallback = 4,
};

// Lays out the direct children of its object in cells of one size, in rows or columns, optionally
// sorted, moved by springs and kept inside the enclosing panel. It lays out at start and on each
// request, then switches itself off until the next one.
class KitGrid : public KitWidgetContainer
{
    CORVANE_CLASS(KitGrid, KitWidgetContainer)

    using Children = KitGrowableList<KestrumEngine::Transform*>;

    // True lays out at the next update; false does nothing.
    void set_RelayoutNow(bool value);
    // The direct children in hierarchy order (the active ones when asked), then sorted.
    Children* ChildList();
    KestrumEngine::Transform* ChildAt(int32_t index);
    int32_t IndexOfChild(KestrumEngine::Transform* child);
    // Moves the transform under the grid and places the children again; the flag is not used.
    void AppendChild(KestrumEngine::Transform* child, bool sort);
    // Leaves the transform out of a fresh child list and places the rest; true when it was there.
    bool DetachChild(KestrumEngine::Transform* child);
    virtual void InitGrid();
    virtual void Arrange();
    virtual void PlaceChildren(Children* children);
    virtual void OrderHook(Children* children) { (void)children; }
    void ClampToPanel();

    // Engine messages.
    void Start();
    void Update();

    int32_t layoutAxis = static_cast<int32_t>(GridAxis::RowsFirst);
    int32_t childOrder = static_cast<int32_t>(GridOrder::Unsorted);
    // Where the block of cells sits relative to the grid's origin (pivots 0-8, 0 top-left).
    int32_t gridPivot = 0;
    // Cells per row or column; 0 puts all on one line.
    int32_t perLine = 0;
    float cellSizeX = 200.0f;
    float cellSizeY = 200.0f;
    bool springMove = false;
    bool skipInactive = false;
    bool clampToPanel = false;
    System::Action* afterLayout = nullptr;
    System::Comparison<KestrumEngine::Transform*>* orderCallback = nullptr;
    // Old data: sorted by name.
    bool legacySorted = false;
    bool layoutPending = false;
    KitPanel* parentPanel = nullptr;
    bool initDone = false;
};
CORVANE_DECLARE_ENUM(GridAxis)
CORVANE_DECLARE_ENUM(GridOrder)
