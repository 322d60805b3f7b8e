#pragma once

#include "Runtime/UICanvas/CanvasBatchBuild.h"
#include "Runtime/UICanvas/CanvasBatchData.h"

#include <cstdint>

class GfxDevice;

// Schedules a rebuild of the canvas's batches and returns at once: the element slots are sorted by
// overlap, grouped into batches and sub-batches, and their geometry written into the canvas's
// device buffers. totalVertexCount and totalIndexCount are the canvas's running totals. Read the
// batches after WaitForCanvasBatches; draw after WaitForCanvasGeometry. Main thread only.
void BuildCanvasBatches(CanvasBatchData& batchData, int32_t elementCount, const CanvasElement* elements,
                        uint32_t totalVertexCount, uint32_t totalIndexCount, const CanvasBatchSettings& settings,
                        float groupAlpha);
// The same rebuild writing into memory the caller provides, which must outlive the geometry fence
// (no device involved).
void ScheduleCanvasBatchBuild(CanvasBatchData& batchData, int32_t elementCount, const CanvasElement* elements,
                              const CanvasBatchSettings& settings, float groupAlpha,
                              const CanvasGeometryTarget& target);

// Waits for the batch-building jobs: batches, sub-batches and bounds are then valid.
void WaitForCanvasBatches(CanvasBatchData& batchData);
// Waits for the geometry job and gives the mapped buffers back to the device.
void WaitForCanvasGeometry(CanvasBatchData& batchData);

// Waits for the last rebuild, destroys every sub-batch property sheet, deletes both buffers and
// resets every count and fence.
void ReleaseCanvasBatchData(CanvasBatchData& batchData);
