#pragma once

#include <cstdint>

struct Matrix4x4f;

// Vectorised vertex transforms for dynamic and sprite batching. Every kernel walks the source range
// [source, sourceEnd) and writes tightly packed destination vertices, never a byte past the last one.

// Dynamic batching: each member reads one source vertex per stride and writes the transformed position,
// then (members 6 to 17) the normal read from the three floats right after the position, times the
// matrix's 3x3, then the extra bytes copied unchanged (read from extra, advancing by stride), then
// (members 12 to 17) the tangent read from tangent (advancing by stride), xyz times the 3x3 and w copied.
// Normals and tangents are not normalised. Destination stride: 12 (+12 with normals) + extra (+16 with
// tangents).
typedef void (*TransformVerticesStridedFunc)(const void* source, const void* sourceEnd, const void* extra,
                                             const Matrix4x4f& matrix, void* destination, int stride,
                                             const void* tangent);

const int kTransformVerticesStridedCount = 18;
const int kTransformVerticesMaxExtraBytes = 20;

// Indexed by extraBytes / 4 for positions only, 6 + extraBytes / 4 with normals and 12 + extraBytes / 4
// with normals and tangents (extra bytes a multiple of 4, at most 20).
extern const TransformVerticesStridedFunc TransformVerticesStrided[kTransformVerticesStridedCount];

// Sprite batching: source vertices of 20 bytes (position, uv). The normal of every vertex is the negated
// third column of the matrix, the tangent its first column with w = -1. The colour word is written as is.
typedef void (*TransformSpriteVerticesFunc)(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                                            void* destination, uint32_t color);

const int kSpriteSourceVertexSize = 20;

// Destination: position, colour, uv (24 bytes per vertex).
void TransformSpriteVerticesPosColorUV(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                                       void* destination, uint32_t color);
// Destination: position, normal, colour, uv (36 bytes per vertex).
void TransformSpriteVerticesPosNormalColorUV(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                                             void* destination, uint32_t color);
// Destination: position, normal, colour, uv, tangent (52 bytes per vertex).
void TransformSpriteVerticesPosNormalColorUVTangent(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                                                    void* destination, uint32_t color);
