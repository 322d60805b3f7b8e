#include "Runtime/Rendering/Skinning/BlendShapeDeformation.h"

#include "Runtime/Rendering/Mesh/BlendShapeData.h"
#include "Runtime/Rendering/Skinning/SkinMeshInfo.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int32_t kStride = 40;
constexpr int32_t kVertexCount = 2;

// Channel 0 "Open" has three frames at full weights 25, 50 and 100 moving vertex 0 along x, y and
// z; channel 1 follows in the frame list with one frame that moves vertex 0 by (5, 5, 5), so a read
// past channel 0's last frame shows in the result.
BlendShapeData ThreeFrames()
{
    BlendShapeData data;
    const Vector3f deltas[] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(5, 5, 5)};
    for (uint32_t frame = 0; frame < 4; ++frame)
    {
        data.vertices.push_back(BlendShapeVertex{deltas[frame], deltas[frame], deltas[frame], 0});
        data.shapes.push_back(MeshBlendShape{frame, 1, 1, 1});
    }
    data.channels.resize(2);
    data.channels[0].frameIndex = 0;
    data.channels[0].frameCount = 3;
    data.channels[1].frameIndex = 3;
    data.channels[1].frameCount = 1;
    for (float full : {25.0f, 50.0f, 100.0f, 100.0f})
        data.fullWeights.push_back(full);
    return data;
}

struct Applied
{
    std::vector<float> vertices;
    float At(int32_t vertex, int32_t component) const { return vertices[vertex * 10 + component]; }
};

// Applies the weights to two zeroed vertices of position, normal and tangent.
Applied Apply(const BlendShapeData& data, const std::vector<float>& weights, bool normals = true)
{
    const std::vector<float> source(kVertexCount * 10, 0.0f);
    SkinMeshInfo* info = AllocateSkinMeshInfo(0, int32_t(weights.size()), false);
    info->sourceVertices = source.data();
    info->sourceStride = info->outputStride = kStride;
    info->vertexCount = kVertexCount;
    info->hasNormals = normals;
    info->hasTangents = normals;
    info->normalOffset = 12;
    info->tangentOffset = 24;
    info->blendCount = int32_t(weights.size());
    std::memcpy(info->blendWeights, weights.data(), weights.size() * sizeof(float));
    info->blendShapeData = &data;
    Applied applied{std::vector<float>(kVertexCount * 10, -1.0f)};
    ApplyBlendShapes(*info, applied.vertices.data());
    FreeSkinMeshInfo(info);
    return applied;
}

class BlendShapeDeformationTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerStarted(); }
};

TEST_F(BlendShapeDeformationTest, WeightAgainstTheFramesFullWeightsPicksAndBlendsFrames)
{
    struct Case
    {
        float weight;
        Vector3f expected;
    };
    const Case cases[] = {
        {10.0f, Vector3f(0.4f, 0, 0)},    // below the first frame: scaled linearly
        {25.0f, Vector3f(1, 0, 0)},       // equal to the first frame
        {37.5f, Vector3f(0.5f, 0.5f, 0)}, // between the first two
        {50.0f, Vector3f(0, 1, 0)},       // equal to the second
        {75.0f, Vector3f(0, 0.5f, 0.5f)}, // between the last two
        {100.0f, Vector3f(0, 0, 1)},      // equal to the last
        {150.0f, Vector3f(0, 0, 1)},      // above the last: the last frame, never the next channel's
        {1e-5f, Vector3f(0, 0, 0)},       // at or below the epsilon: nothing
    };
    const BlendShapeData data = ThreeFrames();
    for (const Case& c : cases)
    {
        const Applied applied = Apply(data, {c.weight});
        for (int32_t channel : {0, 3, 6})
        {
            EXPECT_NEAR(c.expected.x, applied.At(0, channel + 0), 1e-6) << c.weight << " at " << channel;
            EXPECT_NEAR(c.expected.y, applied.At(0, channel + 1), 1e-6) << c.weight << " at " << channel;
            EXPECT_NEAR(c.expected.z, applied.At(0, channel + 2), 1e-6) << c.weight << " at " << channel;
        }
        EXPECT_EQ(0.0f, applied.At(0, 9)) << "tangent w is not moved";
        EXPECT_EQ(0.0f, applied.At(1, 0)) << "vertex 1 has no entries";
    }
}

TEST_F(BlendShapeDeformationTest, OneFrameChannelScalesByItsFullWeightAndStopsAtOne)
{
    const BlendShapeData data = ThreeFrames();
    EXPECT_FLOAT_EQ(2.5f, Apply(data, {0.0f, 50.0f}).At(0, 0));
    EXPECT_FLOAT_EQ(5.0f, Apply(data, {0.0f, 400.0f}).At(0, 0));
}

TEST_F(BlendShapeDeformationTest, NormalsAndTangentsMoveOnlyWhenTheVerticesHaveThem)
{
    const BlendShapeData data = ThreeFrames();
    const Applied applied = Apply(data, {0.0f, 100.0f}, false);
    EXPECT_FLOAT_EQ(5.0f, applied.At(0, 0));
    EXPECT_FLOAT_EQ(0.0f, applied.At(0, 3));
    EXPECT_FLOAT_EQ(0.0f, applied.At(0, 6));
}

TEST_F(BlendShapeDeformationTest, ChannelsToApplyEndAtTheLastWeightAboveTheEpsilon)
{
    struct Case
    {
        std::vector<float> weights;
        int32_t channels;
        int32_t expected;
    };
    const Case cases[] = {
        {{0.0f, 0.5f, 0.00005f, 0.0f}, 4, 2},
        {{0.0f, 0.0f, 0.0001f}, 3, 0},
        {{0.0f, 0.0f, 0.00011f}, 3, 3},
        // Weights beyond the last channel are ignored.
        {{0.0f, 0.0f, 0.0f, 1.0f}, 3, 0},
        {{1.0f}, 4, 1},
        {{}, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, CountBlendChannelsToApply(c.weights.data(), int32_t(c.weights.size()), c.channels))
            << c.weights.size() << " weights, " << c.channels << " channels";
}

TEST_F(BlendShapeDeformationTest, DataOutsideItsArraysIsSkipped)
{
    BlendShapeData data = ThreeFrames();
    data.vertices[1].index = kVertexCount; // names a vertex past the count
    data.shapes[2].vertexCount = 50;       // runs past the entries
    data.channels[1].frameCount = 4;       // runs past the frames
    // Frame 1's entry and the whole of frame 2 are skipped, and so is channel 1.
    const Applied applied = Apply(data, {75.0f, 100.0f});
    for (int32_t component = 0; component < 10; ++component)
        EXPECT_EQ(0.0f, applied.At(0, component)) << component;
    EXPECT_EQ(0.0f, applied.At(1, 0));
    // The intact first frame still applies.
    EXPECT_FLOAT_EQ(1.0f, Apply(data, {25.0f}).At(0, 0));

    data.channels[0].frameCount = 0;
    EXPECT_FLOAT_EQ(0.0f, Apply(data, {75.0f}).At(0, 2));
}
}
