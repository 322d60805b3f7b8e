/*
 * Tests the packing of a mesh into bit-packed arrays and back. GetMeshCompressionSettings turns a
 * level into bit sizes, CompressMeshData packs with them, and DecompressMeshData rebuilds a mesh
 * from the packed arrays and their counts. Round trips compare the result with the source within
 * the error those bit sizes allow, while some tests fill the packed arrays by hand to choose the
 * layout. The last test damages a good compressed mesh in one way per case and expects a refusal
 * that leaves the target mesh as it was.
 */
#include "Runtime/Rendering/Mesh/CompressedMesh.h"

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

using namespace kestrum::test;

namespace
{
class CompressedMeshTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

std::vector<uint32_t> Unpacked(const PackedIntVector& packed)
{
    std::vector<uint32_t> values(packed.m_NumItems);
    packed.UnpackInts(values.data(), 0, values.size());
    return values;
}

// The largest distance between a value and its packed form: half a quantisation step.
float HalfStep(const std::vector<float>& values, int32_t bits)
{
    // The list must not be empty, as both iterators are dereferenced, and bits must be above 0, or
    // the step divides by zero. Values from 0 to 1 in 8 bits give 1 / 255 / 2, about 0.00196, plus
    // 0.00001 for float rounding.
    const auto [smallest, largest] = std::minmax_element(values.begin(), values.end());
    return static_cast<float>((*largest - *smallest) / (std::pow(2.0, bits) - 1.0) / 2.0) + 1e-5f;
}

TEST_F(CompressedMeshTest, CompressionLevelsAndTheirBitSizes)
{
    const MeshCompressionSettings none = GetMeshCompressionSettings(0);
    EXPECT_EQ(none.positionBits, -1);
    EXPECT_EQ(none.colorBits, -1);
    // Rows are levels 0 to 3; columns are position, normal, texture coordinate and colour bits.
    const int32_t expected[4][4] = {{-1, -1, -1, -1}, {20, 8, 16, 8}, {16, 8, 10, 6}, {10, 6, 8, 4}};
    for (int32_t level = 0; level <= 3; ++level)
    {
        const MeshCompressionSettings settings = GetMeshCompressionSettings(level);
        EXPECT_EQ(settings.positionBits, expected[level][0]);
        EXPECT_EQ(settings.normalBits, expected[level][1]);
        EXPECT_EQ(settings.uvBits, expected[level][2]);
        EXPECT_EQ(settings.colorBits, expected[level][3]);
    }
    // A level no writer makes never reaches past the table.
    EXPECT_EQ(GetMeshCompressionSettings(7).positionBits, -1);
    EXPECT_EQ(GetMeshCompressionSettings(-2).uvBits, -1);
}

// Weights are stored as whole 31sts until their sum is 31 or three are stored; a fourth weight is
// then 31 less the sum. 0.25 * 31 = 7.75 is cut to 7, and after three of these the fourth reads
// back as 10 / 31. Of two halves the first is cut to 15 and the second becomes 16 to fill the sum.
// A stored weight has its bone index, and an implied fourth weight adds one more.
TEST_F(CompressedMeshTest, SkinWeightsPackIntoThirtyFirsts)
{
    struct Case
    {
        const char* name;
        BoneInfluence influence;
        std::vector<uint32_t> weights;
        std::vector<uint32_t> bones;
        BoneInfluence unpacked;
    };
    // In the case that ends early, 0.9, 0.1 and 0.05 give 27, 3 and 1, which already make 31. Bone
    // 8 is therefore not stored, and its slot reads back as weight 0 and bone 0. A vertex without
    // weights stores a full 31, so that its sum is complete after one value.
    const Case cases[] = {
        {"two halves: the second takes the remainder",
         {{0.5f, 0.5f, 0, 0}, {3, 9, 0, 0}},
         {15, 16},
         {3, 9},
         {{15 / 31.0f, 16 / 31.0f, 0, 0}, {3, 9, 0, 0}}},
        {"four quarters: the fourth weight is implied",
         {{0.25f, 0.25f, 0.25f, 0.25f}, {1, 2, 3, 4}},
         {7, 7, 7},
         {1, 2, 3, 4},
         {{7 / 31.0f, 7 / 31.0f, 7 / 31.0f, 10 / 31.0f}, {1, 2, 3, 4}}},
        {"no weight at all goes to the first bone",
         {{0, 0, 0, 0}, {5, 6, 7, 8}},
         {31},
         {5},
         {{1, 0, 0, 0}, {5, 0, 0, 0}}},
        {"a full sum ends the vertex early",
         {{0.9f, 0.1f, 0.05f, 0.05f}, {2, 4, 6, 8}},
         {27, 3, 1},
         {2, 4, 6},
         {{27 / 31.0f, 3 / 31.0f, 1 / 31.0f, 0}, {2, 4, 6, 0}}},
        {"a single bone", {{1, 0, 0, 0}, {7, 0, 0, 0}}, {31}, {7}, {{1, 0, 0, 0}, {7, 0, 0, 0}}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Produced<Mesh> mesh;
        SetChannel(*mesh, kShaderChannelVertex, kChannelFormatFloat, 3, {1, 2, 3});
        mesh->GetSharedMeshData().m_BindPoses.resize_uninitialized(10);
        mesh->GetSharedMeshData().m_Skin.push_back(test.influence);
        CompressedMesh compressed;
        CompressMeshData(compressed, *mesh, GetMeshCompressionSettings(2));
        EXPECT_EQ(Unpacked(compressed.m_Weights), test.weights);
        EXPECT_EQ(Unpacked(compressed.m_BoneIndices), test.bones);

        Produced<Mesh> read;
        ASSERT_TRUE(DecompressMeshData(compressed, *read));
        const dynamic_array<BoneInfluence>& skin = read->GetSharedMeshData().m_Skin;
        ASSERT_EQ(skin.size(), 1u);
        for (int slot = 0; slot < 4; ++slot)
        {
            EXPECT_FLOAT_EQ(skin[0].weight[slot], test.unpacked.weight[slot]) << slot;
            EXPECT_EQ(skin[0].boneIndex[slot], test.unpacked.boneIndex[slot]) << slot;
        }
    }
}

TEST_F(CompressedMeshTest, EveryLevelRoundTripsWithinItsQuantisation)
{
    for (int32_t level = 1; level <= 3; ++level)
    {
        SCOPED_TRACE(level);
        const MeshCompressionSettings settings = GetMeshCompressionSettings(level);
        Produced<Mesh> source;
        FillSampleMesh(*source);
        CompressedMesh compressed;
        CompressMeshData(compressed, *source, settings);
        // Four bits describe a set, with set 0 in the lowest four. The bit of value 4 marks the
        // set as present, and the two bits below it hold its components less one: 5 is 4 + 1, two
        // components, and 6 is 4 + 2, three.
        EXPECT_EQ(compressed.m_UVInfo, 0x65u) << "set 0 with 2 components, set 1 with 3";
        EXPECT_EQ(compressed.m_Vertices.m_NumItems, 3 * kSampleVertexCount);
        EXPECT_EQ(compressed.m_Vertices.m_BitSize, settings.positionBits);
        // Normals keep x and y; z is rebuilt from the unit length and a stored sign. Tangents have
        // two signs per vertex, for z and for w.
        EXPECT_EQ(compressed.m_Normals.m_NumItems, 2 * kSampleVertexCount);
        EXPECT_EQ(compressed.m_TangentSigns.m_NumItems, 2 * kSampleVertexCount);

        Produced<Mesh> read;
        ASSERT_TRUE(DecompressMeshData(compressed, *read));
        VertexData& vertexData = read->GetSharedMeshData().m_VertexData;
        EXPECT_EQ(vertexData.GetVertexCount(), kSampleVertexCount);
        EXPECT_EQ(vertexData.GetChannel(kShaderChannelTexCoord1).dimension, 3);
        EXPECT_EQ(vertexData.GetChannel(kShaderChannelColor).format, kChannelFormatColor);
        EXPECT_EQ(GetIndices(*read), GetIndices(*source));

        const std::vector<float> positions = ReadChannelFloats(*source, kShaderChannelVertex, 3);
        const std::vector<float> readPositions = ReadChannelFloats(*read, kShaderChannelVertex, 3);
        // The three axes share one range, so the error follows from the smallest and largest of
        // all components together.
        const float positionError = HalfStep(positions, settings.positionBits);
        for (size_t i = 0; i < positions.size(); ++i)
            EXPECT_NEAR(readPositions[i], positions[i], positionError) << i;

        std::vector<float> uvs = ReadChannelFloats(*source, kShaderChannelTexCoord0, 2);
        const std::vector<float> uv1 = ReadChannelFloats(*source, kShaderChannelTexCoord1, 3);
        // Both sets are packed into one array with one range, so they are joined before the error
        // is worked out.
        uvs.insert(uvs.end(), uv1.begin(), uv1.end());
        std::vector<float> readUVs = ReadChannelFloats(*read, kShaderChannelTexCoord0, 2);
        const std::vector<float> readUV1 = ReadChannelFloats(*read, kShaderChannelTexCoord1, 3);
        readUVs.insert(readUVs.end(), readUV1.begin(), readUV1.end());
        // Takes the packed bit size and not the setting, because packing widened it for the range
        // of these values.
        const float uvError = HalfStep(uvs, compressed.m_UV.m_BitSize);
        EXPECT_EQ(compressed.m_UV.m_BitSize, settings.uvBits + 4) << "the range 15 adds 4 bits";
        for (size_t i = 0; i < uvs.size(); ++i)
            EXPECT_NEAR(readUVs[i], uvs[i], uvError) << i;

        for (const int32_t channel : {kShaderChannelNormal, kShaderChannelTangent})
        {
            const uint8_t dimension = channel == kShaderChannelNormal ? 3 : 4;
            const std::vector<float> expected = ReadChannelFloats(*source, channel, dimension);
            const std::vector<float> actual = ReadChannelFloats(*read, channel, dimension);
            for (uint32_t vertex = 0; vertex < kSampleVertexCount; ++vertex)
            {
                const float* e = &expected[vertex * dimension];
                const float* a = &actual[vertex * dimension];
                // x and y within their steps (range at most 2); z from the unit length and its sign.
                const float xyError = 2.0f / (std::pow(2.0f, static_cast<float>(settings.normalBits)) - 1.0f);
                EXPECT_NEAR(a[0], e[0], xyError);
                EXPECT_NEAR(a[1], e[1], xyError);
                EXPECT_EQ(a[2] > 0, e[2] > 0);
                // The root of 1 - x * x - y * y is least exact near 0. In 6 bits half a step is 1
                // / 63, so an x of 1 read back as 0.984 gives a z of about 0.18 instead of 0,
                // which is why this tolerance is so wide.
                EXPECT_NEAR(a[2], e[2], 0.25f);
                if (dimension == 4)
                {
                    EXPECT_EQ(a[3], e[3]);
                }
            }
        }

        const std::vector<float> colors = ReadChannelFloats(*source, kShaderChannelColor, 4);
        const std::vector<float> readColors = ReadChannelFloats(*read, kShaderChannelColor, 4);
        // Decompressed colours are held as bytes here, so rounding to 1 / 255 comes on top of the
        // packing error.
        const float colorError = HalfStep(colors, settings.colorBits) + 1.0f / 255.0f;
        for (size_t i = 0; i < colors.size(); ++i)
            EXPECT_NEAR(readColors[i], colors[i], colorError) << i;

        const dynamic_array<BoneInfluence>& skin = source->GetSharedMeshData().m_Skin;
        const dynamic_array<BoneInfluence>& readSkin = read->GetSharedMeshData().m_Skin;
        ASSERT_EQ(readSkin.size(), skin.size());
        for (size_t vertex = 0; vertex < skin.size(); ++vertex)
        {
            for (int slot = 0; slot < 2; ++slot)
            {
                EXPECT_NEAR(readSkin[vertex].weight[slot], skin[vertex].weight[slot], 1.0f / 31.0f);
                // A slot without weight may not have its bone stored and then reads back as bone
                // 0, so its index is not compared.
                if (skin[vertex].weight[slot] != 0.0f)
                {
                    EXPECT_EQ(readSkin[vertex].boneIndex[slot], skin[vertex].boneIndex[slot]);
                }
            }
        }
    }
}

// With a layout word of 0 the sets are worked out from the counts: 2 values per vertex mean one
// set of two components, 4 mean two such sets. In 0x7000 the fourth group of bits is 7, or 4 + 3,
// so set 3 has four components and the sets before it are absent.
TEST_F(CompressedMeshTest, TextureCoordinateSetsFromTheLayoutWord)
{
    struct Case
    {
        const char* name;
        uint32_t uvInfo;
        uint32_t valuesPerVertex;
        uint8_t dimensions[4];
    };
    const Case cases[] = {
        {"0x65: set 0 with 2 components, set 1 with 3", 0x65, 5, {2, 3, 0, 0}},
        {"set 3 alone with 4 components", 0x7000, 4, {0, 0, 0, 4}},
        {"an old file with one set", 0, 2, {2, 0, 0, 0}},
        {"an old file with two sets", 0, 4, {2, 2, 0, 0}},
    };
    const uint32_t vertexCount = 3;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CompressedMesh compressed;
        const std::vector<float> positions(3 * vertexCount, 1.0f);
        compressed.m_Vertices.PackFloats(positions.data(), positions.size(), 16, false);
        std::vector<float> uvs;
        // The values count up by one, so a value taken from the wrong place is off by about 1 or
        // more, far beyond the tolerance of 0.01.
        for (uint32_t i = 0; i < test.valuesPerVertex * vertexCount; ++i)
            uvs.push_back(static_cast<float>(i));
        compressed.m_UV.PackFloats(uvs.data(), uvs.size(), 16, true);
        compressed.m_UVInfo = test.uvInfo;

        Produced<Mesh> mesh;
        ASSERT_TRUE(DecompressMeshData(compressed, *mesh));
        size_t next = 0;
        for (int set = 0; set < 4; ++set)
        {
            const uint8_t dimension = test.dimensions[set];
            EXPECT_EQ(mesh->GetSharedMeshData().m_VertexData.GetChannel(kShaderChannelTexCoord0 + set).dimension,
                      dimension)
                << set;
            if (dimension == 0)
                continue;
            // The sets follow each other in the packed values.
            const std::vector<float> values = ReadChannelFloats(*mesh, kShaderChannelTexCoord0 + set, dimension);
            for (const float value : values)
                EXPECT_NEAR(value, static_cast<float>(next++), 0.01f);
        }
    }
}

TEST_F(CompressedMeshTest, ColoursOutsideTheUnitRangeStayFloats)
{
    CompressedMesh compressed;
    const std::vector<float> positions = {0, 0, 0, 1, 1, 1};
    // Two vertices with values from -0.5 to 2, neither of which a colour byte can hold. The range
    // of 2.5 in 8 bits has a step of 2.5 / 255, and half of that is the tolerance below.
    const std::vector<float> colors = {-0.5f, 0.0f, 1.0f, 1.0f, 2.0f, 0.5f, 0.25f, 1.0f};
    compressed.m_Vertices.PackFloats(positions.data(), positions.size(), 16, false);
    compressed.m_FloatColors.PackFloats(colors.data(), colors.size(), 8, false);
    Produced<Mesh> mesh;
    ASSERT_TRUE(DecompressMeshData(compressed, *mesh));
    const ChannelInfo& channel = mesh->GetSharedMeshData().m_VertexData.GetChannel(kShaderChannelColor);
    EXPECT_EQ(channel.format, kChannelFormatFloat);
    EXPECT_EQ(channel.dimension, 4);
    const std::vector<float> read = ReadChannelFloats(*mesh, kShaderChannelColor, 4);
    for (size_t i = 0; i < colors.size(); ++i)
        EXPECT_NEAR(read[i], colors[i], 2.5f / 255.0f / 2.0f + 1e-5f);
}

// Sets the item count and sizes the data to hold exactly that many values.
template<class Packed>
void SetItemCount(Packed& packed, uint32_t items)
{
    packed.m_NumItems = items;
    // The byte count depends on the current bit size, so a case that changes m_BitSize does it
    // first. The array then agrees with itself, and a refusal has to come from comparing it with
    // the rest of the mesh.
    packed.m_Data.resize(static_cast<size_t>(PackedBitVectorByteCount(items, packed.m_BitSize)));
}

TEST_F(CompressedMeshTest, InconsistentDataIsRejectedAndChangesNothing)
{
    constexpr uint32_t v = kSampleVertexCount;
    struct Case
    {
        const char* name;
        std::function<void(CompressedMesh&)> damage;
    };
    // Per vertex the sample packs 3 position values, 2 normal values, 1 normal sign, 2 tangent
    // signs and 5 texture coordinates. The cases break these ratios, the byte counts, or the links
    // between weights, bones and vertices; 7 position values, for one, are not a whole number of
    // vertices.
    const Case cases[] = {
        {"7 position values", [](CompressedMesh& c) { SetItemCount(c.m_Vertices, 7); }},
        {"a bit size of 40", [](CompressedMesh& c) { c.m_Vertices.m_BitSize = 40; }},
        {"position data one byte short", [](CompressedMesh& c) { c.m_Vertices.m_Data.pop_back(); }},
        {"triangle data one byte short", [](CompressedMesh& c) { c.m_Triangles.m_Data.pop_back(); }},
        {"normals for fewer vertices", [](CompressedMesh& c) { SetItemCount(c.m_Normals, 2 * v - 2); }},
        {"a normal sign missing", [](CompressedMesh& c) { SetItemCount(c.m_NormalSigns, v - 1); }},
        {"one tangent sign per vertex", [](CompressedMesh& c) { SetItemCount(c.m_TangentSigns, v); }},
        {"colours for one more vertex", [](CompressedMesh& c) { SetItemCount(c.m_FloatColors, 4 * v + 4); }},
        {"texture coordinates the layout word does not describe",
         [](CompressedMesh& c) { SetItemCount(c.m_UV, c.m_UV.m_NumItems - 1); }},
        {"an old layout with three values per vertex",
         [](CompressedMesh& c) {
             // Without a layout word, two or four values per vertex can be read as sets, but three
             // cannot.
             c.m_UVInfo = 0;
             SetItemCount(c.m_UV, 3 * v);
         }},
        {"weights that stop before the last vertex",
         [](CompressedMesh& c) { SetItemCount(c.m_Weights, c.m_Weights.m_NumItems - 2); }},
        {"a bone index missing",
         [](CompressedMesh& c) { SetItemCount(c.m_BoneIndices, c.m_BoneIndices.m_NumItems - 1); }},
        {"a bone index too many",
         [](CompressedMesh& c) { SetItemCount(c.m_BoneIndices, c.m_BoneIndices.m_NumItems + 1); }},
        {"bone indices without weights", [](CompressedMesh& c) { c.m_Weights = PackedIntVector(); }},
        {"an index past the vertices",
         [](CompressedMesh& c) {
             const uint32_t indices[] = {0, 1, v};
             c.m_Triangles.PackInts(indices, 3);
         }},
        {"70000 vertices of one value",
         [](CompressedMesh& c) {
             c = CompressedMesh();
             // At 0 bits per item any count needs no data bytes, so the data size cannot give this
             // away and the vertex count itself has to be refused. 70000 is more than 16-bit
             // indices can reach.
             c.m_Vertices.m_BitSize = 0;
             SetItemCount(c.m_Vertices, 3 * 70000);
         }},
        {"2^28 indices of one value",
         [](CompressedMesh& c) {
             c.m_Triangles.m_BitSize = 0;
             // As 16-bit indices these would fill 2^29 bytes, or 512 MiB, from an empty data
             // array.
             SetItemCount(c.m_Triangles, 1u << 28);
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Produced<Mesh> source;
        FillSampleMesh(*source);
        CompressedMesh compressed;
        CompressMeshData(compressed, *source, GetMeshCompressionSettings(1));
        test.damage(compressed);

        Produced<Mesh> target;
        // The target has content of its own, so a part overwritten before the refusal would show
        // up in the checks below.
        SetChannel(*target, kShaderChannelVertex, kChannelFormatFloat, 3, {1, 2, 3, 4, 5, 6});
        SetIndices(*target, {1, 0});
        // The new elements are left uninitialised, so their number is compared later and not their
        // contents.
        target->GetSharedMeshData().m_Skin.resize_uninitialized(2);
        const std::vector<float> positions = ReadChannelFloats(*target, kShaderChannelVertex, 3);
        ConsoleCapture console;
        EXPECT_FALSE(DecompressMeshData(compressed, *target));
        EXPECT_EQ(console.Count("Corrupt compressed mesh"), 1) << console.Text();
        EXPECT_EQ(target->GetSharedMeshData().m_VertexData.GetChannelMask(), ChannelMask(kShaderChannelVertex));
        EXPECT_EQ(ReadChannelFloats(*target, kShaderChannelVertex, 3), positions);
        EXPECT_EQ(GetIndices(*target), (std::vector<uint16_t>{1, 0}));
        EXPECT_EQ(target->GetSharedMeshData().m_Skin.size(), 2u);
    }
}
}
