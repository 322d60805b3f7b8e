#pragma once

#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/UICanvas/CanvasBatchTypes.h"

#include <cstdint>

struct CanvasBatchData;

// Where the geometry of one rebuild goes: mapped device memory or plain memory, with the element
// counts it holds. Null pointers write nothing.
struct CanvasGeometryTarget
{
    CanvasVertex* vertices = nullptr;
    uint32_t vertexCapacity = 0;
    uint16_t* indices = nullptr;
    uint32_t indexCapacity = 0;
};

// What the input jobs of one slice kept.
struct CanvasInputSlice
{
    int32_t firstElement;
    int32_t elementCount;
    int32_t keptCount;
    uint64_t vertexSum;
    uint64_t indexSum;
    CanvasBounds bounds;
};

// The shared state of one rebuild, in per-rebuild job memory; the jobs read and write it in turn.
struct CanvasBatchBuild
{
    CanvasBatchData* batchData;
    const CanvasElement* elements;
    int32_t elementCount;
    CanvasBatchSettings settings;
    ColorSpace colorSpace;
    // The rebuild's global colour, as 8-bit values / 255.
    ColorRGBAf globalColour;
    CanvasGeometryTarget target;

    CanvasInputSlice slices[kMaxJobSlices];
    int32_t sliceCount;

    // elementCount x 8 slots; after the merge the kept inputs are at the front.
    BatchInput* inputs;
    int32_t inputCount;
    uint64_t vertexTotal;
    uint64_t indexTotal;
    CanvasBounds bounds;
    BatchInput* sorted;
    BatchDrawItem* items;
    int32_t itemCount;
};

// Job A: fills the inputs of one slice of elements and keeps the drawable ones at the front of
// the slice's slots. Drops inputs whose sub-mesh does not lie inside its mesh data (one warning).
void FillBatchInputSlice(CanvasBatchBuild& build, int32_t slice);
// Merge step B: joins the slices' kept inputs, renumbers them and sums their totals. When the
// totals exceed the geometry target (a mesh changed after its sizes were counted), refuses the
// whole rebuild with a warning and records what is needed so that the next rebuild grows.
void MergeBatchInputSlices(CanvasBatchBuild& build);
// Gives back every mesh-data reference the kept inputs still hold (a refused rebuild).
void ReleaseBatchInputs(CanvasBatchBuild& build);
// True when the sub-mesh lies inside the mesh data: its index range inside the index data, its
// vertex range inside the vertices, and every index inside its vertex range.
bool IsSubMeshWithinMeshData(const SubMesh& submesh, const SharedMeshData& meshData);
