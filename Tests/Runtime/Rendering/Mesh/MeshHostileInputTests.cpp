// Mesh data from files that may come from anywhere: every damaged count, range and index is
// refused or cut with an error, and nothing is read or written out of bounds (these tests run under
// AddressSanitizer).

#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Rendering/Mesh/CompressedMesh.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class MeshHostileInputTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

// Damages a mesh in memory, writes it in both byte orders and reads it back with each reader.
// Every reader must report the fault once, repair or drop just the damaged part and keep the rest.
TEST_F(MeshHostileInputTest, GeometryOutsideItsArraysIsCutOrDropped)
{
    // The damage goes in before writing, the error is text the console must show once per read,
    // and expect looks at the mesh that was read back.
    struct Case
    {
        const char* name;
        std::function<void(Mesh&)> damage;
        const char* error;
        std::function<void(Mesh&)> expect;
    };
    const Case cases[] = {
        {"a skin for fewer vertices", [](Mesh& m) { m.GetSharedMeshData().m_Skin.resize_uninitialized(5); },
         "has 5 entries for 6 vertices", [](Mesh& m) { EXPECT_TRUE(m.GetSharedMeshData().m_Skin.empty()); }},
        {"a sub-mesh past the index buffer", [](Mesh& m) { m.GetSharedMeshData().m_SubMeshes[1].indexCount = 100; },
         "Sub-mesh 1 takes index bytes 12 to 212 of 18",
         [](Mesh& m) {
             // The start is kept and the count cut to what fits: 12 + 100 * 2 = 212 is past the 18
             // bytes, and (18 - 12) / 2 leaves 3 indices.
             EXPECT_EQ(m.GetSharedMeshData().m_SubMeshes[1].firstByte, 12u);
             EXPECT_EQ(m.GetSharedMeshData().m_SubMeshes[1].indexCount, 3u);
         }},
        {"a sub-mesh whose range wraps",
         [](Mesh& m) {
             // In 32 bits the end would wrap: 0xFFFFFFFE + 2 * 2 comes to 2, which looks as if it
             // were inside the 18 bytes. The check has to add in a wider type.
             m.GetSharedMeshData().m_SubMeshes[0].firstByte = 0xFFFFFFFEu;
             m.GetSharedMeshData().m_SubMeshes[0].indexCount = 2;
         },
         "Sub-mesh 0 takes index bytes",
         [](Mesh& m) {
             // The start is pulled back to the buffer's end, where no index is left.
             EXPECT_EQ(m.GetSharedMeshData().m_SubMeshes[0].firstByte, 18u);
             EXPECT_EQ(m.GetSharedMeshData().m_SubMeshes[0].indexCount, 0u);
         }},
        {"a sub-mesh at an odd byte", [](Mesh& m) { m.GetSharedMeshData().m_SubMeshes[1].firstByte = 13; },
         "Sub-mesh 1 takes index bytes 13",
         [](Mesh& m) {
             // Indices take two bytes, so the start is rounded down from 13 to 12. From 13 the
             // three indices would end at byte 19, while from 12 they end at 18 and all are kept.
             EXPECT_EQ(m.GetSharedMeshData().m_SubMeshes[1].firstByte, 12u);
             EXPECT_EQ(m.GetSharedMeshData().m_SubMeshes[1].indexCount, 3u);
         }},
        {"a sub-mesh past the vertices", [](Mesh& m) { m.GetSharedMeshData().m_SubMeshes[1].vertexCount = 50; },
         "Sub-mesh 1 uses vertices 3 to 53 of 6",
         [](Mesh& m) { EXPECT_EQ(m.GetSharedMeshData().m_SubMeshes[1].vertexCount, 3u); }},
        {"an index past the vertices",
         [](Mesh& m) {
             // With 6 vertices the highest valid index is 5, so only the last entry is wrong.
             SetIndices(m, {0, 1, 2, 2, 3, 4, 3, 4, 6});
         },
         "Mesh index 6 at position 8 is past the mesh's 6 vertices",
         [](Mesh& m) {
             // One bad index drops the whole index buffer. The sub-mesh counts must drop to 0 with
             // it, or they would still describe ranges in an empty buffer.
             EXPECT_TRUE(GetIndices(m).empty());
             EXPECT_EQ(m.GetSharedMeshData().m_SubMeshes[1].indexCount, 0u);
         }},
        {"a blend-shape entry past the vertices", [](Mesh& m) { m.GetBlendShapeData().vertices[2].index = 6; },
         "moves vertex 6 of a mesh with 6 vertices",
         [](Mesh& m) { EXPECT_TRUE(m.GetBlendShapeData().vertices.empty()); }},
        {"a blend-shape channel past its frames", [](Mesh& m) { m.GetBlendShapeData().channels[0].frameCount = 3; },
         "'Smile' takes frames 0 to 3", [](Mesh& m) { EXPECT_TRUE(m.GetBlendShapeData().channels.empty()); }},
    };
    for (const Case& test : cases)
    {
        Produced<Mesh> source;
        FillSampleMesh(*source);
        test.damage(*source);
        // Both images and the type tree are taken after the damage, so each reader meets the same
        // broken values.
        const Bytes native = StreamedDataOf(*source);
        const Bytes swapped = OtherByteOrderImage(*source);
        const TypeTree tree = TreeOf(*source);
        for (const ReaderKind kind : kEveryReader)
        {
            SCOPED_TRACE(std::string(test.name) + ", " + ReaderName(kind));
            Produced<Mesh> read;
            ConsoleCapture console;
            ReadMesh(*read, kind, native, swapped, tree);
            EXPECT_EQ(console.Count(test.error), 1) << console.Text();
            test.expect(*read);
            // What was not damaged is kept.
            EXPECT_EQ(read->GetSharedMeshData().m_VertexData.GetVertexCount(), kSampleVertexCount);
            EXPECT_EQ(read->GetSharedMeshData().m_BindPoses.size(), 2u);
        }
    }
}

// A skin set from script code may name bones its bind poses do not reach (yet): reading keeps it as
// written, and skinning refuses it where it checks the bones.
TEST_F(MeshHostileInputTest, ASkinNamingBonesPastTheBindPosesReadsBackAsWrittenAndIsRefusedAtUse)
{
    // With two bind poses the valid bones are 0 and 1. The cases are far past the end, below zero
    // and 2, the first index past the end.
    const struct
    {
        const char* name;
        int32_t bone;
    } cases[] = {{"bone index 99 with 2 bind poses", 99}, {"a negative bone index", -1}, {"the bind-pose count", 2}};
    for (const auto& c : cases)
    {
        Produced<Mesh> source;
        FillSampleMesh(*source);
        // SetBoneWeights takes the whole skin, so the existing one is copied and a single
        // influence changed, the third of vertex 3.
        BoneInfluence skin[kSampleVertexCount];
        std::copy(source->GetSharedMeshData().m_Skin.begin(), source->GetSharedMeshData().m_Skin.end(), skin);
        skin[3].boneIndex[2] = c.bone;
        ASSERT_TRUE(source->SetBoneWeights(skin, kSampleVertexCount));
        const Bytes native = StreamedDataOf(*source);
        const Bytes swapped = OtherByteOrderImage(*source);
        const TypeTree tree = TreeOf(*source);
        for (const ReaderKind kind : kEveryReader)
        {
            SCOPED_TRACE(std::string(c.name) + ", " + ReaderName(kind));
            Produced<Mesh> read;
            ConsoleCapture console;
            ReadMesh(*read, kind, native, swapped, tree);
            // Must be checked before GetBoneBounds, which adds the error expected further down.
            // Reading itself has to stay silent.
            EXPECT_EQ(console.Text(), "");
            ASSERT_EQ(read->GetSharedMeshData().m_Skin.size(), size_t(kSampleVertexCount));
            EXPECT_EQ(read->GetSharedMeshData().m_Skin[3].boneIndex[2], c.bone);
            EXPECT_EQ(StreamedDataOf(*read), native) << "write(read(write)) is write";
            // The first use of the bones is where the bad index is noticed: the result is empty
            // and the error is logged once, while the skin keeps its value.
            EXPECT_TRUE(read->GetBoneBounds().empty());
            EXPECT_EQ(console.Count("Bone influences index is not within the number of bones."), 1);
        }
    }
}

// The stream of a mesh of compression level 2 with its compressed field replaced.
Bytes WithCompressedMesh(Mesh& mesh, CompressedMesh& replacement)
{
    // The mesh passed in stays at level 2 after the call.
    mesh.SetMeshCompression(2);
    const Bytes stream = StreamedDataOf(mesh);
    CompressedMesh written;
    // The mesh is compressed a second time only to learn how long the field is in the stream. The
    // settings must be those of the level set above, or the cut would fall in the wrong place.
    CompressMeshData(written, mesh, GetMeshCompressionSettings(2));
    // Behind the compressed field: the bounds, the usage flags and two empty arrays.
    const size_t tail = 24 + 4 + 4 + 4;
    // Found by counting back from the end. The tail is 36 bytes, so with a stream of 1000 bytes
    // and a field of 300 the field starts at 664.
    const size_t start = stream.size() - tail - WriteStreamed(written).size();
    Bytes bytes(stream.begin(), stream.begin() + start);
    const Bytes middle = WriteStreamed(replacement);
    bytes.insert(bytes.end(), middle.begin(), middle.end());
    // The tail comes from the intact stream, so the replacement may have another length and the
    // fields behind it still follow directly.
    bytes.insert(bytes.end(), stream.end() - tail, stream.end());
    return bytes;
}

// Reads each damaged stream into a mesh that already holds the sample's geometry. A reader that
// unpacked part of the data before noticing the fault would leave visible changes in the
// positions, indices or skin.
TEST_F(MeshHostileInputTest, DamagedCompressedMeshesLeaveTheGeometryAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void(CompressedMesh&)> damage;
    };
    const Case cases[] = {
        {"short position data", [](CompressedMesh& c) { c.m_Vertices.m_Data.resize(c.m_Vertices.m_Data.size() / 2); }},
        {"a bit size of 40", [](CompressedMesh& c) { c.m_Normals.m_BitSize = 40; }},
        {"7 position values", [](CompressedMesh& c) { c.m_Vertices.m_NumItems = 7; }},
        {"an index past the vertices",
         [](CompressedMesh& c) {
             // Correctly packed, but vertex 200 does not exist in a mesh of 6, so the fault shows
             // only when the unpacked values are checked.
             const uint16_t indices[] = {0, 1, 200};
             c.m_Triangles.PackInts(indices, 3);
         }},
        {"a weight count for more vertices", [](CompressedMesh& c) { c.m_Weights.m_NumItems = 1000; }},
        {"a billion indices of one value",
         [](CompressedMesh& c) {
             // Items of 0 bits take no data at all, so the data's length cannot expose the count.
             // As 16-bit indices they would unpack to 2,000,000,000 bytes.
             c.m_Triangles.m_BitSize = 0;
             c.m_Triangles.m_NumItems = 1000000000u;
         }},
    };
    Produced<Mesh> sample;
    FillSampleMesh(*sample);
    // Taken from a separate undamaged mesh, as the reference for every case.
    const std::vector<float> positions = ReadChannelFloats(*sample, kShaderChannelVertex, 3);
    for (const Case& test : cases)
    {
        Produced<Mesh> source;
        FillSampleMesh(*source);
        CompressedMesh compressed;
        CompressMeshData(compressed, *source, GetMeshCompressionSettings(2));
        test.damage(compressed);
        const Bytes native = WithCompressedMesh(*source, compressed);
        const TypeTree tree = TreeOf(*source);
        Bytes swapped = native;
        // Swapped from the spliced bytes, because the damage exists only there. The source object
        // is intact, so an image written from it would lack the fault.
        StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);
        for (const ReaderKind kind : kEveryReader)
        {
            SCOPED_TRACE(std::string(test.name) + ", " + ReaderName(kind));
            Produced<Mesh> read;
            // Filled before reading, so that there is geometry to be left as it was.
            FillSampleMesh(*read);
            ConsoleCapture console;
            ReadMesh(*read, kind, native, swapped, tree);
            EXPECT_EQ(console.Count("Corrupt compressed mesh"), 1) << console.Text();
            // The refusal must be the only message; a second one would mean that reading went on
            // with the damaged data.
            EXPECT_EQ(console.Entries().size(), 1u) << console.Text();
            EXPECT_EQ(ReadChannelFloats(*read, kShaderChannelVertex, 3), positions);
            EXPECT_EQ(GetIndices(*read), GetIndices(*sample));
            EXPECT_EQ(read->GetSharedMeshData().m_Skin.size(), kSampleVertexCount);
        }
    }
}

TEST_F(MeshHostileInputTest, ACompressionLevelNoWriterMakesIsCorrupt)
{
    Produced<Mesh> source;
    FillSampleMesh(*source);
    source->SetMeshCompression(1);
    const Bytes level1 = StreamedDataOf(*source);
    source->SetMeshCompression(2);
    Bytes bytes = StreamedDataOf(*source);
    size_t levelByte = 0;
    // The two streams differ only through the compression level, and the first difference is taken
    // as the level's own byte. This finds its position without a fixed offset, and the assertion
    // below confirms that it holds 2.
    while (levelByte < bytes.size() && bytes[levelByte] == level1[levelByte])
        ++levelByte;
    ASSERT_EQ(bytes[levelByte], 2);
    bytes[levelByte] = 7;

    Produced<Mesh> read;
    FillSampleMesh(*read);
    const std::vector<float> positions = ReadChannelFloats(*read, kShaderChannelVertex, 3);
    ConsoleCapture console;
    ReadStreamed<StreamedReader>(*read, bytes);
    EXPECT_EQ(console.Count("Corrupt compressed mesh"), 1) << console.Text();
    // The refused level is stored as 0 and not as 7, so a later write does not look up settings
    // for a level that has none.
    EXPECT_EQ(read->GetMeshCompression(), 0) << "the level never reaches the writer's table";
    EXPECT_EQ(ReadChannelFloats(*read, kShaderChannelVertex, 3), positions);
    // Written again, the mesh is stored whole.
    source->SetMeshCompression(0);
    EXPECT_EQ(StreamedDataOf(*read), StreamedDataOf(*source));
}

// Every prefix of the stream and every byte turned over: the readers stop at the data's end and
// keep every count, size and index within bounds.
TEST_F(MeshHostileInputTest, TruncatedAndFlippedStreamsStayInBounds)
{
    // Level 0 covers the plain arrays and level 2 the compressed field.
    for (const uint8_t level : {0, 2})
    {
        SCOPED_TRACE(level);
        Produced<Mesh> source;
        FillSampleMesh(*source);
        source->SetMeshCompression(level);
        const Bytes native = StreamedDataOf(*source);
        // At level 2 the native bytes also serve as the swapped image. Values read in the wrong
        // byte order are one more kind of damage here, since only the bounds matter.
        const Bytes swapped = level == 0 ? OtherByteOrderImage(*source) : native;
        const TypeTree tree = TreeOf(*source);
        ConsoleCapture console;
        // Steps of 3 move the cut through every offset within a 4-byte value: the lengths 0, 3, 6
        // and 9 leave remainders 0, 3, 2 and 1.
        for (size_t length = 0; length < native.size(); length += 3)
        {
            const Bytes cut(native.begin(), native.begin() + length);
            const Bytes swappedCut(swapped.begin(), swapped.begin() + length);
            for (const ReaderKind kind : kEveryReader)
            {
                Produced<Mesh> read;
                // Nothing is asserted about the result. The read has to return without
                // AddressSanitizer stopping the process.
                ReadMesh(*read, kind, cut, swappedCut, tree);
            }
        }
        for (size_t position = 0; position < native.size(); ++position)
        {
            Bytes flipped = native;
            // Inverts all eight bits, so a zero high byte of a count becomes 255 and the count
            // huge.
            flipped[position] ^= 0xFF;
            for (const ReaderKind kind : {ReaderKind::kStreamed, ReaderKind::kConverting})
            {
                Produced<Mesh> read;
                ReadMesh(*read, kind, flipped, flipped, tree);
                const SharedMeshData& data = read->GetSharedMeshData();
                // The end is computed in 64 bits so that the check cannot wrap itself: 0xFFFFFFFE
                // plus two indices gives 4294967298 and fails, where 32 bits would give 2 and
                // pass.
                for (const SubMesh& subMesh : data.m_SubMeshes)
                    EXPECT_LE(uint64_t(subMesh.firstByte) + 2 * uint64_t(subMesh.indexCount),
                              data.m_IndexBuffer.size());
            }
            // The messages are not examined; clearing them for each position keeps them from
            // piling up over the whole stream.
            console.Clear();
        }
    }
}
}
