/*
 * Checks the kernels that transform vertex streams, both the strided family and the three sprite
 * variants, against scalar formulas. Each kernel is run for the supported instruction sets and
 * again through its public entry point. Random source bytes go through the kernel into a buffer of
 * exactly the expected size, and a cursor then walks each output vertex in its packed order. The
 * strided layouts are computed from the kernel's index in the table, so that numbering and the
 * table order have to agree.
 */
#include "Runtime/CoreServices/Math/VertexKernels.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/VectorKernelSet.h"
#include "Tests/Runtime/CoreServices/Math/KernelTestHelpers.h"
#include "Tests/Runtime/CoreServices/Math/MathTestHelpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
struct StridedLayout
{
    bool normal;
    bool tangent;
    int extra;
    int sourceStride;
    int destinationStride;
    int extraOffset;   // in the source vertex
    int tangentOffset; // in the source vertex
};

// Members come in blocks of six: position only, then with a normal, then with normal and tangent.
// Within a block the extra bytes grow by 4 from 0 to 20. Member 14 has normal, tangent and 8 extra
// bytes: extra at 24, tangent at 32, source stride 56, destination stride 48.
StridedLayout LayoutOfMember(int member)
{
    StridedLayout l;
    l.normal = member >= 6;
    l.tangent = member >= 12;
    l.extra = (member % 6) * 4;
    l.extraOffset = 12 + (l.normal ? 12 : 0);
    l.tangentOffset = l.extraOffset + l.extra;
    // Interleaved source with 8 unrelated bytes at the end of every vertex.
    l.sourceStride = l.tangentOffset + (l.tangent ? 16 : 0) + 8;
    // The output is packed as position, normal, extra bytes, tangent; the 8 unrelated source bytes
    // are not carried over.
    l.destinationStride = 12 + (l.normal ? 12 : 0) + l.extra + (l.tangent ? 16 : 0);
    return l;
}

// member must be the index of kernel in its table, since the expected layout follows from it
// alone.
void CheckStridedMember(TransformVerticesStridedFunc kernel, int member, int count, const Matrix4x4f& m,
                        std::mt19937& rng, const std::string& where)
{
    const StridedLayout l = LayoutOfMember(member);
    std::vector<uint8_t> source(static_cast<size_t>(l.sourceStride) * count);
    FillRandom(source, rng);
    GuardedBuffer destination(static_cast<size_t>(l.destinationStride) * count);

    // The extra and tangent pointers address the first vertex and advance by the source stride.
    // Without a tangent its pointer still lies inside the vertex, in the trailing 8 bytes.
    kernel(source.data(), source.data() + source.size(), source.data() + l.extraOffset, m, destination.Data(),
           l.sourceStride, source.data() + l.tangentOffset);

    EXPECT_TRUE(destination.GuardIntact()) << where << ": wrote past the last vertex";
    for (int v = 0; v < count; ++v)
    {
        const uint8_t* in = source.data() + v * l.sourceStride;
        const uint8_t* out = destination.Data() + v * l.destinationStride;
        const std::string at = where + " vertex " + std::to_string(v);
        ExpectPoint(m, in, out, at + " position");
        // out moves through the packed output, while in stays at the start of the vertex and is
        // read at the layout's offsets.
        out += 12;
        if (l.normal)
        {
            ExpectDirection(m, in + 12, out, at + " normal");
            out += 12;
        }
        // For members without extra bytes the length is 0 and the comparison passes.
        EXPECT_EQ(0, std::memcmp(in + l.extraOffset, out, l.extra)) << at << " extra bytes";
        out += l.extra;
        if (l.tangent)
        {
            ExpectDirection(m, in + l.tangentOffset, out, at + " tangent");
            EXPECT_EQ(0, std::memcmp(in + l.tangentOffset + 12, out + 12, 4)) << at << " tangent w";
        }
    }
}

TEST(VertexKernelsTests, EveryStridedMemberMatchesTheScalarFormulas)
{
    std::mt19937 rng(21);
    const Matrix4x4f m = RandomMatrix(rng);
    for (VectorInstructionSet set : SupportedInstructionSets())
    {
        const VectorKernelSet& kernels = GetVectorKernelSet(set);
        for (int member = 0; member < kTransformVerticesStridedCount; ++member)
        {
            // A count of 7 leaves a remainder in batches of 2 and of 4, 2 fills one pair, and 1
            // never fills a batch.
            for (int count : {1, 2, 7})
            {
                const std::string where =
                    SetName(set) + " member " + std::to_string(member) + " count " + std::to_string(count);
                CheckStridedMember(kernels.transformVerticesStrided[member], member, count, m, rng, where);
            }
        }
    }
}

TEST(VertexKernelsTests, PublicStridedTableUsesTheActiveKernels)
{
    std::mt19937 rng(22);
    const Matrix4x4f m = RandomMatrix(rng);
    for (int member = 0; member < kTransformVerticesStridedCount; ++member)
        CheckStridedMember(TransformVerticesStrided[member], member, 3, m, rng,
                           "public member " + std::to_string(member));
}

TEST(VertexKernelsTests, EmptyRangeWritesNothing)
{
    Matrix4x4f m;
    m.SetIdentity();
    float source[10] = {};
    // Holds zero bytes, so any store at all reaches the guard.
    GuardedBuffer destination(0);
    for (VectorInstructionSet set : SupportedInstructionSets())
    {
        const VectorKernelSet& kernels = GetVectorKernelSet(set);
        for (int member = 0; member < kTransformVerticesStridedCount; ++member)
            kernels.transformVerticesStrided[member](source, source, source, m, destination.Data(), 40, source);
        for (TransformSpriteVerticesFunc sprite : kernels.transformSpriteVertices)
            sprite(source, source, m, destination.Data(), 0xFFFFFFFFu);
        EXPECT_TRUE(destination.GuardIntact()) << SetName(set);
    }
}

struct SpriteKernel
{
    const char* name;
    bool normal;
    bool tangent;
    int destinationStride;
};
// Paired by index with transformSpriteVertices and with the public functions, so the order
// matters. The strides are 12 for position plus 12 for colour and uv, then 12 more for the normal
// and 16 more for the tangent.
const SpriteKernel kSpriteKernels[3] = {
    {"PosColorUV", false, false, 24},
    {"PosNormalColorUV", true, false, 36},
    {"PosNormalColorUVTangent", true, true, 52},
};

// A source vertex is a position followed by two uv floats, 20 bytes. The colour is not in the
// source: one value is passed per call and written to each vertex.
void CheckSpriteKernel(TransformSpriteVerticesFunc kernel, const SpriteKernel& k, int count, const Matrix4x4f& m,
                       std::mt19937& rng, const std::string& where)
{
    std::vector<uint8_t> source(static_cast<size_t>(kSpriteSourceVertexSize) * count);
    FillRandom(source, rng);
    GuardedBuffer destination(static_cast<size_t>(k.destinationStride) * count);
    // Four different bytes, so a changed byte order is caught.
    const uint32_t color = 0x80FF4020u;

    kernel(source.data(), source.data() + source.size(), m, destination.Data(), color);

    EXPECT_TRUE(destination.GuardIntact()) << where << ": wrote past the last vertex";
    // Normal and tangent come from the matrix alone and are the same for the whole batch: elements
    // 8 to 10 negated, and elements 0 to 2 with w = -1. They are compared as bytes, so a kernel
    // must not normalise them.
    const float normal[3] = {-m[8], -m[9], -m[10]};
    const float tangent[4] = {m[0], m[1], m[2], -1.0f};
    for (int v = 0; v < count; ++v)
    {
        const uint8_t* in = source.data() + v * kSpriteSourceVertexSize;
        const uint8_t* out = destination.Data() + v * k.destinationStride;
        const std::string at = where + " vertex " + std::to_string(v);
        ExpectPoint(m, in, out, at + " position");
        out += 12;
        if (k.normal)
        {
            EXPECT_EQ(0, std::memcmp(normal, out, 12)) << at << " normal";
            out += 12;
        }
        EXPECT_EQ(0, std::memcmp(&color, out, 4)) << at << " colour";
        EXPECT_EQ(0, std::memcmp(in + 12, out + 4, 8)) << at << " uv";
        // Skips the 4 bytes of colour and the 8 of uv.
        out += 12;
        if (k.tangent)
        {
            EXPECT_EQ(0, std::memcmp(tangent, out, 16)) << at << " tangent";
        }
    }
}

TEST(VertexKernelsTests, SpriteKernelsMatchTheScalarFormulas)
{
    std::mt19937 rng(23);
    const Matrix4x4f m = RandomMatrix(rng);
    for (VectorInstructionSet set : SupportedInstructionSets())
    {
        const VectorKernelSet& kernels = GetVectorKernelSet(set);
        for (int i = 0; i < 3; ++i)
            for (int count : {1, 4})
                CheckSpriteKernel(kernels.transformSpriteVertices[i], kSpriteKernels[i], count, m, rng,
                                  SetName(set) + " " + kSpriteKernels[i].name + " count " + std::to_string(count));
    }
    // Must list the functions in the order of kSpriteKernels, as the loop below pairs them by
    // index.
    const TransformSpriteVerticesFunc publicKernels[3] = {TransformSpriteVerticesPosColorUV,
                                                          TransformSpriteVerticesPosNormalColorUV,
                                                          TransformSpriteVerticesPosNormalColorUVTangent};
    for (int i = 0; i < 3; ++i)
        CheckSpriteKernel(publicKernels[i], kSpriteKernels[i], 3, m, rng,
                          std::string("public ") + kSpriteKernels[i].name);
}

TEST(VertexKernelsTests, SpriteNormalAndTangentWithIdentity)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    const float source[5] = {1.5f, -2.0f, 0.25f, 0.125f, 0.875f};
    // 13 floats are the 52 bytes of the largest layout: position 0 to 2, normal 3 to 5, colour 6,
    // uv 7 and 8, tangent 9 to 12.
    float out[13];
    TransformSpriteVerticesPosNormalColorUVTangent(source, source + 5, identity, out, 0x11223344u);
    EXPECT_EQ(1.5f, out[0]);
    EXPECT_EQ(-2.0f, out[1]);
    EXPECT_EQ(0.25f, out[2]);
    // Negating a zero element gives -0, which equals 0 here but would fail a byte comparison.
    EXPECT_EQ(0.0f, out[3]);
    EXPECT_EQ(0.0f, out[4]);
    EXPECT_EQ(-1.0f, out[5]);
    uint32_t color;
    // The colour is raw bits in a float slot, so it is copied out instead of being read as a
    // float.
    std::memcpy(&color, &out[6], 4);
    EXPECT_EQ(0x11223344u, color);
    EXPECT_EQ(0.125f, out[7]);
    EXPECT_EQ(0.875f, out[8]);
    EXPECT_EQ(1.0f, out[9]);
    EXPECT_EQ(0.0f, out[10]);
    EXPECT_EQ(0.0f, out[11]);
    EXPECT_EQ(-1.0f, out[12]);
}
} // namespace
