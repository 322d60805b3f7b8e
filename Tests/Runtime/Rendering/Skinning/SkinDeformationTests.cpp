/*
 * Checks CPU skinning by running it on small generated meshes and comparing the bytes it writes
 * with an independent scalar computation. The fixtures supply bones, influences and pseudo-random
 * vertices, and MakeRecord ties them into a SkinMeshInfo that DeformSkinnedMesh or SkinMeshInfoJob
 * then consumes. The record only points at the source, influence and output arrays, so those
 * vectors have to outlive the deform call. Other tests cover the choice of bone count and of CPU
 * or GPU, and the memory layout of the record itself.
 */
#include "Runtime/Rendering/Skinning/SkinDeformation.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/Rendering/Mesh/BlendShapeData.h"
#include "Runtime/Rendering/Skinning/SkinMeshInfo.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Seven is no multiple of two or four, so the mesh does not divide evenly into groups of that
// size. It also exceeds kBones, so the bone indices derived from the vertex number wrap around.
constexpr int32_t kVertices = 7;
constexpr int32_t kBones = 3;
// Prefilled into output buffers. A byte past the vertices that no longer holds this value reveals
// a write beyond the end.
constexpr uint8_t kGuard = 0xCD;
constexpr size_t kGuardBytes = 32;

// A vertex layout: stride and where the normal and tangent sit (-1: absent).
struct Layout
{
    const char* name;
    int32_t stride;
    // Byte offsets from the start of a vertex. MakeRecord turns a negative one into a cleared
    // hasNormals or hasTangents flag.
    int32_t normalOffset;
    int32_t tangentOffset;
};

// Later tests pick entries 0 and 1 by position and rely on their strides of 12 and 24, so new
// layouts belong at the end.
const Layout kLayouts[] = {
    {"position", 12, -1, -1},
    {"position normal", 24, 12, -1},
    {"position normal tangent", 40, 12, 24},
    // A layout the packed kernels decline: colours and a UV between the channels.
    {"padded", 56, 16, 36},
    // Tangents without normals also take the per-channel path.
    {"tangent only", 28, -1, 12},
};

std::vector<Matrix4x4f> FixtureBones()
{
    std::vector<Matrix4x4f> bones(kBones);
    bones[0].SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    // A quarter turn about y with unequal scale. Unequal scale makes the treatment of directions
    // visible: the reference puts normals through the same 3x3 part as positions, with no inverse
    // transpose and no renormalising.
    bones[1].SetTRS(Vector3f(-1, 0, 0.5f), Quaternionf(0, 0.7071068f, 0, 0.7071068f), Vector3f(2, 1, 0.5f));
    bones[2].SetTRS(Vector3f(0, -3, 0), Quaternionf(0.5f, 0.5f, 0.5f, 0.5f), Vector3f(1, 1.5f, 1));
    return bones;
}

// Four-bone influences of the fixture: every vertex mixes all bones in a different order.
struct Influence4
{
    // Weights come before indices, with no padding, because InfluenceBytes copies the struct raw
    // and ReferenceTransform reads it back by byte offset.
    float weight[4];
    int32_t index[4];
};
struct Influence2
{
    float weight[2];
    int32_t index[2];
};

std::vector<Influence4> FixtureInfluences()
{
    std::vector<Influence4> skin;
    // The weights sum to 1. Slot 3 names bone 0 again, so a bone can occur twice in one vertex:
    // vertex 0 has indices 0, 1, 2, 0 and bone 0 gets 0.5 + 0.1 = 0.6 in total. Vertex 4 starts at
    // 4 % 3 and has 1, 2, 0, 0.
    for (int32_t v = 0; v < kVertices; ++v)
        skin.push_back(Influence4{{0.5f, 0.25f, 0.15f, 0.1f}, {v % kBones, (v + 1) % kBones, (v + 2) % kBones, 0}});
    return skin;
}

// The influence array of a kind, in the form the kernels read.
std::vector<uint8_t> InfluenceBytes(int32_t bonesPerVertex, const std::vector<Influence4>& skin)
{
    std::vector<uint8_t> bytes;
    auto append = [&](const void* p, size_t n) {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
    };
    for (const Influence4& influence : skin)
    {
        // With one bone the record shrinks to a bare 4-byte index without a weight; slot 0 is the
        // heaviest influence.
        if (bonesPerVertex == 1)
            append(&influence.index[0], 4);
        else if (bonesPerVertex == 2)
        {
            // Dropping slots 2 and 3 leaves 0.75, so the rest is scaled back to a sum of 1: 0.5
            // and 0.25 become 2/3 and 1/3. Without this the vertices would shrink towards the
            // origin.
            const float sum = influence.weight[0] + influence.weight[1];
            Influence2 two{{influence.weight[0] / sum, influence.weight[1] / sum},
                           {influence.index[0], influence.index[1]}};
            append(&two, sizeof(two));
        }
        else
            append(&influence, sizeof(influence));
    }
    return bytes;
}

// The reference: the weighted matrix sum applied element by element in double precision.
void ReferenceTransform(const std::vector<Matrix4x4f>& bones, int32_t bonesPerVertex, const uint8_t* influences,
                        int32_t vertex, const float* in, double* out, bool point)
{
    // Summed from zero in double, so that rounding in the reference stays far below the tolerance
    // of the comparison.
    double m[16] = {};
    if (bonesPerVertex == 1)
    {
        int32_t index;
        std::memcpy(&index, influences + vertex * 4, 4);
        for (int e = 0; e < 16; ++e)
            m[e] = bones[index].m_Data[e];
    }
    else
    {
        const int32_t n = bonesPerVertex;
        // A record is n floats followed by n indices, 8 bytes per bone. For n = 2 the weights lie
        // at bytes 0 and 4, the indices at 8 and 12, and the next vertex starts at 16.
        const uint8_t* record = influences + vertex * n * 8;
        for (int k = 0; k < n; ++k)
        {
            float w;
            int32_t index;
            std::memcpy(&w, record + k * 4, 4);
            std::memcpy(&index, record + n * 4 + k * 4, 4);
            for (int e = 0; e < 16; ++e)
                m[e] += double(w) * bones[index].m_Data[e];
        }
    }
    // Elements are stored column by column, so row 0 reads m[0], m[4], m[8] and the translation
    // m[12]. Directions leave the translation out.
    for (int row = 0; row < 3; ++row)
        out[row] = m[row] * in[0] + m[row + 4] * in[1] + m[row + 8] * in[2] + (point ? m[row + 12] : 0.0);
}

std::vector<uint8_t> FixtureVertices(int32_t stride)
{
    // The fixed seed gives the same vertices on each call with the same stride, so a failure can
    // be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-2.0f, 2.0f);
    std::vector<uint8_t> bytes(size_t(stride) * kVertices);
    // Fills the whole stride, including padding and tangent w, so those bytes hold varied values
    // too. The strides in use are multiples of 4, which leaves no tail unfilled.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    {
        const float f = value(rng);
        std::memcpy(bytes.data() + i, &f, 4);
    }
    return bytes;
}

// A record over the given source and output, with the bones copied in.
SkinMeshInfo* MakeRecord(const Layout& layout, int32_t bonesPerVertex, const std::vector<Matrix4x4f>& bones,
                         const void* source, const void* influences, void* output, int32_t blendCount)
{
    // The caller owns the record and must either free it with FreeSkinMeshInfo or hand it to
    // SkinMeshInfoJob, never both.
    SkinMeshInfo* info = AllocateSkinMeshInfo(int32_t(bones.size()), blendCount, false);
    info->bonesPerVertex = bonesPerVertex;
    info->boneCount = int32_t(bones.size());
    // An empty bone list also clears the influences, whatever the caller passed, which describes a
    // mesh deformed by blend shapes alone.
    info->influences = bones.empty() ? nullptr : influences;
    for (size_t b = 0; b < bones.size(); ++b)
        info->matrices[b] = bones[b];
    info->sourceVertices = source;
    info->outputVertices = output;
    info->sourceStride = info->outputStride = layout.stride;
    info->hasNormals = layout.normalOffset >= 0;
    info->hasTangents = layout.tangentOffset >= 0;
    // An absent channel's -1 becomes 0, which is also where the position sits, so only the flags
    // above tell whether the offset means anything.
    info->normalOffset = std::max(layout.normalOffset, 0);
    info->tangentOffset = std::max(layout.tangentOffset, 0);
    info->vertexCount = kVertices;
    info->blendCount = blendCount;
    return info;
}

// Copies the floats out first because the vertices live in a byte array. The tolerance is
// absolute, which suits fixture values of a few units.
void ExpectNear3(const double* expected, const uint8_t* at, const std::string& where)
{
    float got[3];
    std::memcpy(got, at, sizeof(got));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(expected[i], got[i], 1e-5) << where << " component " << i;
}

class SkinDeformationTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerStarted(); }
};

TEST_F(SkinDeformationTest, EveryBoneCountAndLayoutMatchesTheScalarReferenceAndStopsAtTheOutputEnd)
{
    const std::vector<Matrix4x4f> bones = FixtureBones();
    const std::vector<Influence4> skin = FixtureInfluences();
    for (int32_t bonesPerVertex : {1, 2, 4})
    {
        const std::vector<uint8_t> influences = InfluenceBytes(bonesPerVertex, skin);
        for (const Layout& layout : kLayouts)
        {
            const std::string where = std::to_string(bonesPerVertex) + " bones, " + layout.name;
            const std::vector<uint8_t> source = FixtureVertices(layout.stride);
            // The guard value covers the vertex area as well as the extra 32 bytes, so a vertex
            // left unwritten fails the comparison below.
            std::vector<uint8_t> output(source.size() + kGuardBytes, kGuard);
            SkinMeshInfo* info =
                MakeRecord(layout, bonesPerVertex, bones, source.data(), influences.data(), output.data(), 0);
            DeformSkinnedMesh(*info);
            FreeSkinMeshInfo(info);

            // Asserts rather than expects, so an overrun ends the test at the first damaged byte
            // instead of reporting up to 32.
            for (size_t i = source.size(); i < output.size(); ++i)
                ASSERT_EQ(kGuard, output[i]) << where << ": byte " << i - source.size() << " after the output";
            for (int32_t v = 0; v < kVertices; ++v)
            {
                const uint8_t* in = source.data() + v * layout.stride;
                const uint8_t* out = output.data() + v * layout.stride;
                float vector[3];
                double expected[3];
                std::memcpy(vector, in, 12);
                ReferenceTransform(bones, bonesPerVertex, influences.data(), v, vector, expected, true);
                ExpectNear3(expected, out, where + " position " + std::to_string(v));
                // Only positions, normals and tangents are compared. The padding of the "padded"
                // layout, such as bytes 12 to 15, is not checked.
                for (int32_t offset : {layout.normalOffset, layout.tangentOffset})
                {
                    if (offset < 0)
                        continue;
                    std::memcpy(vector, in + offset, 12);
                    ReferenceTransform(bones, bonesPerVertex, influences.data(), v, vector, expected, false);
                    ExpectNear3(expected, out + offset, where + " direction " + std::to_string(v));
                }
                if (layout.tangentOffset >= 0)
                {
                    // Tangent w is compared bit for bit, since skinning must carry it over
                    // unchanged.
                    EXPECT_EQ(0, std::memcmp(in + layout.tangentOffset + 12, out + layout.tangentOffset + 12, 4))
                        << where << " tangent w";
                }
            }
        }
    }
}

TEST_F(SkinDeformationTest, StoredBoneCountsOtherThanOneAndTwoSkinWithFour)
{
    struct Case
    {
        int32_t quality;
        int32_t qualityLevel;
        int32_t expected;
    };
    // Qualities 1 and 2 stand whatever the level is, and 0 defers to the level. Anything else
    // gives 4: {-1, 2} yields 4 rather than 2, so a negative quality does not count as 0, and
    // level 3 is rounded up as well.
    const Case cases[] = {{1, 4, 1},  {2, 4, 2}, {4, 1, 4}, {3, 1, 4}, {5, 1, 4},
                          {-1, 2, 4}, {0, 1, 1}, {0, 2, 2}, {0, 4, 4}, {0, 3, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, SkinBonesPerVertex(c.quality, c.qualityLevel)) << c.quality << " / " << c.qualityLevel;
}

TEST_F(SkinDeformationTest, OnDemandSkinningIsCpuOnGlesThreeAndDesktopGl)
{
    // The refused values are not one contiguous range: 16 lies between 14 and 17 yet is allowed,
    // so a plain threshold would fail here.
    for (int32_t renderer : {11, 14, 17})
        EXPECT_FALSE(OnDemandSkinningMayUseGPU(renderer)) << renderer;
    for (int32_t renderer : {0, 8, 16})
        EXPECT_TRUE(OnDemandSkinningMayUseGPU(renderer)) << renderer;
}

// A single blend shape moving vertex 1 along +y, with the channel at half weight.
struct OneShape
{
    // Tests store the address of this member in the record, so the object must live until the
    // deform call returns. They also set the weight: against the full weight of 100, a weight of
    // 50 moves the vertex by 1 and 100 moves it by 2.
    BlendShapeData data;
    OneShape()
    {
        data.vertices.push_back(BlendShapeVertex{Vector3f(0, 2, 0), Vector3f(0, 0, 0), Vector3f(0, 0, 0), 1});
        data.shapes.push_back(MeshBlendShape{0, 1, 0, 0});
        data.channels.resize(1);
        data.channels[0].frameCount = 1;
        data.fullWeights.push_back(100.0f);
    }
};

TEST_F(SkinDeformationTest, BlendShapesApplyBeforeTheBones)
{
    const Layout& layout = kLayouts[0];
    std::vector<Matrix4x4f> bones(1);
    bones[0].SetTranslate(Vector3f(10, 0, 0));
    // With one bone per vertex the influence array is just indices, so seven zeros bind the whole
    // mesh to bone 0.
    const std::vector<int32_t> influences(kVertices, 0);
    const std::vector<uint8_t> source = FixtureVertices(layout.stride);
    std::vector<uint8_t> output(source.size());
    OneShape shape;
    SkinMeshInfo* info = MakeRecord(layout, 1, bones, source.data(), influences.data(), output.data(), 1);
    info->blendWeights[0] = 50.0f;
    info->blendShapeData = &shape.data;
    DeformSkinnedMesh(*info);
    FreeSkinMeshInfo(info);

    float in[3], out[3];
    // Byte 12 is vertex 1 at this stride. The bone accounts for the 10 along x and the half-weight
    // shape for the 1 along y, so each effect shows on its own axis.
    std::memcpy(in, source.data() + 12, 12);
    std::memcpy(out, output.data() + 12, 12);
    EXPECT_FLOAT_EQ(in[0] + 10, out[0]);
    EXPECT_FLOAT_EQ(in[1] + 1, out[1]);
    EXPECT_FLOAT_EQ(in[2], out[2]);
    // Vertex 0 has no shape: only the bone moves it.
    std::memcpy(in, source.data(), 12);
    std::memcpy(out, output.data(), 12);
    EXPECT_FLOAT_EQ(in[1], out[1]);
    EXPECT_FLOAT_EQ(in[0] + 10, out[0]);
}

TEST_F(SkinDeformationTest, BindPosesWithoutBoneWeightsDeformByBlendShapesOnly)
{
    const Layout& layout = kLayouts[1];
    const std::vector<uint8_t> source = FixtureVertices(layout.stride);
    std::vector<uint8_t> output(source.size() + kGuardBytes, kGuard);
    OneShape shape;
    // Asks for four bones per vertex but supplies none, so the bone count is 0 and the influences
    // are null.
    SkinMeshInfo* info = MakeRecord(layout, 4, {}, source.data(), nullptr, output.data(), 1);
    info->blendWeights[0] = 100.0f;
    info->blendShapeData = &shape.data;
    DeformSkinnedMesh(*info);
    FreeSkinMeshInfo(info);

    std::vector<uint8_t> expected = source;
    float y;
    // The expected result is the source with one float changed: y of vertex 1, at byte 24 + 4 =
    // 28. The byte comparison then also requires normals and the other vertices to come through
    // exactly.
    std::memcpy(&y, expected.data() + layout.stride + 4, 4);
    y += 2;
    std::memcpy(expected.data() + layout.stride + 4, &y, 4);
    EXPECT_EQ(0, std::memcmp(expected.data(), output.data(), source.size()));
    for (size_t i = source.size(); i < output.size(); ++i)
        ASSERT_EQ(kGuard, output[i]);
}

TEST_F(SkinDeformationTest, JobWritesTheMappedBufferOnlyWhenItHoldsEveryVertex)
{
    const Layout& layout = kLayouts[0];
    std::vector<Matrix4x4f> bones(1);
    bones[0].SetTranslate(Vector3f(0, 0, 1));
    const std::vector<int32_t> influences(kVertices, 0);
    const std::vector<uint8_t> source = FixtureVertices(layout.stride);
    // The source takes 7 * 12 = 84 bytes, so the sizes tried are an exact fit and one byte too
    // few.
    for (uint32_t mappedSize : {uint32_t(source.size()), uint32_t(source.size() - 1)})
    {
        // Allocated in full even when the record claims 83 bytes, so a wrong write lands in valid
        // memory and is reported by the check instead of corrupting the heap.
        std::vector<uint8_t> mapped(source.size(), kGuard);
        // The output is null here; the mapped buffer is the destination.
        SkinMeshInfo* info = MakeRecord(layout, 1, bones, source.data(), influences.data(), nullptr, 0);
        info->mappedVertices = mapped.data();
        info->mappedVertexSize = mappedSize;
        SkinMeshInfoJob(info); // frees the record
        const bool written =
            std::memcmp(mapped.data(), std::vector<uint8_t>(source.size(), kGuard).data(), source.size()) != 0;
        EXPECT_EQ(mappedSize == source.size(), written) << "mapped " << mappedSize;
    }
}

TEST_F(SkinDeformationTest, RecordHoldsItsMatricesAndWeightsAfterTheHeader)
{
    SkinMeshInfo* info = AllocateSkinMeshInfo(3, 2, false);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(info) % 64);
    EXPECT_TRUE(info->freeAfterJob);
    ASSERT_NE(nullptr, info->matrices);
    // The blend weights start directly behind the last of the three matrices, in the same
    // allocation.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(info->matrices) + 3 * sizeof(Matrix4x4f),
              reinterpret_cast<uint8_t*>(info->blendWeights));
    FreeSkinMeshInfo(info);

    // With the last argument true, matrices is set even for zero bones, while the same call with
    // false below leaves it null. Zero blend weights give a null pointer rather than one past the
    // matrices.
    SkinMeshInfo* cloth = AllocateSkinMeshInfo(0, 0, true);
    EXPECT_NE(nullptr, cloth->matrices);
    EXPECT_EQ(nullptr, cloth->blendWeights);
    FreeSkinMeshInfo(cloth);
    SkinMeshInfo* none = AllocateSkinMeshInfo(0, 0, false);
    EXPECT_EQ(nullptr, none->matrices);
    FreeSkinMeshInfo(none);
}
}
