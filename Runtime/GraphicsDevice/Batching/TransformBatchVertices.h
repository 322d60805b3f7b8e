#pragma once

#include <cstdint>

struct Matrix3x3f;
struct Matrix4x4f;

// Writers of dynamic-batch vertices: positions, normals and tangents transformed to world space,
// other attributes copied, and attributes the target layout needs but the source lacks filled in.

// Synthesis flags.
enum BatchVertexFlags : uint32_t
{
    kBatchAddNormal = 0x1,
    kBatchAddColor = 0x2,
    kBatchAddTexCoord0 = 0x4,
    kBatchAddTangent = 0x8,
    kBatchNormalsInverseTranspose = 0x10,
};

// Where a run of source vertices lies: positions (3 floats) source + i * stride, the normal (3
// floats) and tangent (4 floats) at their offsets from the position (-1: absent), and a block of
// further attributes of extraSize bytes (a multiple of 4) every extraStride bytes from extra (null:
// none).
struct BatchVertexSource
{
    const uint8_t* source;
    int32_t normalOffset;
    int32_t tangentOffset;
    uint32_t stride;
    const uint8_t* extra;
    uint32_t extraStride;
    uint32_t extraSize;
};

// Writes count vertices: position M (x, y, z, 1); the normal times N (or, with kBatchAddNormal and no
// source normal, N's third column); white with kBatchAddColor; (0, 0) with kBatchAddTexCoord0; the
// extra block; the tangent's xyz times M's 3x3 with w copied (or, with kBatchAddTangent and none, M's
// first column and 1). N is M's 3x3, inverse-transposed with kBatchNormalsInverseTranspose. Common
// layouts go to the vector kernels, the others to the scalar writers, with the same bytes.
void TransformBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, uint32_t count,
                            const BatchVertexSource& source, uint32_t flags);
// Whether the vector kernels take the layout: no flags, at most 20 extra bytes in the position's
// stream, the normal right after the position, and a tangent only with a normal.
bool CanTransformBatchVerticesFast(const BatchVertexSource& source, uint32_t flags);
// The scalar path alone.
void TransformBatchVerticesScalar(uint8_t* destination, const Matrix4x4f& matrix, uint32_t count,
                                  const BatchVertexSource& source, uint32_t flags);
// Bytes per written vertex.
uint32_t GetBatchVertexOutputSize(const BatchVertexSource& source, uint32_t flags);

// The scalar writers, one per source normal/tangent combination, plain and with filled-in attributes.
void TransformVerticesPos(uint8_t* destination, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t count,
                          const BatchVertexSource& source, uint32_t flags);
void TransformVerticesPosNormal(uint8_t* destination, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t count,
                                const BatchVertexSource& source, uint32_t flags);
void TransformVerticesPosTangent(uint8_t* destination, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t count,
                                 const BatchVertexSource& source, uint32_t flags);
void TransformVerticesPosNormalTangent(uint8_t* destination, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t count,
                                       const BatchVertexSource& source, uint32_t flags);
void TransformVerticesPosFill(uint8_t* destination, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t count,
                              const BatchVertexSource& source, uint32_t flags);
void TransformVerticesPosNormalFill(uint8_t* destination, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t count,
                                    const BatchVertexSource& source, uint32_t flags);
void TransformVerticesPosTangentFill(uint8_t* destination, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t count,
                                     const BatchVertexSource& source, uint32_t flags);
void TransformVerticesPosNormalTangentFill(uint8_t* destination, const Matrix4x4f& m, const Matrix3x3f& n,
                                           uint32_t count, const BatchVertexSource& source, uint32_t flags);
