#include "Runtime/UICanvas/CanvasDepthSort.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/UICanvas/CanvasBatchBuild.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kClipRectTolerance = 0.000001f;

// One placed input in a cell: its rect forms, its position in the input array and its depth
// relative to the grid's base.
struct DepthGridEntry
{
    Vector4f rectMin;
    Vector4f rectMax;
    int32_t index;
    int32_t depth;
};

// The cells of the spatial grid, each with the inputs placed in it; emptied after every input that
// gets a depth of its own. A canvas is sorted every time it changes: the cells are an open-addressed
// table over two arrays, so a sort allocates a few times instead of once per cell and entry.
class DepthGrid
{
public:
    explicit DepthGrid(double cellSize);

    // The depth of the input above the entries it overlaps, relative to the base; the input is then
    // placed in every cell it covers.
    int32_t PlaceInput(const BatchInput* inputs, const BatchInput& input);
    void Clear();

private:
    // A cell's key and its most recently placed entry (-1: the slot is free).
    struct Cell
    {
        uint64_t key;
        int32_t last;
    };
    // A placed entry and the one placed before it in the same cell (-1: none).
    struct Placed
    {
        DepthGridEntry entry;
        int32_t previous;
    };
    static constexpr size_t kFirstCellCapacity = 64;

    static int32_t SaturateCell(double cell);
    static uint64_t CellKey(int64_t x, int64_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
    // The cell's slot, or the free slot where it would go.
    size_t SlotOf(uint64_t key) const;
    void AddToCell(uint64_t key, const DepthGridEntry& entry);
    void GrowCells();

    double m_CellSize;
    dynamic_array<Cell> m_Cells;
    dynamic_array<Placed> m_Placed;
    size_t m_UsedCells = 0;
};

DepthGrid::DepthGrid(double cellSize)
    : m_CellSize(cellSize),
      m_Cells(MemoryLabel::TempJobAlloc),
      m_Placed(MemoryLabel::TempJobAlloc)
{
    m_Cells.resize_uninitialized(kFirstCellCapacity);
    Clear();
}

void DepthGrid::Clear()
{
    for (Cell& cell : m_Cells)
        cell.last = -1;
    m_UsedCells = 0;
    m_Placed.clear();
}

int32_t DepthGrid::SaturateCell(double cell)
{
    // Cells far outside the int range share the outermost cells, which only makes those cells
    // hold more entries.
    return static_cast<int32_t>(std::clamp(cell, double(INT32_MIN), double(INT32_MAX)));
}

size_t DepthGrid::SlotOf(uint64_t key) const
{
    const size_t mask = m_Cells.size() - 1;
    size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    while (m_Cells[slot].last >= 0 && m_Cells[slot].key != key)
        slot = (slot + 1) & mask;
    return slot;
}

void DepthGrid::GrowCells()
{
    dynamic_array<Cell> old(MemoryLabel::TempJobAlloc);
    old.assign(m_Cells.begin(), m_Cells.end());
    m_Cells.resize_uninitialized(old.size() * 2);
    for (Cell& cell : m_Cells)
        cell.last = -1;
    for (const Cell& cell : old)
        if (cell.last >= 0)
            m_Cells[SlotOf(cell.key)] = cell;
}

void DepthGrid::AddToCell(uint64_t key, const DepthGridEntry& entry)
{
    // At most half full, so a probe always ends on a free slot.
    if ((m_UsedCells + 1) * 2 > m_Cells.size())
        GrowCells();
    Cell& cell = m_Cells[SlotOf(key)];
    if (cell.last < 0)
    {
        cell.key = key;
        ++m_UsedCells;
    }
    m_Placed.push_back(Placed{entry, cell.last});
    cell.last = int32_t(m_Placed.size() - 1);
}

int32_t DepthGrid::PlaceInput(const BatchInput* inputs, const BatchInput& input)
{
    const CanvasBounds& b = input.canvasBounds;
    const int32_t x0 = SaturateCell(std::floor(b.min.x / m_CellSize));
    const int32_t y0 = SaturateCell(std::floor(b.min.y / m_CellSize));
    // The last cell is ceil(max / size) - 1: an edge on a cell line does not reach past it.
    const int32_t x1 = SaturateCell(std::ceil(b.max.x / m_CellSize) - 1.0);
    const int32_t y1 = SaturateCell(std::ceil(b.max.y / m_CellSize) - 1.0);
    int32_t depth = 0;
    for (int64_t x = x0; x <= x1; ++x)
    {
        for (int64_t y = y0; y <= y1; ++y)
        {
            // The highest overlapping depth, and whether the input may join every entry at it: the
            // entries' order in the cell does not matter.
            int32_t highest = -1;
            bool compatible = true;
            for (int32_t i = m_Cells[SlotOf(CellKey(x, y))].last; i >= 0; i = m_Placed[size_t(i)].previous)
            {
                const DepthGridEntry& entry = m_Placed[size_t(i)].entry;
                if (!CanvasRectsOverlap(entry.rectMin, input.rectMax))
                    continue;
                const bool entryCompatible = AreBatchCompatible(inputs[entry.index], input);
                if (entry.depth > highest)
                {
                    highest = entry.depth;
                    compatible = entryCompatible;
                }
                else if (entry.depth == highest)
                    compatible = compatible && entryCompatible;
            }
            if (highest >= 0)
                depth = std::max(depth, compatible ? highest : highest + 1);
        }
    }
    const DepthGridEntry placed{input.rectMin, input.rectMax, input.index, depth};
    for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y)
            AddToCell(CellKey(x, y), placed);
    return depth;
}

bool HasFiniteRect(const BatchInput& input)
{
    const CanvasBounds& b = input.canvasBounds;
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) && std::isfinite(b.max.y);
}

// Flat inputs share the grid; others (and inputs whose bounds are not finite) get depths of their own.
bool SharesGrid(const BatchInput& input)
{
    return input.flat && !input.nestedCanvas && HasFiniteRect(input);
}

int32_t SaturateToInt32(double value)
{
    if (!(value == value))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), double(INT32_MIN), double(INT32_MAX)));
}

double ComputeCellSize(const BatchInput* inputs, int32_t count, const CanvasBatchSettings& settings)
{
    CanvasBounds box = CanvasBounds::Empty();
    for (int32_t i = 0; i < count; ++i)
        if (SharesGrid(inputs[i]))
            box.Encapsulate(inputs[i].canvasBounds);
    const double extent = box.IsEmpty() ? 0.0 : std::max(double(box.max.x) - box.min.x, double(box.max.y) - box.min.y);
    const int32_t bucketCells = SaturateToInt32(double(settings.sortingBucket) * extent);
    const double cellSize = std::max<double>(std::max(settings.minimumCellSize, 1), bucketCells);
    return std::max(cellSize, extent / kMaxDepthGridCellsPerAxis);
}
}

bool AreBatchCompatible(const BatchInput& placed, const BatchInput& candidate)
{
    if (&placed == &candidate || placed.index == candidate.index)
        return true;
    if (!candidate.flat || candidate.nestedCanvas)
        return false;
    if (placed.material != candidate.material || placed.clipping != candidate.clipping ||
        placed.textureID != candidate.textureID || placed.alphaTexture != candidate.alphaTexture)
        return false;
    if (candidate.clipping)
    {
        return std::fabs(placed.clipRect.x - candidate.clipRect.x) <= kClipRectTolerance &&
               std::fabs(placed.clipRect.y - candidate.clipRect.y) <= kClipRectTolerance &&
               std::fabs(placed.clipRect.z - candidate.clipRect.z) <= kClipRectTolerance &&
               std::fabs(placed.clipRect.w - candidate.clipRect.w) <= kClipRectTolerance;
    }
    return true;
}

void ComputeBatchDepths(const BatchInput* inputs, int32_t count, const CanvasBatchSettings& settings,
                        BatchSortKey* keys)
{
    DepthGrid grid(ComputeCellSize(inputs, count, settings));
    int32_t highest = 0;
    int32_t base = 0;
    bool gridHasEntries = false;
    for (int32_t i = 0; i < count; ++i)
    {
        const BatchInput& input = inputs[i];
        int32_t depth;
        if (SharesGrid(input))
        {
            depth = grid.PlaceInput(inputs, input) + base;
            highest = std::max(highest, depth);
            gridHasEntries = true;
        }
        else
        {
            // An own-depth input follows every depth handed out so far; the grid then starts again
            // above it, so everything after it sorts after everything before it.
            depth = highest + 1;
            highest = depth;
            if (gridHasEntries)
                grid.Clear();
            gridHasEntries = false;
            base = depth + 1;
        }
        keys[i] = BatchSortKey{input.index, depth, input.material, uint32_t(input.textureID), input.textureParams};
    }
}

void SortBatchKeys(BatchSortKey* keys, int32_t count)
{
    std::sort(keys, keys + count, [](const BatchSortKey& a, const BatchSortKey& b) {
        if (a.depth != b.depth)
            return a.depth < b.depth;
        if (a.material != b.material)
            return a.material < b.material;
        if (a.textureID != b.textureID)
            return a.textureID < b.textureID;
        return a.index < b.index;
    });
}

void SortBatchInputs(CanvasBatchBuild& build)
{
    if (build.inputCount == 0)
        return;
    dynamic_array<BatchSortKey> keys(MemoryLabel::TempJobAlloc);
    keys.resize_uninitialized(size_t(build.inputCount));
    ComputeBatchDepths(build.inputs, build.inputCount, build.settings, keys.data());
    SortBatchKeys(keys.data(), build.inputCount);
    for (int32_t i = 0; i < build.inputCount; ++i)
        build.sorted[i] = build.inputs[keys[size_t(i)].index];
}
