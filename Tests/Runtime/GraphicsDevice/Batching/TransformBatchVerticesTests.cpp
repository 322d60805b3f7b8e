/*
 * Checks the code that transforms vertices into a batch's output stream, where fast kernels handle
 * the common layouts and scalar writers handle the rest. The first test holds the two to identical
 * bytes, the second fixes which layouts count as common, and the others compare results with
 * values worked out by hand. A caller first asks for the output size, which depends on the source
 * layout and the flags, and then transforms into a buffer of that size. Both calls must get the
 * same source and flags.
 */
#include "Runtime/GraphicsDevice/Batching/TransformBatchVertices.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A source stream of count vertices: position, then (optionally) normal, the extra bytes and the
// tangent, filled with distinct non-round values.
struct SourceStream
{
    SourceStream(uint32_t count, bool normal, uint32_t extraSize, bool tangent)
    {
        // With a normal, 8 extra bytes and a tangent this gives 12 + 12 + 8 + 16 = 48 bytes, the
        // extra block at 24 and the tangent at 32.
        stride = 12 + (normal ? 12 : 0) + extraSize + (tangent ? 16 : 0);
        bytes.resize(size_t(count) * stride);
        for (size_t i = 0; i < bytes.size() / 4; ++i)
        {
            // The values are inexact on purpose: rounding differences between two ways of
            // computing can then show up in the bytes, which whole numbers would hide.
            const float value = 0.37f * float(i) - 2.1f + 1.0f / float(i + 3);
            memcpy(&bytes[4 * i], &value, 4);
        }
        // Points into this object's own vector, so the source is usable only while the stream
        // lives and its bytes are not resized.
        source.source = bytes.data();
        // An offset of -1 marks an attribute that the source lacks.
        source.normalOffset = normal ? 12 : -1;
        source.tangentOffset = tangent ? int32_t(stride - 16) : -1;
        source.stride = stride;
        source.extra = extraSize != 0 ? bytes.data() + 12 + (normal ? 12 : 0) : nullptr;
        source.extraStride = stride;
        source.extraSize = extraSize;
    }
    uint32_t stride;
    std::vector<uint8_t> bytes;
    BatchVertexSource source;
};

Matrix4x4f AwkwardMatrix()
{
    Matrix4x4f m;
    for (int i = 0; i < 16; ++i)
        m[i] = 0.3f + 0.17f * float(i) - 1.0f / float(i + 2);
    m[3] = m[7] = m[11] = 0;
    m[15] = 1;
    return m;
}

std::vector<float> Floats(const std::vector<uint8_t>& bytes)
{
    std::vector<float> values(bytes.size() / 4);
    memcpy(values.data(), bytes.data(), values.size() * 4);
    return values;
}

TEST(TransformBatchVerticesTest, TheKernelsAndTheScalarWritersWriteTheSameBytes)
{
    const Matrix4x4f matrix = AwkwardMatrix();
    constexpr uint32_t kCount = 7;
    // 0 is position only, 1 adds the normal and 2 adds the tangent as well. With extra blocks of 0
    // to 20 bytes that makes 18 layouts.
    for (int channels = 0; channels < 3; ++channels)
    {
        for (uint32_t extra = 0; extra <= 20; extra += 4)
        {
            SCOPED_TRACE("channels " + std::to_string(channels) + ", extra " + std::to_string(extra));
            SourceStream stream(kCount, channels >= 1, extra, channels == 2);
            ASSERT_TRUE(CanTransformBatchVerticesFast(stream.source, 0));
            const uint32_t size = GetBatchVertexOutputSize(stream.source, 0);
            // Four bytes beyond the output act as a guard. Comparing the whole buffers extends the
            // check to the scalar writer too.
            std::vector<uint8_t> fast(kCount * size + 4, 0xCD);
            std::vector<uint8_t> scalar(kCount * size + 4, 0xCD);
            TransformBatchVertices(fast.data(), matrix, kCount, stream.source, 0);
            TransformBatchVerticesScalar(scalar.data(), matrix, kCount, stream.source, 0);
            EXPECT_EQ(fast, scalar);
            EXPECT_EQ(fast[kCount * size], 0xCD) << "nothing past the last vertex";
        }
    }
}

TEST(TransformBatchVerticesTest, LayoutsTheKernelsCannotTakeGoToTheScalarWriters)
{
    // The accepted layout from which the refused ones depart: by a flag, by a tangent without a
    // normal, by an extra block above 20 bytes, or by extra data with its own stride.
    SourceStream common(1, true, 8, false);
    EXPECT_TRUE(CanTransformBatchVerticesFast(common.source, 0));
    EXPECT_FALSE(CanTransformBatchVerticesFast(common.source, kBatchNormalsInverseTranspose));
    SourceStream tangentOnly(1, false, 0, true);
    EXPECT_FALSE(CanTransformBatchVerticesFast(tangentOnly.source, 0));
    SourceStream wide(1, true, 24, false);
    EXPECT_FALSE(CanTransformBatchVerticesFast(wide.source, 0));
    BatchVertexSource separate = common.source;
    // The stream's own stride is 12 + 12 + 8 = 32, so a stride of 8 means that the extra block is
    // no longer interleaved with the vertices.
    separate.extraStride = 8;
    EXPECT_FALSE(CanTransformBatchVerticesFast(separate, 0));
}

TEST(TransformBatchVerticesTest, NormalsTurnByTheInverseTransposeWhenAsked)
{
    const float vertex[8] = {1, 2, 3, 1, 0, 0, 0.25f, 0.75f};
    const BatchVertexSource source{reinterpret_cast<const uint8_t*>(vertex),     12, -1, 32,
                                   reinterpret_cast<const uint8_t*>(vertex + 6), 32, 8};
    Matrix4x4f scale;
    // Doubling x has an inverse transpose that halves it, so the normal (1, 0, 0) becomes 0.5 with
    // the flag and 2 without. Neither result is normalised. The position becomes (2, 2, 3) both
    // times and the extra bytes are copied.
    scale.SetScale(Vector3f(2, 1, 1));
    std::vector<uint8_t> out(GetBatchVertexOutputSize(source, kBatchNormalsInverseTranspose));
    TransformBatchVertices(out.data(), scale, 1, source, kBatchNormalsInverseTranspose);
    EXPECT_EQ(Floats(out), (std::vector<float>{2, 2, 3, 0.5f, 0, 0, 0.25f, 0.75f}));
    TransformBatchVertices(out.data(), scale, 1, source, 0);
    EXPECT_EQ(Floats(out)[3], 2.0f) << "without the flag the 3x3 itself";
}

TEST(TransformBatchVerticesTest, MissingAttributesAreFilledInTheirPlaces)
{
    // Position, tangent, then a 4-byte extra block in a stream of its own.
    const float vertex[7] = {1, 0, 0, 0, 1, 0, -1};
    const uint32_t extra = 0x11223344;
    BatchVertexSource source{reinterpret_cast<const uint8_t*>(vertex), -1, 12, 28,
                             reinterpret_cast<const uint8_t*>(&extra), 4,  4};
    Matrix4x4f m;
    m.SetIdentity();
    m.Get(0, 0) = 3;
    m.Get(2, 2) = 5;
    const uint32_t flags = kBatchAddNormal | kBatchAddColor | kBatchAddTexCoord0;
    std::vector<uint8_t> out(GetBatchVertexOutputSize(source, flags));
    // Position, normal, colour, texture coordinate, extra block and tangent, in that order. They
    // start at bytes 0, 12, 24, 28, 36 and 40, which the offsets below rely on; float 10 is
    // therefore the tangent.
    ASSERT_EQ(out.size(), 12u + 12 + 4 + 8 + 4 + 16);
    TransformBatchVertices(out.data(), m, 1, source, flags);
    const std::vector<float> values = Floats(out);
    // The matrix is diagonal with 3, 1 and 5, so the filled-in normal is (0, 0, 5), again without
    // normalising.
    EXPECT_EQ(std::vector<float>(values.begin(), values.begin() + 6), (std::vector<float>{3, 0, 0, 0, 0, 5}))
        << "the normal is N's third column";
    uint32_t white, copied;
    memcpy(&white, &out[24], 4);
    memcpy(&copied, &out[36], 4);
    EXPECT_EQ(white, 0xFFFFFFFFu);
    EXPECT_EQ(values[7], 0.0f);
    EXPECT_EQ(values[8], 0.0f);
    EXPECT_EQ(copied, extra);
    // The source's tangent (0, 1, 0) is unchanged by the middle 1 of the diagonal, and its sign of
    // -1 is carried over.
    EXPECT_EQ(std::vector<float>(values.begin() + 10, values.end()), (std::vector<float>{0, 1, 0, -1}));

    // A source without a tangent asked for one gets M's first column.
    source.tangentOffset = -1;
    std::vector<uint8_t> filled(GetBatchVertexOutputSize(source, kBatchAddTangent));
    TransformBatchVertices(filled.data(), m, 1, source, kBatchAddTangent);
    const std::vector<float> tangent = Floats(filled);
    // The tangent is read from the end of the vertex, after the position and the copied extra
    // block; its fourth component is filled with 1.
    EXPECT_EQ(std::vector<float>(tangent.end() - 4, tangent.end()), (std::vector<float>{3, 0, 0, 1}));
}
}
