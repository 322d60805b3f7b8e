#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/UICanvas/CanvasElement.h"

#include <cstdint>

struct CanvasRenderData;

// What the canvas's render data must redo at its next update.
enum CanvasRenderDataFlags : uint16_t
{
    kCanvasRebuildBatches = 2,
    kCanvasRebuildElementOrder = 4,
};

// A canvas renderer's link to one element of a canvas: detached while renderData is null.
struct CanvasElementHandle
{
    CanvasRenderData* renderData = nullptr;
    int32_t elementIndex = -1;
    int32_t handleSlot = -1;
    int32_t drawOrder = -1;

    bool IsAttached() const { return renderData != nullptr; }
};

// The element list of a canvas and the handles that point into it.
struct CanvasRenderData
{
    // World space into canvas space: the world-to-local matrix of the root canvas's transform.
    Matrix4x4f canvasMatrix = MakeCanvasIdentityMatrix();
    // Attached handles in attach order; a detached slot holds null.
    dynamic_array<CanvasElementHandle*> handles{MemoryLabel::Renderer};
    dynamic_array<CanvasElement> elements{MemoryLabel::Renderer};
    uint32_t vertexTotal = 0;
    uint32_t indexTotal = 0;
    uint16_t flags = 0;

    void SetFlags(uint16_t bits) { flags = uint16_t(flags | bits); }
};

// Detaches the handle: gives back its element's mesh reference, empties its slot and asks the
// canvas to rebuild its batches and its element order.
void DetachCanvasElementHandle(CanvasElementHandle& handle);
