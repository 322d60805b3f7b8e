#pragma once

#include <cstddef>

struct Matrix4x4f;

// Vectorised products over arrays of 4x4 matrices (the single product, MultiplyMatrices4x4, is declared
// with Matrix4x4f). Counts may be zero. Outputs may be the same arrays as inputs.

void CopyMatrix4x4f(const Matrix4x4f& source, Matrix4x4f& destination);
// destination(r, c) = source(c, r), moved as 32-bit words; source and destination may be one matrix.
void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination);
// out[i] = a[i] * b[i]
void MultiplyMatrixArrays4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
// out[i] = (base * a[i]) * b[i]; the skinned mesh renderer builds its bone matrices with it.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    size_t count);
