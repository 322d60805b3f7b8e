#include "Runtime/UICanvas/CanvasDepthSort.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/UICanvas/CanvasBatchBuild.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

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
// gets a depth of its own.
class DepthGrid
{
public:
    explicit DepthGrid(double cellSize) : m_CellSize(cellSize) {}

    // The depth of the input above the entries it overlaps, relative to the base; the input is then
    // placed in every cell it covers.
    int32_t PlaceInput(const BatchInput* inputs, const BatchInput& input);
    void Clear() { m_Cells.clear(); }

private:
    static int32_t SaturateCell(double cell);

    double m_CellSize;
    std::unordered_map<uint64_t, std::vector<DepthGridEntry>> m_Cells;
};

int32_t DepthGrid::SaturateCell(double cell)
{
    // Cells far outside the int range share the outermost cells, which only makes those cells
    // hold more entries.
    return static_cast<int32_t>(std::clamp(cell, double(INT32_MIN), double(INT32_MAX)));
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
            const uint64_t key = (uint64_t(uint32_t(x)) << 32) | uint32_t(y);
            const std::vector<DepthGridEntry>& entries = m_Cells[key];
            int32_t highest = -1;
            bool compatible = true;
            for (const DepthGridEntry& entry : entries)
            {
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
            m_Cells[(uint64_t(uint32_t(x)) << 32) | uint32_t(y)].push_back(placed);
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
