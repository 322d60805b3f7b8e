// The vector kernels, compiled twice from one body: for the SSE2 baseline of every x86-64 processor and
// for processors with fused multiply-add. The public entry points forward to the best supported set.

#include "Runtime/CoreServices/Math/MathAssert.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/MatrixKernels.h"
#include "Runtime/CoreServices/Math/SkinningKernels.h"
#include "Runtime/CoreServices/Math/VectorKernelSet.h"
#include "Runtime/CoreServices/Math/VertexKernels.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>

namespace
{
namespace sse2
{
// The body is included inside a namespace, so the names it defines, kKernelSet among them, can
// exist once per instruction set. An empty KERNEL_TARGET adds no attribute, which leaves these
// kernels at the baseline. Both macros are undefined afterwards because the second pass defines
// them with other values.
#define KERNEL_FUSED_MULTIPLY_ADD 0
#define KERNEL_TARGET
#include "Runtime/CoreServices/Math/VectorKernelBodies.inl"
#undef KERNEL_TARGET
#undef KERNEL_FUSED_MULTIPLY_ADD
} // namespace sse2

// Per-function target attributes rather than a target pragma: every compiler we build with honours them.
namespace fma
{
#define KERNEL_FUSED_MULTIPLY_ADD 1
// The attribute reaches just the functions marked with it, so the dispatch code in this
// translation unit is still built for the baseline and can run before the processor has been
// checked.
#define KERNEL_TARGET __attribute__((target("avx,fma")))
#include "Runtime/CoreServices/Math/VectorKernelBodies.inl"
#undef KERNEL_TARGET
#undef KERNEL_FUSED_MULTIPLY_ADD
} // namespace fma

// A plain function pointer carries no state, so the table index is a template argument. That lets
// the public table be filled with fixed addresses while the instruction set is picked at call
// time.
template<int kIndex>
void TransformVerticesStridedEntry(const void* source, const void* sourceEnd, const void* extra,
                                   const Matrix4x4f& matrix, void* destination, int stride, const void* tangent)
{
    GetActiveVectorKernelSet().transformVerticesStrided[kIndex](source, sourceEnd, extra, matrix, destination, stride,
                                                                tangent);
}

// Works like TransformVerticesStridedEntry, with the table row and the channel set fixed at
// compile time.
template<int kRow, int kChannels>
void SkinVerticesEntry(const Matrix4x4f* bones, const void* source, const void* sourceEnd, const void* influences,
                       void* destination, int boneCount)
{
    GetActiveVectorKernelSet().skinVertices[kRow][kChannels](bones, source, sourceEnd, influences, destination,
                                                             boneCount);
}
} // namespace

bool IsVectorInstructionSetSupported(VectorInstructionSet set)
{
    switch (set)
    {
    case kVectorInstructionsSSE2: return true;
    case kVectorInstructionsFMA:
        // Prepares the processor data that the checks below read, which matters when a static
        // initialiser gets here before the runtime has done so. Both features are required because
        // the kernels are compiled for both.
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx") && __builtin_cpu_supports("fma");
    default: return false;
    }
}

// Does not check support itself, and every value other than kVectorInstructionsFMA yields the SSE2
// set.
const VectorKernelSet& GetVectorKernelSet(VectorInstructionSet set)
{
    return set == kVectorInstructionsFMA ? fma::kKernelSet : sse2::kKernelSet;
}

const VectorKernelSet& GetActiveVectorKernelSet()
{
    // Initialised on the first call, once even when threads race, so kernels can also be used from
    // static initialisers of other translation units. Later calls just return the stored
    // reference.
    static const VectorKernelSet& active = GetVectorKernelSet(
        IsVectorInstructionSetSupported(kVectorInstructionsFMA) ? kVectorInstructionsFMA : kVectorInstructionsSSE2);
    return active;
}

void MultiplyMatrices4x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    GetActiveVectorKernelSet().multiplyMatrices4x4(a, b, out);
}

void CopyMatrix4x4f(const Matrix4x4f& source, Matrix4x4f& destination)
{
    // memmove rather than memcpy, so copying a matrix onto itself is valid.
    std::memmove(destination.m_Data, source.m_Data, sizeof(source.m_Data));
}

void TransposeMatrix4x4(const Matrix4x4f& source, Matrix4x4f& destination)
{
    // Words rather than floats, so signalling NaNs and other bit patterns move unchanged; every
    // element is read before any is written.
    uint32_t words[16];
    std::memcpy(words, source.m_Data, sizeof(words));
    uint32_t transposed[16];
    for (int row = 0; row < 4; ++row)
    {
        // For row 1 and column 2, word 6 moves to word 9. The local arrays allow source and
        // destination to be the same matrix.
        for (int column = 0; column < 4; ++column)
            transposed[row + column * 4] = words[column + row * 4];
    }
    std::memcpy(destination.m_Data, transposed, sizeof(transposed));
}

void MultiplyMatrixArrays4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    GetActiveVectorKernelSet().multiplyMatrixArrays4x4(a, b, out, count);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out,
                                    size_t count)
{
    GetActiveVectorKernelSet().multiplyMatrixArrayWithBase4x4(base, a, b, out, count);
}

// Each entry's template argument must equal its position, since callers compute the index: normals
// with 8 extra bytes give 6 + 8 / 4 = 8, hence TransformVerticesStridedEntry<8>. Raising the count
// without adding entries would still compile and leave null pointers at the end.
const TransformVerticesStridedFunc TransformVerticesStrided[kTransformVerticesStridedCount] = {
    TransformVerticesStridedEntry<0>,  TransformVerticesStridedEntry<1>,  TransformVerticesStridedEntry<2>,
    TransformVerticesStridedEntry<3>,  TransformVerticesStridedEntry<4>,  TransformVerticesStridedEntry<5>,
    TransformVerticesStridedEntry<6>,  TransformVerticesStridedEntry<7>,  TransformVerticesStridedEntry<8>,
    TransformVerticesStridedEntry<9>,  TransformVerticesStridedEntry<10>, TransformVerticesStridedEntry<11>,
    TransformVerticesStridedEntry<12>, TransformVerticesStridedEntry<13>, TransformVerticesStridedEntry<14>,
    TransformVerticesStridedEntry<15>, TransformVerticesStridedEntry<16>, TransformVerticesStridedEntry<17>,
};

void TransformSpriteVerticesPosColorUV(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                                       void* destination, uint32_t color)
{
    // The indices 0 to 2 used by the three sprite functions follow the layout order of
    // transformSpriteVertices; a wrong one would write vertices of a different size.
    GetActiveVectorKernelSet().transformSpriteVertices[0](source, sourceEnd, matrix, destination, color);
}

void TransformSpriteVerticesPosNormalColorUV(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                                             void* destination, uint32_t color)
{
    GetActiveVectorKernelSet().transformSpriteVertices[1](source, sourceEnd, matrix, destination, color);
}

void TransformSpriteVerticesPosNormalColorUVTangent(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                                                    void* destination, uint32_t color)
{
    GetActiveVectorKernelSet().transformSpriteVertices[2](source, sourceEnd, matrix, destination, color);
}

// Rows follow SkinVerticesRow, not the bone count itself: 4 bones with normals select [2][1]. Its
// result of -1 must be handled before indexing here.
const SkinVerticesFunc SkinVertices[kSkinBoneCountKinds][kSkinChannelsCount] = {
    {SkinVerticesEntry<0, kSkinPosition>, SkinVerticesEntry<0, kSkinPositionNormal>,
     SkinVerticesEntry<0, kSkinPositionNormalTangent>},
    {SkinVerticesEntry<1, kSkinPosition>, SkinVerticesEntry<1, kSkinPositionNormal>,
     SkinVerticesEntry<1, kSkinPositionNormalTangent>},
    {SkinVerticesEntry<2, kSkinPosition>, SkinVerticesEntry<2, kSkinPositionNormal>,
     SkinVerticesEntry<2, kSkinPositionNormalTangent>},
};
