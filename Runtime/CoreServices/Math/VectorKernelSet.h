#pragma once

#include "Runtime/CoreServices/Math/SkinningKernels.h"
#include "Runtime/CoreServices/Math/VertexKernels.h"

#include <cstddef>

struct Matrix4x4f;

// Every vector kernel compiled for one instruction set. The public kernel entry points forward to the
// best set the processor supports, chosen once; tests reach each set directly to hold them all to the
// same results.
struct VectorKernelSet
{
    void (*multiplyMatrices4x4)(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
    void (*multiplyMatrixArrays4x4)(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
    void (*multiplyMatrixArrayWithBase4x4)(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                           Matrix4x4f* out, size_t count);
    TransformVerticesStridedFunc transformVerticesStrided[kTransformVerticesStridedCount];
    // Position-colour-uv, position-normal-colour-uv, position-normal-colour-uv-tangent.
    TransformSpriteVerticesFunc transformSpriteVertices[3];
    SkinVerticesFunc skinVertices[kSkinBoneCountKinds][kSkinChannelsCount];
};

enum VectorInstructionSet
{
    kVectorInstructionsSSE2 = 0, // multiply, then add
    kVectorInstructionsFMA = 1,  // fused multiply-add (AVX encoding)
    kVectorInstructionSetCount = 2
};

bool IsVectorInstructionSetSupported(VectorInstructionSet set);
// The kernels of one instruction set; call them only when the set is supported.
const VectorKernelSet& GetVectorKernelSet(VectorInstructionSet set);
// The kernels of the best supported instruction set.
const VectorKernelSet& GetActiveVectorKernelSet();
