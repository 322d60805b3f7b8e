/*
 * Checks the skinning kernels against a plain scalar blend, for each supported instruction set and
 * through the public table. Random vertices, bones and influences go through a kernel into a
 * guarded buffer; the blended matrix is then rebuilt per vertex and applied to the same input for
 * comparison. Kernels are picked by a row for the number of bones per vertex and a column for the
 * channels present. Small hand-computed cases fix the meaning of the weights, the empty range and
 * the debug report for a bad bone index.
 */
#include "Runtime/CoreServices/Math/SkinningKernels.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/VectorKernelSet.h"
#include "Tests/Runtime/CoreServices/Math/KernelTestHelpers.h"
#include "Tests/Runtime/CoreServices/Math/MathTestHelpers.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Indexed by table row, so row 2 means four bones. It has to stay in the order of the rows of
// skinVertices.
const int kBonesPerVertex[kSkinBoneCountKinds] = {1, 2, 4};
// Bytes per vertex by channel set: position 12, normal 12 more, tangent with its w 16 more. Source
// and destination share this layout.
const int kVertexSizes[kSkinChannelsCount] = {12, 24, 40};

// Influence records of count vertices for a number of bones per vertex, as the kernels read them.
std::vector<uint8_t> RandomInfluences(int bonesPerVertex, int count, int boneCount, std::mt19937& rng)
{
    std::uniform_int_distribution<int32_t> index(0, boneCount - 1);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    std::vector<uint8_t> bytes;
    for (int v = 0; v < count; ++v)
    {
        if (bonesPerVertex == 1)
        {
            const int32_t i = index(rng);
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&i), reinterpret_cast<const uint8_t*>(&i + 1));
        }
        else if (bonesPerVertex == 2)
        {
            const BoneInfluence2 b = {{weight(rng), weight(rng)}, {index(rng), index(rng)}};
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&b), reinterpret_cast<const uint8_t*>(&b + 1));
        }
        else
        {
            const BoneInfluence b = {{weight(rng), weight(rng), weight(rng), weight(rng)},
                                     {index(rng), index(rng), index(rng), index(rng)}};
            bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&b), reinterpret_cast<const uint8_t*>(&b + 1));
        }
    }
    return bytes;
}

// The blended matrix of vertex v: sum of weight_k * bones[index_k] over all 16 elements.
Matrix4x4f ReferenceBlend(const Matrix4x4f* bones, int bonesPerVertex, const uint8_t* influences, int v)
{
    Matrix4x4f blended;
    if (bonesPerVertex == 1)
    {
        int32_t index;
        std::memcpy(&index, influences + 4 * v, 4);
        return bones[index];
    }
    float weights[4];
    int32_t indices[4];
    if (bonesPerVertex == 2)
    {
        BoneInfluence2 b;
        std::memcpy(&b, influences + sizeof(b) * v, sizeof(b));
        std::memcpy(weights, b.weight, sizeof(b.weight));
        std::memcpy(indices, b.boneIndex, sizeof(b.boneIndex));
    }
    else
    {
        BoneInfluence b;
        std::memcpy(&b, influences + sizeof(b) * v, sizeof(b));
        std::memcpy(weights, b.weight, sizeof(b.weight));
        std::memcpy(indices, b.boneIndex, sizeof(b.boneIndex));
    }
    for (int e = 0; e < 16; ++e)
    {
        blended[e] = 0.0f;
        for (int k = 0; k < bonesPerVertex; ++k)
            blended[e] += weights[k] * bones[indices[k]][e];
    }
    return blended;
}

// row and channels must describe the kernel passed in, because they decide how the influences are
// built and which offsets are compared. rng is taken by reference, so successive calls get
// different data.
void CheckSkinKernel(SkinVerticesFunc kernel, int row, int channels, int count, const std::vector<Matrix4x4f>& bones,
                     std::mt19937& rng, const std::string& where)
{
    const int size = kVertexSizes[channels];
    std::vector<uint8_t> source(static_cast<size_t>(size) * count);
    FillRandom(source, rng);
    const std::vector<uint8_t> influences =
        RandomInfluences(kBonesPerVertex[row], count, static_cast<int>(bones.size()), rng);
    // Sized to exactly the expected output, so a kernel that stores a full vector register past
    // the last vertex damages the guard.
    GuardedBuffer destination(source.size());

    kernel(bones.data(), source.data(), source.data() + source.size(), influences.data(), destination.Data(),
           static_cast<int>(bones.size()));

    EXPECT_TRUE(destination.GuardIntact()) << where << ": wrote past the last vertex";
    for (int v = 0; v < count; ++v)
    {
        const Matrix4x4f m = ReferenceBlend(bones.data(), kBonesPerVertex[row], influences.data(), v);
        const uint8_t* in = source.data() + v * size;
        const uint8_t* out = destination.Data() + v * size;
        const std::string at = where + " vertex " + std::to_string(v);
        ExpectPoint(m, in, out, at + " position");
        // Relies on the channel constants growing with the content: a normal is present from
        // kSkinPositionNormal upwards, at byte 12.
        if (channels >= kSkinPositionNormal)
        {
            ExpectDirection(m, in + 12, out + 12, at + " normal");
        }
        if (channels == kSkinPositionNormalTangent)
        {
            ExpectDirection(m, in + 24, out + 24, at + " tangent");
            // The w at byte 36 is no part of the direction and must come through bit for bit.
            EXPECT_EQ(0, std::memcmp(in + 36, out + 36, 4)) << at << " tangent w";
        }
    }
}

std::vector<Matrix4x4f> RandomBones(std::mt19937& rng, int count)
{
    std::vector<Matrix4x4f> bones;
    for (int i = 0; i < count; ++i)
        bones.push_back(RandomMatrix(rng));
    return bones;
}

TEST(SkinningKernelsTests, EveryMemberMatchesTheScalarFormulas)
{
    // A fixed seed makes the engine deliver the same sequence in each run, so a failure can be
    // repeated.
    std::mt19937 rng(31);
    const std::vector<Matrix4x4f> bones = RandomBones(rng, 6);
    for (VectorInstructionSet set : SupportedInstructionSets())
    {
        const VectorKernelSet& kernels = GetVectorKernelSet(set);
        // Counts 1 and 9 both leave a single vertex over in batches of 2, 4 or 8, which exercises
        // the tail of a batched loop as well as its body.
        for (int row = 0; row < kSkinBoneCountKinds; ++row)
            for (int channels = 0; channels < kSkinChannelsCount; ++channels)
                for (int count : {1, 9})
                {
                    const std::string where = SetName(set) + " bones " + std::to_string(kBonesPerVertex[row]) +
                                              " channels " + std::to_string(channels) + " count " +
                                              std::to_string(count);
                    CheckSkinKernel(kernels.skinVertices[row][channels], row, channels, count, bones, rng, where);
                }
    }
}

TEST(SkinningKernelsTests, PublicTableUsesTheActiveKernels)
{
    std::mt19937 rng(32);
    const std::vector<Matrix4x4f> bones = RandomBones(rng, 3);
    for (int bonesPerVertex : {1, 2, 4})
    {
        const int row = SkinVerticesRow(bonesPerVertex);
        // Has to be an assert: a row of -1 would index in front of the tables below.
        ASSERT_GE(row, 0);
        for (int channels = 0; channels < kSkinChannelsCount; ++channels)
            CheckSkinKernel(SkinVertices[row][channels], row, channels, 5, bones, rng,
                            "public bones " + std::to_string(bonesPerVertex) + " channels " + std::to_string(channels));
    }
    // Unsupported bone counts give -1, which a caller has to test for before indexing the table.
    EXPECT_EQ(-1, SkinVerticesRow(3));
    EXPECT_EQ(-1, SkinVerticesRow(0));
}

TEST(SkinningKernelsTests, TwoBonesBlendTheMatricesByTheirStoredWeights)
{
    Matrix4x4f bones[2];
    bones[0].SetTranslate(Vector3f(4, 0, 0));
    bones[1].SetScale(Vector3f(2, 2, 2));
    const BoneInfluence2 influence = {{0.25f, 0.75f}, {0, 1}};
    const float source[6] = {1, 1, 1, 0, 0, 1};
    float out[6];
    // One vertex is six floats here, so the exclusive end is source + 6; the position-only call
    // further down ends at source + 3.
    SkinVertices[SkinVerticesRow(2)][kSkinPositionNormal](bones, source, source + 6, &influence, out, 2);
    // 0.25 * translate(4, 0, 0) + 0.75 * scale(2): diagonal 1.75, translation (1, 0, 0).
    EXPECT_FLOAT_EQ(2.75f, out[0]);
    EXPECT_FLOAT_EQ(1.75f, out[1]);
    EXPECT_FLOAT_EQ(1.75f, out[2]);
    // The normal ignores the translation of 1 in x and is not brought back to unit length, hence
    // 0, 0, 1.75.
    EXPECT_FLOAT_EQ(0.0f, out[3]);
    EXPECT_FLOAT_EQ(0.0f, out[4]);
    EXPECT_FLOAT_EQ(1.75f, out[5]);

    // Weights are not renormalised.
    const BoneInfluence2 light = {{0.25f, 0.25f}, {1, 1}};
    SkinVertices[SkinVerticesRow(2)][kSkinPosition](bones, source, source + 3, &light, out, 2);
    // 0.25 * 2 + 0.25 * 2 = 1, while weights scaled up to a sum of 1 would give 2.
    EXPECT_FLOAT_EQ(1.0f, out[0]);
}

TEST(SkinningKernelsTests, EmptyRangeWritesNothing)
{
    Matrix4x4f bone;
    bone.SetIdentity();
    // Also handed to the one- and two-bone kernels, whose records look different. That works
    // because an empty range has no vertex to look up influences for.
    const BoneInfluence influence = {{1, 0, 0, 0}, {0, 0, 0, 0}};
    float source[10] = {};
    // With no room at all, a single stored byte lands in the guard.
    GuardedBuffer destination(0);
    for (VectorInstructionSet set : SupportedInstructionSets())
        for (int row = 0; row < kSkinBoneCountKinds; ++row)
            for (int channels = 0; channels < kSkinChannelsCount; ++channels)
                GetVectorKernelSet(set).skinVertices[row][channels](&bone, source, source, &influence,
                                                                    destination.Data(), 1);
    EXPECT_TRUE(destination.GuardIntact());
}

#ifndef NDEBUG
TEST(SkinningKernelsTests, BoneIndexBeyondTheCountIsReportedInDebugBuilds)
{
    // Four real matrices but a bone count of two: index 3 breaks the precondition without reading
    // outside the array.
    Matrix4x4f bones[4];
    for (Matrix4x4f& bone : bones)
        bone.SetIdentity();
    const int32_t index = 3;
    const float source[3] = {1, 2, 3};
    float out[3];
    // Must exist before the kernel runs, or the report would not be captured.
    kestrum::test::ConsoleCapture console;
    SkinVertices[SkinVerticesRow(1)][kSkinPosition](bones, source, source + 3, &index, out, 2);
    const std::string reported = console.Text();
    EXPECT_NE(std::string::npos, reported.find("Bone index out of range")) << reported;

    // Drops the first report, so that the next check sees only what the valid call prints. Index 1
    // is the highest allowed for a count of two.
    console.Clear();
    const int32_t valid = 1;
    SkinVertices[SkinVerticesRow(1)][kSkinPosition](bones, source, source + 3, &valid, out, 2);
    EXPECT_EQ("", console.Text());
}
#endif
} // namespace
