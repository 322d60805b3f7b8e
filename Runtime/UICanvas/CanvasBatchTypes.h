#pragma once

#include "Runtime/TextRendering/UIVertex.h"
#include "Runtime/UICanvas/CanvasElement.h"

#include <cstdint>

class ShaderPropertySheet;

// The canvas vertex: the UI vertex layout (position, normal, colour, uv0, uv1, tangent; 60 bytes).
typedef UIVertex CanvasVertex;

// One vertex range of a sub-batch stays addressable by 16-bit indices.
constexpr uint32_t kMaxCanvasSubBatchVertices = 65535;

// What a canvas asks of one batch rebuild.
struct CanvasBatchSettings
{
    // The canvas is not world space: empty rects are not drawn.
    bool screenSpace = true;
    // Grid cell size as a fraction of the canvas extent (> 0).
    float sortingBucket = 0.1f;
    // Smallest grid cell size in canvas units (>= 1).
    int32_t minimumCellSize = 1;
};

// One element slot to sort and draw, built fresh for every rebuild.
struct BatchInput
{
    int32_t material;
    int32_t textureID;
    Vector4f textureParams;
    SharedMeshData* meshData;
    SubMesh submesh;
    int32_t index;
    // The element's position in the canvas's element list.
    int32_t element;
    Matrix4x4f matrix;
    Vector4f rectMin;
    Vector4f rectMax;
    CanvasBounds canvasBounds;
    ColorRGBAf colour;
    float inheritedAlpha;
    Vector4f clipRect;
    uint8_t alphaTexture;
    uint8_t clipping;
    uint8_t nestedCanvas;
    uint8_t flat;
    uint8_t culled;
    uint8_t drawable;
};

struct BatchSortKey
{
    int32_t index;
    int32_t depth;
    int32_t material;
    uint32_t textureID;
    Vector4f textureParams;
};

// A run of consecutive sorted inputs with one material, or the stand-in of a nested canvas.
struct CanvasBatch
{
    uint8_t nested;
    uint32_t material;
    uint32_t firstSubBatch;
    uint32_t subBatchCount;
};

// The device draw range of a sub-batch.
struct CanvasDrawRange
{
    uint32_t topology;
    uint32_t firstIndexByte;
    uint32_t indexCount;
    uint32_t baseVertex;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t reserved;
};

// Inputs of one batch that share texture, alpha-texture flag and clipping: one draw call.
struct CanvasSubBatch
{
    ShaderPropertySheet* sheet;
    CanvasDrawRange range;
    // Its inputs are cut by a clip rect.
    uint8_t clipping;
    // Its texture holds alpha only.
    uint8_t alphaTexture;
};

// What the geometry writer copies for one sorted input.
struct BatchDrawItem
{
    SharedMeshData* meshData;
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t firstByte;
    uint32_t indexCount;
    Matrix4x4f matrix;
    ColorRGBAf colour;
    uint32_t subBatchBaseVertex;
    uint8_t draw;
};
