#pragma once

#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasBatchData.h"
#include "Runtime/UICanvas/CanvasManager.h"

#include <cstddef>

namespace UI
{
// Depth comparisons of the UI shaders (device compare-function values).
constexpr float kCanvasZTestAlways = 8.0f;
constexpr float kCanvasZTestLessEqual = 4.0f;

// Sets the global "kestrum_GUIZTestMode" the UI shaders compare depth with.
void SetCanvasZTestMode(float mode);

DrawBuffersRange ToDrawBuffersRange(const CanvasDrawRange& range);

// Walks the canvas's batches in order; a nested batch stands for the next nested canvas, which is
// visited in its place. Nested canvases left after the last batch follow. The batches must be
// built (the canvas waited for).
template<typename VisitBatch, typename VisitNested>
void ForEachCanvasBatchInOrder(Canvas& canvas, VisitBatch visitBatch, VisitNested visitNested)
{
    const CanvasBatchData& data = canvas.GetBatchData();
    const dynamic_array<Canvas*>& nested = canvas.GetNestedCanvases();
    size_t nextNested = 0;
    for (const CanvasBatch& batch : data.batches)
    {
        if (batch.nested && nextNested < nested.size())
            visitNested(*nested[nextNested++]);
        else
            visitBatch(batch);
    }
    for (; nextNested < nested.size(); ++nextNested)
        visitNested(*nested[nextNested]);
}

// Visits the manager's canvases in list order. Drawing and handing batches to cameras never add or
// remove listed canvases.
template<typename Visit>
void ForEachListedCanvas(Visit visit)
{
    CanvasManager* manager = GetCanvasManager();
    if (manager == nullptr)
        return;
    for (Canvas* canvas : manager->GetCanvases())
        visit(*canvas);
}
}
