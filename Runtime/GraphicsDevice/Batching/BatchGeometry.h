#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

struct Matrix4x4f;
class VertexData;

// Geometry appended to the shared buffers of a dynamic batch.

// Copies count indices, moving them from the mesh's first vertex to the batch's base vertex. Strip
// pieces after the first are joined by two degenerate indices (the previous last index and the new
// first one), and a piece of odd length repeats its last index so the next piece keeps the winding.
// destination points at the next free index; indicesSoFar is how many the batch already holds.
// Returns the number of indices written.
size_t AppendBatchIndices(uint16_t* destination, const uint16_t* source, size_t count, uint32_t baseVertex,
                          uint32_t firstVertex, size_t indicesSoFar, bool strip);

// Whether AppendBatchVertices can read the mesh's vertices for the channels: one interleaved stream
// with float positions and (when asked for) normals right behind them and float tangents, and the
// colour and texture-coordinate channels as one block of at most 20 bytes.
bool CanAppendBatchVertices(const VertexData& data, uint32_t channels);

// Transforms vertexCount vertices from firstVertex by the matrix into destination: positions
// always, normals (channel bit 0x2) and tangents (0x80, with normals) when asked for, and the asked colour and
// texture-coordinate channels copied as one block. Returns the vertices written (0 when the layout
// cannot be read).
size_t AppendBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, const VertexData& data, uint32_t firstVertex,
                           uint32_t vertexCount, uint32_t channels, uint32_t transformFlags);

// Writes a sprite's vertices (20-byte position and uv sources), transformed and coloured, then its
// indices increased by indexOffset. Layout flag 0x2 adds normals and flags 0x82 tangents: 24, 36
// or 52 bytes per vertex. Both cursors advance past what was written.
void AppendSpriteGeometry(uint8_t*& vertexCursor, uint16_t*& indexCursor, uint32_t layoutFlags,
                          const Matrix4x4f& matrix, const void* sourceVertices, size_t vertexCount,
                          const uint16_t* sourceIndices, size_t indexCount, uint32_t color, uint16_t indexOffset);

// Bytes per batch vertex for the channels. Tangents come with normals.
uint32_t GetBatchVertexSize(const VertexData& data, uint32_t channels);

// Where AppendBatchVertices puts each channel: position, normal, the copied colour and
// texture-coordinate block, tangent, in one stream.
VertexChannelsLayout GetBatchVertexLayout(const VertexData& data, uint32_t channels);
