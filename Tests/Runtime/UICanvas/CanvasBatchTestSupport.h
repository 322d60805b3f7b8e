#pragma once

#include "Runtime/UICanvas/CanvasBatching.h"

#include <vector>

namespace kestrum::test
{
// A mesh of axis-aligned quads in the canvas plane (4 vertices and 6 indices each), with white
// vertex colours, as one sub-mesh. Count 1.
SharedMeshData* MakeCanvasQuadMesh(const std::vector<Vector4f>& rects);
// A mesh of vertexCount vertices at (0..1, 0..1) and one triangle; count 1.
SharedMeshData* MakeCanvasTriangleMesh(uint32_t vertexCount);

// An element drawing every sub-mesh of the mesh with one material per slot.
CanvasElement MakeCanvasElement(SharedMeshData* mesh, const std::vector<int32_t>& materials);
// The placeholder of a nested canvas covering the rect (x0, y0, x1, y1).
CanvasElement MakeCanvasPlaceholder(const Vector4f& rect);
// A flat sorting input over the rect (x0, y0, x1, y1).
BatchInput MakeBatchInput(int32_t index, const Vector4f& rect, int32_t material);

// Runs one rebuild into plain memory sized for the elements' totals and waits for it.
struct CanvasBatchRun
{
    CanvasBatchData data;
    std::vector<CanvasVertex> vertices;
    std::vector<uint16_t> indices;

    CanvasBatchRun() = default;
    CanvasBatchRun(const CanvasBatchRun&) = delete;
    CanvasBatchRun& operator=(const CanvasBatchRun&) = delete;
    ~CanvasBatchRun();
    void Run(const std::vector<CanvasElement>& elements, const CanvasBatchSettings& settings, float groupAlpha,
             int64_t vertexCapacity = -1, int64_t indexCapacity = -1);
};

// Gives back the elements' mesh references.
void ReleaseCanvasElements(std::vector<CanvasElement>& elements);
}
