#pragma once

#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"

#include <cstdint>

class VertexDeclaration;

// The dynamic batch a device is building: where the meshes' vertices and indices go in the
// batch's chunk and how much of it they filled.
struct DynamicBatchState
{
    bool active = false;
    uint64_t startTicks = 0;
    ShaderChannelAssignments assignments = {};
    uint32_t availableChannels = 0;
    uint64_t maxVertices = 0;
    uint64_t indexCapacity = 0;
    uint64_t verticesWritten = 0;
    uint64_t indicesWritten = 0;
    uint64_t meshesBatched = 0;
    int32_t primitiveType = 0;
    uint64_t vertexStride = 0;
    DynamicVBOChunkHandle chunk;
    uint8_t* vertexPointer = nullptr;
    uint16_t* indexPointer = nullptr;
    VertexDeclaration* declaration = nullptr;
};

// Triangles, strips, quads, lines, line strips and points drawn by a batch's index count. Quad
// batches hold six indices (two triangles) per quad.
uint32_t GetDynamicBatchPrimitiveCount(int32_t primitiveType, uint64_t indexCount);
