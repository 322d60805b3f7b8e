/*
 * Transforms runs of vertices for dynamic batches, either with the vector kernels or with scalar
 * writers meant to give the same bytes. TransformBatchVertices picks the path: plain layouts
 * select a kernel by number, while layouts with synthesis flags or unusual offsets go through
 * TransformBatchVerticesScalar, which builds the normal matrix and picks one instantiation of a
 * single template. The template's write order defines the vertex format, so
 * GetBatchVertexOutputSize and the callers' layouts have to follow it. The only state kept is the
 * rounding mode, read once from the active kernel set.
 */
#include "Runtime/GraphicsDevice/Batching/TransformBatchVertices.h"

#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/VectorKernelSet.h"
#include "Runtime/CoreServices/Math/VertexKernels.h"

#include <cmath>
#include <cstring>

namespace
{
// The scalar writers round like the vector kernels: fused where the kernels fuse.
bool KernelsFuse()
{
    // Evaluated on the first call and then fixed, so the kernel set has to be chosen before the
    // first scalar transform.
    static const bool fused = &GetActiveVectorKernelSet() == &GetVectorKernelSet(kVectorInstructionsFMA);
    return fused;
}

// Carries the rounding choice into each multiply-add. A fused operation rounds once, a separate
// product and sum twice: for a = b = 1 + 2^-12 and c = -(1 + 2^-11), fusing gives 2^-24 while
// separate rounding gives 0.
struct Rounding
{
    bool fused;
    float MulAdd(float a, float b, float c) const { return fused ? std::fma(a, b, c) : a * b + c; }
};

// Column c, row r of a 4x4 (column-major) or 3x3 matrix.
float At(const Matrix4x4f& m, int row, int column)
{
    return m[row + 4 * column];
}

// Overloaded for both matrix types so that WriteDirection can take either. Row 1 of column 2 is
// element 7 here and element 9 in a 4x4 matrix.
float At(const Matrix3x3f& m, int row, int column)
{
    return m[row + 3 * column];
}

// c0 x + (c1 y + (c2 z + c3)) and c0 x + (c1 y + c2 z), per row, as the kernels nest them.
void WritePoint(const Rounding& r, const Matrix4x4f& m, const float* p, uint8_t*& out)
{
    float result[3];
    for (int row = 0; row < 3; ++row)
        result[row] =
            r.MulAdd(At(m, row, 0), p[0], r.MulAdd(At(m, row, 1), p[1], r.MulAdd(At(m, row, 2), p[2], At(m, row, 3))));
    // Copied as bytes because the output position need not be aligned for floats.
    memcpy(out, result, sizeof(result));
    out += sizeof(result);
}

// Leaves out the translation, so a 4x4 matrix acts through its upper 3x3 alone. The innermost term
// is a plain product; changing the nesting could change the last bit of the result.
template<class Matrix>
void WriteDirection(const Rounding& r, const Matrix& m, const float* d, uint8_t*& out)
{
    float result[3];
    for (int row = 0; row < 3; ++row)
        result[row] = r.MulAdd(At(m, row, 0), d[0], r.MulAdd(At(m, row, 1), d[1], At(m, row, 2) * d[2]));
    memcpy(out, result, sizeof(result));
    out += sizeof(result);
}

void WriteFloats(const float* values, size_t count, uint8_t*& out)
{
    memcpy(out, values, count * sizeof(float));
    out += count * sizeof(float);
}

// One writer for every combination: what the source has and whether attributes are filled in.
template<bool kNormal, bool kTangent, bool kFill>
void TransformVertices(uint8_t* destination, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t count,
                       const BatchVertexSource& source, uint32_t flags)
{
    const Rounding r{KernelsFuse()};
    const uint8_t* vertex = source.source;
    const uint8_t* extra = source.extra;
    for (uint32_t i = 0; i < count; ++i)
    {
        float position[3];
        memcpy(position, vertex, sizeof(position));
        WritePoint(r, m, position, destination);
        if constexpr (kNormal)
        {
            float normal[3];
            memcpy(normal, vertex + source.normalOffset, sizeof(normal));
            WriteDirection(r, n, normal, destination);
        }
        else if (kFill && (flags & kBatchAddNormal) != 0)
        {
            // The third column is what the matrix makes of the normal (0, 0, 1).
            const float column[3] = {At(n, 0, 2), At(n, 1, 2), At(n, 2, 2)};
            WriteFloats(column, 3, destination);
        }
        if (kFill && (flags & kBatchAddColor) != 0)
        {
            memset(destination, 0xFF, 4);
            destination += 4;
        }
        if (kFill && (flags & kBatchAddTexCoord0) != 0)
        {
            const float zero[2] = {0, 0};
            WriteFloats(zero, 2, destination);
        }
        // The block advances by its own stride, so it may come from another stream than the
        // positions. It is copied in steps of 4 bytes: a size of 6 would write 8 bytes but advance
        // by only 6.
        if (extra != nullptr)
        {
            for (uint32_t byte = 0; byte < source.extraSize; byte += 4)
                memcpy(destination + byte, extra + byte, 4);
            destination += source.extraSize;
            extra += source.extraStride;
        }
        if constexpr (kTangent)
        {
            float tangent[4];
            memcpy(tangent, vertex + source.tangentOffset, sizeof(tangent));
            // Tangents lie in the surface and take M itself, even when the normals use the inverse
            // transpose.
            WriteDirection(r, m, tangent, destination);
            WriteFloats(&tangent[3], 1, destination);
        }
        else if (kFill && (flags & kBatchAddTangent) != 0)
        {
            // What M makes of the tangent (1, 0, 0), with w set to 1.
            const float column[4] = {At(m, 0, 0), At(m, 1, 0), At(m, 2, 0), 1.0f};
            WriteFloats(column, 4, destination);
        }
        vertex += source.stride;
    }
}
}

bool CanTransformBatchVerticesFast(const BatchVertexSource& source, uint32_t flags)
{
    const bool hasNormal = source.normalOffset >= 0;
    const bool hasTangent = source.tangentOffset >= 0;
    // The kernels get a single stride and no normal offset, which is why the extra block must
    // share the position's stride and the normal must be at 12. Any flag, the inverse transpose
    // included, rules them out.
    return source.extraSize <= uint32_t(kTransformVerticesMaxExtraBytes) && source.extraSize % 4 == 0 &&
           (source.extra == nullptr || source.extraStride == source.stride) && flags == 0 &&
           (!hasTangent || hasNormal) && (!hasNormal || source.normalOffset == 12);
}

// The named writers only fix the template's normal, tangent and fill switches, giving each
// combination an address for the table in TransformBatchVerticesScalar.
void TransformVerticesPos(uint8_t* d, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t c, const BatchVertexSource& s,
                          uint32_t f)
{
    TransformVertices<false, false, false>(d, m, n, c, s, f);
}

void TransformVerticesPosNormal(uint8_t* d, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t c,
                                const BatchVertexSource& s, uint32_t f)
{
    TransformVertices<true, false, false>(d, m, n, c, s, f);
}

// A tangent without a normal is refused by the vector kernels, so this layout is always written by
// the scalar path.
void TransformVerticesPosTangent(uint8_t* d, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t c,
                                 const BatchVertexSource& s, uint32_t f)
{
    TransformVertices<false, true, false>(d, m, n, c, s, f);
}

void TransformVerticesPosNormalTangent(uint8_t* d, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t c,
                                       const BatchVertexSource& s, uint32_t f)
{
    TransformVertices<true, true, false>(d, m, n, c, s, f);
}

// The fill variants test the flags for every vertex; the plain ones have those tests compiled out.
void TransformVerticesPosFill(uint8_t* d, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t c,
                              const BatchVertexSource& s, uint32_t f)
{
    TransformVertices<false, false, true>(d, m, n, c, s, f);
}

void TransformVerticesPosNormalFill(uint8_t* d, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t c,
                                    const BatchVertexSource& s, uint32_t f)
{
    TransformVertices<true, false, true>(d, m, n, c, s, f);
}

void TransformVerticesPosTangentFill(uint8_t* d, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t c,
                                     const BatchVertexSource& s, uint32_t f)
{
    TransformVertices<false, true, true>(d, m, n, c, s, f);
}

// A source attribute wins over its flag: with both normal and tangent present, only colour and
// texture coordinates can still be filled in.
void TransformVerticesPosNormalTangentFill(uint8_t* d, const Matrix4x4f& m, const Matrix3x3f& n, uint32_t c,
                                           const BatchVertexSource& s, uint32_t f)
{
    TransformVertices<true, true, true>(d, m, n, c, s, f);
}

// Has to stay in step with the write order of TransformVertices. A source normal, 8 extra bytes
// and the flags for colour and tangent give 12 + 12 + 4 + 8 + 16 = 52; a normal that is both
// present and flagged counts once.
uint32_t GetBatchVertexOutputSize(const BatchVertexSource& source, uint32_t flags)
{
    const bool hasNormal = source.normalOffset >= 0;
    const bool hasTangent = source.tangentOffset >= 0;
    const bool fills = (flags & 0xF) != 0;
    uint32_t size = 12;
    size += hasNormal || (fills && (flags & kBatchAddNormal) != 0) ? 12 : 0;
    size += fills && (flags & kBatchAddColor) != 0 ? 4 : 0;
    size += fills && (flags & kBatchAddTexCoord0) != 0 ? 8 : 0;
    size += source.extra != nullptr ? source.extraSize : 0;
    size += hasTangent || (fills && (flags & kBatchAddTangent) != 0) ? 16 : 0;
    return size;
}

void TransformBatchVerticesScalar(uint8_t* destination, const Matrix4x4f& matrix, uint32_t count,
                                  const BatchVertexSource& source, uint32_t flags)
{
    Matrix3x3f normalMatrix(matrix);
    // Keeps normals perpendicular to the surface under uneven scale: a scale of (2, 1, 1) turns
    // into (0.5, 1, 1) for normals.
    if ((flags & kBatchNormalsInverseTranspose) != 0)
        normalMatrix.InvertTranspose();
    typedef void (*Writer)(uint8_t*, const Matrix4x4f&, const Matrix3x3f&, uint32_t, const BatchVertexSource&,
                           uint32_t);
    // Indexed by fill, tangent, normal.
    static const Writer kWriters[2][2][2] = {
        {{TransformVerticesPos, TransformVerticesPosNormal},
         {TransformVerticesPosTangent, TransformVerticesPosNormalTangent}},
        {{TransformVerticesPosFill, TransformVerticesPosNormalFill},
         {TransformVerticesPosTangentFill, TransformVerticesPosNormalTangentFill}},
    };
    // The inverse-transpose bit is masked out, since it is already in the normal matrix and fills
    // nothing. Flags 0x12 with a source normal and no tangent pick TransformVerticesPosNormalFill.
    const Writer writer =
        kWriters[(flags & 0xF) != 0 ? 1 : 0][source.tangentOffset >= 0 ? 1 : 0][source.normalOffset >= 0 ? 1 : 0];
    writer(destination, matrix, normalMatrix, count, source, flags);
}

void TransformBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, uint32_t count,
                            const BatchVertexSource& source, uint32_t flags)
{
    if (count == 0)
        return;
    if (!CanTransformBatchVerticesFast(source, flags))
    {
        TransformBatchVerticesScalar(destination, matrix, count, source, flags);
        return;
    }
    const uint32_t extraSize = source.extra != nullptr ? source.extraSize : 0;
    const bool tangents = source.tangentOffset >= 0;
    // The kernel table holds three groups of six: position, with normal, and with normal and
    // tangent, each for 0 to 5 extra words. A normal with 12 extra bytes is 6 + 3 = 9; a tangent
    // with 20 is 12 + 5 = 17.
    const int kernel = (tangents ? 12 : (source.normalOffset >= 0 ? 6 : 0)) + static_cast<int>(extraSize / 4);
    const uint8_t* end = source.source + static_cast<size_t>(count) * source.stride;
    TransformVerticesStrided[kernel](source.source, end, source.extra, matrix, destination,
                                     static_cast<int>(source.stride),
                                     tangents ? source.source + source.tangentOffset : nullptr);
}
