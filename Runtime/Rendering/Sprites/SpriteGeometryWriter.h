#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"

#include <cstddef>
#include <cstdint>

struct Matrix4x4f;
struct SpriteVertex;

// The bytes of one written sprite vertex for the channels: position, colour, uv (24), with a normal
// (36), with a normal and a tangent (52).
uint32_t GetSpriteVertexSize(uint32_t channels);

// The tint as the vertices carry it: converted to linear in linear colour space, then 8 bits per
// channel (red in the lowest byte).
uint32_t PackSpriteColor(const ColorRGBAf& color, ColorSpace colorSpace);

// Writes the vertices transformed by the matrix (normal: the matrix's -z axis; tangent: its x axis
// with w -1) and the indices moved by the base vertex, and advances both pointers past them: the
// dynamic batch's sprite geometry, with the sprite channels as its layout flags.
void WriteSpriteGeometry(uint8_t*& vertexPointer, uint16_t*& indexPointer, uint32_t channels, const Matrix4x4f& matrix,
                         const SpriteVertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                         uint32_t color, uint32_t baseVertex);
