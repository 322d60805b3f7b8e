/*
 * Drives the editing calls of a mesh and checks what they leave in its shared data record: vertex
 * channels and streams, the 16-bit index buffer, sub-meshes, skin and bounds. Many tests begin
 * with FillQuad, whose positions come from Line, then make an edit and read the result through the
 * mesh's getters or straight from the record. Where messages matter, a log recorder is made after
 * the mesh is set up, so that it holds those of the edit under test. Clearing is tested both for a
 * record the mesh holds alone and for one that has another holder.
 */
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/MeshFixtures.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class MeshEditingTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

// Vertex i lies at (i, i % 3, i % 5), so four vertices are (0, 0, 0), (1, 1, 1), (2, 2, 2) and (3,
// 0, 3). The bounds expected in later tests follow from these values.
std::vector<Vector3f> Line(uint32_t count)
{
    std::vector<Vector3f> positions;
    for (uint32_t i = 0; i < count; ++i)
        positions.push_back(Vector3f(float(i), float(i % 3), float(i % 5)));
    return positions;
}

// Four vertices with colours and texture coordinates, two triangles in one sub-mesh.
void FillQuad(Mesh& mesh)
{
    // Positions are set first, because texture coordinates and triangle indices are checked
    // against the vertex count.
    const std::vector<Vector3f> positions = Line(4);
    mesh.SetVertices(positions.data(), 4);
    const ColorRGBA32 colors[4] = {{10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}, {10, 20, 30, 40}};
    mesh.SetColors32(colors, 4);
    const float uvs[8] = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    mesh.SetUVs(0, uvs, 2, 4);
    // These use vertices 0 to 3, so the mesh cannot shrink below four vertices while they stand.
    const int32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh.SetTriangles(triangles, 6, 0, kPrimitiveTriangles));
}

// Any number of messages but one becomes text such as "0 messages", so a comparison with the
// expected message fails and prints the number.
std::string OnlyLoggedMessage(const LogEntryRecorder& log)
{
    const std::vector<LogEntryRecorder::Entry> entries = log.Entries();
    return entries.size() == 1 ? entries[0].message : std::to_string(entries.size()) + " messages";
}

TEST_F(MeshEditingTest, RefusedEditsLogTheirMessageAndLeaveTheMeshAsItWas)
{
    struct Case
    {
        const char* name;
        std::function<void(Mesh&)> edit;
        const char* message;
    };
    const std::vector<Vector3f> many = Line(65536);
    const Vector3f three[3] = {};
    const int32_t seven[7] = {0, 1, 2, 0, 1, 2, 0};
    const int32_t triangle[3] = {0, 1, 2};
    const int32_t outside[3] = {0, 1, 4};
    const int32_t negative[3] = {0, -1, 2};
    const Vector3f normals[3] = {};
    const BoneInfluence weights[3] = {};
    // 65536 is the first count refused. Three vertices are too few because the quad's triangles
    // use vertex 3. Index 4 equals the vertex count, so it is the first one past the end. Set 2 is
    // called uv3 in its message, where names count from 1; its 3 vertices of 3 floats are the nine
    // floats of the normals array.
    const Case cases[] = {
        {"65536 vertices", [&](Mesh& m) { m.SetVertices(many.data(), 65536); },
         "Mesh.vertices is too large. A mesh may not have more than 65000 vertices."},
        {"fewer vertices than the triangles use", [&](Mesh& m) { m.SetVertices(three, 3); },
         "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the "
         "triangles array."},
        {"7 triangle indices", [&](Mesh& m) { m.SetTriangles(seven, 7, 0, kPrimitiveTriangles); },
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {"sub-mesh 2 of one", [&](Mesh& m) { m.SetTriangles(triangle, 3, 2, kPrimitiveTriangles); },
         "Failed setting triangles. Submesh index is out of bounds."},
        {"an index past the vertices", [&](Mesh& m) { m.SetTriangles(outside, 3, 0, kPrimitiveTriangles); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: "
         "4"},
        {"a negative index", [&](Mesh& m) { m.SetTriangles(negative, 3, 0, kPrimitiveTriangles); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices. IndexCount: 3, VertexCount: "
         "4"},
        {"no indices", [&](Mesh& m) { m.SetTriangles(nullptr, 3, 0, kPrimitiveTriangles); },
         "failed setting triangles. triangles is NULL"},
        {"normals for 3 of 4 vertices", [&](Mesh& m) { m.SetNormals(normals, 3); },
         "Mesh.normals is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."},
        {"uv3 for 3 of 4 vertices", [&](Mesh& m) { m.SetUVs(2, &normals[0].x, 3, 3); },
         "Mesh.uv3 is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array."},
        {"bone weights for 3 of 4 vertices", [&](Mesh& m) { EXPECT_FALSE(m.SetBoneWeights(weights, 3)); },
         "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices "
         "array."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Produced<Mesh> mesh;
        FillQuad(*mesh);
        const std::vector<float> positions = ReadChannelFloats(*mesh, kShaderChannelVertex, 3);
        const std::vector<uint16_t> indices = GetIndices(*mesh);
        const uint32_t channels = mesh->GetSharedMeshData().m_VertexData.GetChannelMask();
        LogEntryRecorder log;
        c.edit(*mesh);
        EXPECT_EQ(OnlyLoggedMessage(log), c.message);
        EXPECT_EQ(ReadChannelFloats(*mesh, kShaderChannelVertex, 3), positions);
        EXPECT_EQ(GetIndices(*mesh), indices);
        EXPECT_EQ(mesh->GetSharedMeshData().m_VertexData.GetChannelMask(), channels);
        // FillQuad sets no skin, so refused bone weights must not leave one behind.
        EXPECT_TRUE(mesh->GetSharedMeshData().m_Skin.empty());
    }
}

// With 65535 vertices the highest index is 65534. One more vertex would need index 65535, and that
// count is refused in the test above.
TEST_F(MeshEditingTest, The16BitLimitIsTheLastIndexable)
{
    Produced<Mesh> mesh;
    const std::vector<Vector3f> positions = Line(65535);
    LogEntryRecorder log;
    mesh->SetVertices(positions.data(), 65535);
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(mesh->GetSharedMeshData().m_VertexData.GetVertexCount(), 65535u);
    // x runs from 0 to 65534, y from 0 to 2 and z from 0 to 4, which puts the centre at (32767, 1,
    // 2).
    EXPECT_EQ(mesh->GetLocalAABB().m_Center, Vector3f(32767, 1, 2)) << "bounds follow a changed count";
}

// Growing from 4 to 8 vertices keeps the old values and fills in the rest. The getters write a
// value for each vertex, so the buffers need room for 8 colours and for 8 * 2 floats.
TEST_F(MeshEditingTest, GrownVerticesAreWhiteWithZeroTextureCoordinates)
{
    Produced<Mesh> mesh;
    FillQuad(*mesh);
    const std::vector<Vector3f> positions = Line(8);
    mesh->SetVertices(positions.data(), 8);
    std::vector<ColorRGBA32> colors(8);
    mesh->GetColors32(colors.data());
    EXPECT_EQ(colors[3].r, 10);
    EXPECT_EQ(colors[4].r, 255);
    EXPECT_EQ(colors[7].a, 255);
    std::vector<float> uvs(16);
    mesh->GetUVs(0, uvs.data(), 2);
    // At two floats per vertex, uvs[6] belongs to old vertex 3, uvs[8] to new vertex 4 and uvs[15]
    // to vertex 7, the last.
    EXPECT_EQ(uvs[6], 0.5f);
    EXPECT_EQ(uvs[8], 0.0f);
    EXPECT_EQ(uvs[15], 0.0f);
}

TEST_F(MeshEditingTest, FloatColoursAreKeptAsFloatsAndReadBackAsBytes)
{
    Produced<Mesh> mesh;
    FillQuad(*mesh);
    const ColorRGBAf colors[4] = {{0.5f, 1, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, {0.25f, 0.5f, 0.75f, 1}};
    mesh->SetColors(colors, 4);
    const ChannelInfo& info = mesh->GetSharedMeshData().m_VertexData.GetChannel(kShaderChannelColor);
    EXPECT_EQ(info.format, kChannelFormatFloat);
    EXPECT_EQ(info.dimension, 4);
    EXPECT_EQ(mesh->GetMeshFlags() & Mesh::kColorsInDeviceOrder, 0);
    ColorRGBA32 bytes[4];
    mesh->GetColors32(bytes);
    // 0.5 * 255 = 127.5 is rounded up to 128; cutting off the fraction would give 127.
    EXPECT_EQ(bytes[0].r, 128);
    EXPECT_EQ(bytes[0].g, 255);
    ColorRGBAf floats[4];
    mesh->GetColors(floats);
    // 0.75 is exact as a float, while a byte would give 191 / 255, about 0.749, so equality shows
    // that the float itself was kept.
    EXPECT_EQ(floats[3].b, 0.75f);
}

TEST_F(MeshEditingTest, ALongerSubMeshMovesTheOnesAfterIt)
{
    Produced<Mesh> mesh;
    FillQuad(*mesh);
    mesh->SetSubMeshCount(2);
    const int32_t last[3] = {1, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(last, 3, 1, kPrimitiveTriangles));
    EXPECT_EQ(mesh->GetSharedMeshData().m_SubMeshes[1].firstByte, 12u);
    const int32_t longer[12] = {0, 1, 2, 2, 1, 3, 0, 1, 3, 0, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(longer, 12, 0, kPrimitiveTriangles));
    // Sub-mesh 0 grows from 6 to 12 indices of 2 bytes, so sub-mesh 1 moves from byte 12 to 24.
    // Its indices have to move with it, or the read below would return part of sub-mesh 0.
    EXPECT_EQ(mesh->GetSharedMeshData().m_SubMeshes[1].firstByte, 12u + 2 * 6);
    dynamic_array<int32_t> indices(MemoryLabel::TempAlloc);
    ASSERT_TRUE(mesh->GetIndices(indices, 1));
    EXPECT_EQ(std::vector<int32_t>(indices.begin(), indices.end()), (std::vector<int32_t>{1, 2, 3}));
    // Indices 1, 2 and 3 span three vertices from vertex 1, and moving the sub-mesh in the buffer
    // does not change that range.
    EXPECT_EQ(mesh->GetSharedMeshData().m_SubMeshes[1].firstVertex, 1u);
    EXPECT_EQ(mesh->GetSharedMeshData().m_SubMeshes[1].vertexCount, 3u);

    // Dropping sub-mesh 1 takes its 6 bytes off the 30 in the buffer.
    mesh->SetSubMeshCount(1);
    EXPECT_EQ(mesh->GetSharedMeshData().m_IndexBuffer.size(), 24u) << "cut where sub-mesh 1 began";
}

TEST_F(MeshEditingTest, TrianglesOfEveryTopologyAndRefusedLines)
{
    Produced<Mesh> mesh;
    FillQuad(*mesh);
    mesh->SetSubMeshCount(3);
    const uint16_t four[4] = {0, 1, 2, 3};
    // The strip 0, 1, 2, 3 holds two triangles. The second is read back as 2, 1, 3 and not 1, 2,
    // 3, because the winding alternates along a strip and has to match that of the first.
    ASSERT_TRUE(mesh->SetIndices(four, 4, 1, kPrimitiveTriangleStrip, true, false));
    ASSERT_TRUE(mesh->SetIndices(four, 4, 2, kPrimitiveLines, true, false));
    dynamic_array<int32_t> triangles(MemoryLabel::TempAlloc);
    ASSERT_TRUE(mesh->GetTriangles(triangles, 1));
    EXPECT_EQ(std::vector<int32_t>(triangles.begin(), triangles.end()), (std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
    LogEntryRecorder log;
    EXPECT_FALSE(mesh->GetTriangles(triangles, 2));
    EXPECT_FALSE(mesh->GetTriangles(triangles, 3));
    const std::vector<LogEntryRecorder::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "Failed getting triangles. Submesh topology is lines or points.");
    EXPECT_EQ(entries[1].message, "Failed getting triangles. Submesh index is out of bounds.");
    // Sub-mesh 0 gives 6 indices and the strip 6 more. Reading all sub-meshes passes over the
    // lines, while asking for them by number is refused.
    mesh->GetTriangles(triangles);
    EXPECT_EQ(triangles.size(), 12u) << "every sub-mesh but the lines";
}

TEST_F(MeshEditingTest, ClearKeepsTheLayoutOnlyWhenAsked)
{
    for (bool keep : {true, false})
    {
        SCOPED_TRACE(keep);
        Produced<Mesh> mesh;
        FillQuad(*mesh);
        const uint32_t channels = mesh->GetSharedMeshData().m_VertexData.GetChannelMask();
        const AABB bounds = mesh->GetLocalAABB();
        mesh->Clear(keep);
        const SharedMeshData& data = mesh->GetSharedMeshData();
        EXPECT_EQ(data.m_VertexData.GetVertexCount(), 0u);
        EXPECT_EQ(data.m_VertexData.GetChannelMask(), keep ? channels : 0u);
        EXPECT_TRUE(data.m_IndexBuffer.empty());
        EXPECT_EQ(data.m_SubMeshes.size(), 1u);
        EXPECT_EQ(mesh->GetLocalAABB().m_Extent, bounds.m_Extent) << "the bounds stay";
    }
}

// The layout of a record's vertices: every channel's place and format, every stream, the count.
std::string LayoutOf(const VertexData& data)
{
    // Putting the layout into one string lets a single comparison cover it, and a failure prints
    // both layouts in full.
    std::string text = std::to_string(data.GetVertexCount()) + " vertices, " + std::to_string(data.GetDataSize()) +
                       " bytes, channels " + std::to_string(data.GetChannelMask());
    for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = data.GetChannel(channel);
        text += " | " + std::to_string(info.stream) + "/" + std::to_string(info.offset) + "/" +
                std::to_string(info.format) + "x" + std::to_string(info.dimension);
    }
    for (int32_t stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& info = data.GetStream(stream);
        text += " | stream " + std::to_string(info.channelMask) + "@" + std::to_string(info.offset) + "+" +
                std::to_string(info.stride);
    }
    return text;
}

std::vector<float> FloatsOf(const dynamic_array<Matrix4x4f>& matrices)
{
    if (matrices.empty())
        return {};
    // Reads a matrix as 16 floats in a row and copies them, so the result no longer depends on the
    // array it came from.
    const float* first = reinterpret_cast<const float*>(matrices.data());
    return std::vector<float>(first, first + 16 * matrices.size());
}

// Clearing must not write to a record that others still hold: the mesh lets go of it and goes on
// with a record of its own. A second mesh, filled the same way but not shared, is cleared to give
// the expected result.
TEST_F(MeshEditingTest, ClearingARecordOthersHoldLeavesItThemAndClearsAsIfTheMeshHeldItAlone)
{
    const struct
    {
        const char* name;
        std::function<void(Mesh&)> fill;
    } meshes[] = {
        {"quad", [](Mesh& mesh) { FillQuad(mesh); }},
        {"skinned, with blend shapes and bind poses", [](Mesh& mesh) { FillSampleMesh(mesh); }},
        {"cleared before, its layout kept",
         [](Mesh& mesh) {
             FillSampleMesh(mesh);
             mesh.Clear(true);
         }},
    };
    for (const auto& row : meshes)
    {
        for (bool keep : {true, false})
        {
            SCOPED_TRACE(std::string(row.name) + (keep ? ", layout kept" : ", layout dropped"));
            Produced<Mesh> alone;
            row.fill(*alone);
            alone->Clear(keep);

            Produced<Mesh> mesh;
            row.fill(*mesh);
            // Takes a second reference, so that the mesh no longer holds its record alone. The
            // release at the end of the loop body belongs to it.
            SharedMeshData* held = mesh->AcquireSharedMeshData();
            const std::string heldLayout = LayoutOf(held->m_VertexData);
            // The bytes are copied because held points at the live record, which would otherwise
            // be compared with itself.
            const std::vector<uint8_t> heldVertices(held->m_VertexData.GetDataPtr(),
                                                    held->m_VertexData.GetDataPtr() + held->m_VertexData.GetDataSize());
            const size_t heldIndices = held->m_IndexBuffer.size();
            const size_t heldSkin = held->m_Skin.size();
            mesh->Clear(keep);

            const SharedMeshData& own = mesh->GetSharedMeshData();
            ASSERT_NE(&own, held);
            EXPECT_EQ(own.GetRefCount(), 1);
            // The record had two references before the clearing; the one left is this test's own.
            EXPECT_EQ(held->GetRefCount(), 1) << "the mesh let go of the held record";
            EXPECT_EQ(LayoutOf(held->m_VertexData), heldLayout);
            EXPECT_EQ(std::vector<uint8_t>(held->m_VertexData.GetDataPtr(),
                                           held->m_VertexData.GetDataPtr() + held->m_VertexData.GetDataSize()),
                      heldVertices);
            EXPECT_EQ(held->m_IndexBuffer.size(), heldIndices);
            EXPECT_EQ(held->m_Skin.size(), heldSkin);

            const SharedMeshData& expected = alone->GetSharedMeshData();
            EXPECT_EQ(LayoutOf(own.m_VertexData), LayoutOf(expected.m_VertexData));
            EXPECT_TRUE(own.m_IndexBuffer.empty());
            ASSERT_EQ(own.m_SubMeshes.size(), 1u);
            EXPECT_EQ(own.m_SubMeshes[0].indexCount, 0u);
            EXPECT_TRUE(own.m_Skin.empty());
            EXPECT_EQ(FloatsOf(own.m_BindPoses), FloatsOf(expected.m_BindPoses)) << "the bind poses stay";
            EXPECT_EQ(own.m_BindPoses.get_memory_label(), held->m_BindPoses.get_memory_label());
            // Gives back the last reference, so held must not be used after this.
            held->Release(MemoryLabel::VertexData);
        }
    }
}

TEST_F(MeshEditingTest, ASkinMovesColoursAndTextureCoordinatesToTheSecondStream)
{
    Produced<Mesh> mesh;
    FillQuad(*mesh);
    const BoneInfluence weights[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                      {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                      {{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
                                      {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 4));
    const VertexData& data = mesh->GetSharedMeshData().m_VertexData;
    EXPECT_EQ(data.GetChannel(kShaderChannelColor).stream, 1);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).stream, 1);
    EXPECT_EQ(data.GetChannel(kShaderChannelVertex).stream, 0);
    // The stream numbers alone would not show whether the bytes were moved too, so a value is read
    // from its new place.
    EXPECT_EQ(ReadChannelFloats(*mesh, kShaderChannelTexCoord0, 2)[0], 0.5f) << "the values move with them";
}

TEST_F(MeshEditingTest, BoneBoundsNeedEveryBoneIndexToNameABindPose)
{
    Produced<Mesh> mesh;
    FillQuad(*mesh);
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetTranslate(Vector3f(100, 0, 0));
    mesh->SetBindposes(poses, 2);
    BoneInfluence weights[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                {{1, 0, 0, 0}, {-1, 0, 0, 0}},
                                {{1, 0, 0, 0}, {1, 0, 0, 0}},
                                {{1, 0, 0, 0}, {1, 0, 0, 0}}};
    // The index -1 is accepted here. It is GetBoneBounds that checks indices against the number of
    // bind poses, and on a bad one it logs a message and returns no boxes at all.
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 4));
    {
        LogEntryRecorder log;
        EXPECT_TRUE(mesh->GetBoneBounds().empty());
        EXPECT_EQ(OnlyLoggedMessage(log), "Bone influences index is not within the number of bones.");
    }
    weights[1].boneIndex[0] = 0;
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 4));
    LogEntryRecorder log;
    const dynamic_array<MinMaxBox>& bounds = mesh->GetBoneBounds();
    EXPECT_EQ(log.Count(), 0) << "the new skin is checked again";
    ASSERT_EQ(bounds.size(), 2u);
    // A box encloses its bone's vertices after the bind pose has moved them. Bone 0 has (0, 0, 0)
    // and (1, 1, 1). Bone 1 has (2, 2, 2) and (3, 0, 3), which its shift by 100 turns into (102,
    // 2, 2) and (103, 0, 3), so y runs from 0 to 2.
    EXPECT_EQ(bounds[0].min, Vector3f(0, 0, 0));
    EXPECT_EQ(bounds[0].max, Vector3f(1, 1, 1));
    EXPECT_EQ(bounds[1].min, Vector3f(102, 0, 2));
    EXPECT_EQ(bounds[1].max, Vector3f(103, 2, 3));
}

TEST_F(MeshEditingTest, BoneBoundsHoldEveryBlendShapeMovedFromTheRestPosition)
{
    Produced<Mesh> mesh;
    FillQuad(*mesh);
    Matrix4x4f pose;
    pose.SetIdentity();
    mesh->SetBindposes(&pose, 1);
    BoneInfluence weights[4] = {{{1, 0, 0, 0}, {0, 0, 0, 0}},
                                {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                {{1, 0, 0, 0}, {0, 0, 0, 0}},
                                {{1, 0, 0, 0}, {0, 0, 0, 0}}};
    ASSERT_TRUE(mesh->SetBoneWeights(weights, 4));
    // Two shapes move the first vertex, at rest at the origin, down by 1 and up by 4.
    BlendShapeVertex down{};
    down.vertex = Vector3f(0, -1, 0);
    BlendShapeVertex up{};
    up.vertex = Vector3f(0, 4, 0);
    // Entries alone are enough here, without frames or channels that refer to them, because the
    // bounds take in the entries directly.
    mesh->GetBlendShapeData().vertices.push_back(down);
    mesh->GetBlendShapeData().vertices.push_back(up);
    const dynamic_array<MinMaxBox>& bounds = mesh->GetBoneBounds();
    ASSERT_EQ(bounds.size(), 1u);
    EXPECT_EQ(bounds[0].min, Vector3f(0, -1, 0));
    // Without shapes the box would be (0, 0, 0) to (3, 2, 3). Both entries start from the rest
    // height 0, giving -1 and 4; adding the second to the first would reach only 3.
    EXPECT_EQ(bounds[0].max, Vector3f(3, 4, 3)) << "the raised shape reaches 4, not 4 above the lowered one";
}

TEST_F(MeshEditingTest, BindPosesWithoutVerticesGiveEmptyBoxes)
{
    Produced<Mesh> mesh;
    Matrix4x4f poses[2];
    poses[0].SetIdentity();
    poses[1].SetIdentity();
    mesh->SetBindposes(poses, 2);
    LogEntryRecorder log;
    const dynamic_array<MinMaxBox>& bounds = mesh->GetBoneBounds();
    EXPECT_EQ(log.Count(), 0);
    // There is a box per bind pose even with no vertices to put in it, and a minimum above the
    // maximum is what marks it as empty.
    ASSERT_EQ(bounds.size(), 2u);
    for (const MinMaxBox& box : bounds)
    {
        EXPECT_GT(box.min.x, box.max.x) << "empty";
    }
    // Reading the positions of no vertices writes nothing.
    mesh->GetVertices(nullptr);
    mesh->GetColors32(nullptr);
}

// For a scale of (2, 1, 1) the inverse transpose scales by (0.5, 1, 1), so the normal (1, 1, 0)
// becomes (0.5, 1, 0) and, at unit length, about (0.447, 0.894, 0). The matrix itself would give
// these two numbers the other way round, and the normal would no longer stand upright on the
// scaled surface.
TEST_F(MeshEditingTest, ATransformedCopyTurnsNormalsByTheInverseTranspose)
{
    Produced<Mesh> source;
    FillQuad(*source);
    const Vector3f normals[4] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0), Vector3f(0, 0, 0)};
    source->SetNormals(normals, 4);
    Matrix4x4f matrix;
    matrix.SetScale(Vector3f(2, 1, 1));
    // Row 0, column 3 is the shift along x, which takes vertex 1 to 1 * 2 + 5 = 7. Normals are
    // directions, so it must not affect them.
    matrix.Get(0, 3) = 5;
    Produced<Mesh> copy;
    copy->CopyTransformed(*source, matrix);
    const std::vector<float> positions = ReadChannelFloats(*copy, kShaderChannelVertex, 3);
    EXPECT_EQ(positions[3], 7.0f) << "vertex 1 at x = 1, scaled and moved";
    const std::vector<float> turned = ReadChannelFloats(*copy, kShaderChannelNormal, 3);
    EXPECT_EQ(turned[0], 1.0f);
    EXPECT_NEAR(turned[6], 0.4472136f, 1e-6f);
    EXPECT_NEAR(turned[7], 0.8944272f, 1e-6f);
    // Scaling a zero vector to unit length would divide by zero, so it has to be left alone.
    EXPECT_EQ(turned[9], 0.0f) << "a zero normal stays zero";
    EXPECT_EQ(GetIndices(*copy), GetIndices(*source));
}

TEST_F(MeshEditingTest, RecalculatedNormalsFaceAwayFromTheWinding)
{
    Produced<Mesh> mesh;
    const Vector3f positions[3] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)};
    mesh->SetVertices(positions, 3);
    const int32_t triangle[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetTriangles(triangle, 3, 0, kPrimitiveTriangles));
    mesh->RecalculateNormals();
    const std::vector<float> normals = ReadChannelFloats(*mesh, kShaderChannelNormal, 3);
    // The edges from the first vertex, taken in index order, are (1, 0, 0) and (0, 1, 0), and
    // their cross product is (0, 0, 1). Swapping two indices would turn the normal to (0, 0, -1).
    EXPECT_EQ(normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
}
}
