#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/UICanvas/CanvasBatchTypes.h"

#include <cstdint>

class GfxBuffer;
class VertexDeclaration;

// The batches of one canvas and the device buffers they draw from. The arrays, the property
// sheets and the buffers live as long as the canvas; a rebuild only resets the counts.
struct CanvasBatchData
{
    dynamic_array<CanvasBatch> batches{MemoryLabel::Renderer};
    dynamic_array<CanvasSubBatch> subBatches{MemoryLabel::Renderer};
    int32_t usedSubBatches = 0;
    // For each element of the last rebuild, where its last drawn slot's indices end in the index
    // buffer (counted in indices); 0 for an element that draws nothing. Everything sorted after an
    // element lies at or past its end.
    dynamic_array<uint32_t> elementIndexEnds{MemoryLabel::Renderer};
    CanvasBounds bounds = CanvasBounds::Empty();

    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    // What the buffers hold, in vertices and indices.
    uint32_t vertexCapacity = 0;
    uint32_t indexCapacity = 0;
    VertexDeclaration* vertexDeclaration = nullptr;
    // Totals a refused rebuild found it needed; the next rebuild reserves at least these.
    uint32_t requiredVertexCount = 0;
    uint32_t requiredIndexCount = 0;

    // The last batch-building job and the last geometry job.
    JobFence batchFence;
    JobFence geometryFence;
    // The buffers mapped for the geometry job; given back when it is waited for.
    bool buffersMapped = false;
    uint32_t mappedVertexBytes = 0;
    uint32_t mappedIndexBytes = 0;
};
