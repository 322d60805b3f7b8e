// What collision data a mesh yields (welded positions, 16-bit triangles, the remap) and what it
// refuses, with the messages that name the mesh; and the byte stream cooking writes into.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// A named mesh of the positions with one sub-mesh of the indices in the topology.
struct CollisionFixtureMesh
{
    // Puts the indices into sub-mesh 0. An empty index list skips SetIndices altogether, which is
    // how the refusal test gets a sub-mesh without indices.
    CollisionFixtureMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices,
                         SubMeshTopology topology)
    {
        mesh->SetName("Rock");
        mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
        if (!indices.empty())
        {
            // A fatal assertion cannot be used in a constructor, since it returns from the
            // function, so a failure is recorded here and the test goes on.
            EXPECT_TRUE(
                mesh->SetIndices(indices.data(), static_cast<uint32_t>(indices.size()), 0, topology, true, false));
        }
    }
    Produced<Mesh> mesh;
};

// A unit square lying in y = 0, with its corners in order around the edge.
const std::vector<Vector3f> kQuadCorners = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 1), Vector3f(0, 0, 1)};

// Copies into a standard vector, which the test framework can compare with the table's lists and
// print element by element.
std::vector<uint16_t> AsVector(const dynamic_array<uint16_t>& values)
{
    return std::vector<uint16_t>(values.begin(), values.end());
}

TEST(CollisionMeshData, TrianglesAndStripsGiveTriangleListsOverWeldedPositions)
{
    EnsureSceneGraphStarted();
    // Corners 4 and 5 repeat corners 0 and 2 (as a seam with other normals would).
    std::vector<Vector3f> seam = kQuadCorners;
    seam.push_back(Vector3f(0, 0, 0));
    seam.push_back(Vector3f(1, 0, 1));
    // A strip turns every second triangle round to keep the winding: {0, 1, 3, 2} gives 0 1 3 and
    // then 3 1 2 instead of 1 3 2. Dropped triangles still count for that alternation: in {0, 1,
    // 1, 3, 2} the first two have a repeated corner, and the third, at an even place, keeps its
    // order 1 3 2.
    const struct
    {
        const char* name;
        std::vector<Vector3f> positions;
        std::vector<uint16_t> indices;
        SubMeshTopology topology;
        size_t vertices;
        std::vector<uint16_t> triangles;
        // One entry for each source vertex, giving its place among the welded ones. The seam has
        // six source vertices and four welded ones, so entries 4 and 5 point back to 0 and 2, and
        // the triangle 4 5 3 comes out as 0 2 3.
        std::vector<uint16_t> remap;
    } cases[] = {
        {"triangles", kQuadCorners, {0, 1, 2, 0, 2, 3}, kPrimitiveTriangles, 4, {0, 1, 2, 0, 2, 3}, {0, 1, 2, 3}},
        {"a strip with its winding kept",
         kQuadCorners,
         {0, 1, 3, 2},
         kPrimitiveTriangleStrip,
         4,
         {0, 1, 3, 3, 1, 2},
         {0, 1, 2, 3}},
        {"a strip's degenerate triangles dropped",
         kQuadCorners,
         {0, 1, 1, 3, 2},
         kPrimitiveTriangleStrip,
         4,
         {1, 3, 2},
         {0, 1, 2, 3}},
        {"equal positions welded",
         seam,
         {0, 1, 2, 4, 5, 3},
         kPrimitiveTriangles,
         4,
         {0, 1, 2, 0, 2, 3},
         {0, 1, 2, 3, 0, 2}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CollisionFixtureMesh fixture(c.positions, c.indices, c.topology);
        // Recording starts once the mesh is built, so the check for an empty log covers the
        // extraction alone.
        LogRecorder log;
        CollisionMeshData data;
        ASSERT_TRUE(ExtractCollisionData(*fixture.mesh, data));
        EXPECT_EQ(data.vertices.size(), c.vertices);
        EXPECT_EQ(AsVector(data.indices), c.triangles);
        EXPECT_EQ(AsVector(data.remap), c.remap);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(CollisionMeshData, UnusableMeshesAreRefusedWithAnErrorNamingTheMesh)
{
    EnsureSceneGraphStarted();
    // The ending common to the three messages. It is a std::string so that it can be appended with
    // + to the literals, which the compiler has already joined to one another.
    const std::string named = " , Mesh asset path \"\" Mesh name \"Rock\"";
    const struct
    {
        const char* name;
        std::vector<uint16_t> indices;
        SubMeshTopology topology;
        // Compared in full, not by a part. The quads text has a closing sentence about importing
        // as triangles that the lines text lacks.
        std::string error;
    } cases[] = {
        {"quads",
         {0, 1, 2, 3},
         kPrimitiveQuads,
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Quads\". Please use either "
         "\"TriangleStrip\" or \"Triangles\". Please import the model as triangles." +
             named},
        {"lines",
         {0, 1, 2, 3},
         kPrimitiveLines,
         "Failed to extract collision data: Submesh 0 uses unsupported primitive type \"Lines\". Please use either "
         "\"TriangleStrip\" or \"Triangles\"." +
             named},
        {"no indices", {}, kPrimitiveTriangles, "Failed getting triangles. Submesh 0 has no indices." + named},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CollisionFixtureMesh fixture(kQuadCorners, c.indices, c.topology);
        LogRecorder log;
        CollisionMeshData data;
        EXPECT_FALSE(ExtractCollisionData(*fixture.mesh, data));
        // Exactly one message per refusal, so a bad mesh is not reported a second time further on.
        // The assertion is fatal because the entry is read next.
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, c.error);
        EXPECT_EQ(log.Entries()[0].instanceID, fixture.mesh->GetInstanceID());
    }
}

TEST(CollisionMeshData, AMeshWithoutVerticesInMemoryOrWithTooManyGivesNoData)
{
    EnsureSceneGraphStarted();
    {
        Produced<Mesh> empty;
        LogRecorder log;
        CollisionMeshData data;
        EXPECT_FALSE(ExtractCollisionData(*empty, data));
        EXPECT_TRUE(log.Entries().empty()) << "an empty mesh is refused quietly";
    }
    {
        CollisionFixtureMesh uploaded(kQuadCorners, {0, 1, 2}, kPrimitiveTriangles);
        uploaded.mesh->UnshareMeshData();
        // Drops the vertex bytes of a mesh that was otherwise complete, so the refusal comes from
        // the missing data and not from a mesh that was never filled.
        uploaded.mesh->GetSharedMeshData().m_VertexData.FreeData();
        LogRecorder log;
        CollisionMeshData data;
        EXPECT_FALSE(ExtractCollisionData(*uploaded.mesh, data));
        EXPECT_EQ(
            log.Count("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible."), 1);
    }
    {
        // Past 16-bit indices (a stored mesh can be that large): refused rather than cut short.
        CollisionFixtureMesh large(kQuadCorners, {0, 1, 2}, kPrimitiveTriangles);
        // A 16-bit index reaches 65535, so 65536 vertices can still be named and 65537 is the
        // first count that is too large. The indices are still 0, 1 and 2: the count alone causes
        // the refusal.
        large.mesh->ResizeVertices(65537, ChannelMask(kShaderChannelVertex), 0, kDefaultVertexChannelFormats,
                                   large.mesh->GetStreamsLayout());
        LogRecorder log;
        CollisionMeshData data;
        EXPECT_FALSE(ExtractCollisionData(*large.mesh, data));
        EXPECT_EQ(log.Count("the mesh has 65537 vertices, more than 65536"), 1);
    }
}

TEST(CollisionMeshData, AnIndexPastTheVerticesInStoredIndicesIsRefused)
{
    EnsureSceneGraphStarted();
    CollisionFixtureMesh fixture(kQuadCorners, {0, 1, 2}, kPrimitiveTriangles);
    // Indices set through the mesh are checked; these stand for bytes read from a damaged file.
    fixture.mesh->UnshareMeshData();
    SharedMeshData& shared = fixture.mesh->GetSharedMeshData();
    const uint16_t pastTheVertices = 9;
    // One corner of the triangle now names vertex 9, while the mesh has vertices 0 to 3. Writing
    // into the buffer directly goes round the check that SetIndices would make.
    std::memcpy(shared.m_IndexBuffer.data() + 2, &pastTheVertices, sizeof(pastTheVertices));
    LogRecorder log;
    CollisionMeshData data;
    EXPECT_FALSE(ExtractCollisionData(*fixture.mesh, data));
    EXPECT_EQ(log.Count("index 9 names no vertex (4 vertices)"), 1);
}

TEST(CollisionMeshData, OnlyTheFirstNonFinitePositionIsWarnedAboutAndTheDataIsStillMade)
{
    EnsureSceneGraphStarted();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<Vector3f> positions = kQuadCorners;
    // Two vertices are bad, 1 and 3, so that the single log entry expected below proves that the
    // second one stays silent.
    positions[1].y = nan;
    positions[3].x = std::numeric_limits<float>::infinity();
    CollisionFixtureMesh fixture(positions, {0, 1, 2, 0, 2, 3}, kPrimitiveTriangles);
    LogRecorder log;
    CollisionMeshData data;
    EXPECT_TRUE(ExtractCollisionData(*fixture.mesh, data));
    ASSERT_EQ(log.Entries().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It stops before the second component, because the printed form of a NaN differs between C
    // libraries.
    EXPECT_EQ(
        log.Entries()[0].message.rfind("Collision mesh vertex at index 1 contains a non-finite value (1.000000, ", 0),
        0u)
        << log.Entries()[0].message;
    EXPECT_NE(log.Entries()[0].mode & kLogModeWarning, 0);
    // The bad positions are kept as vertices, so the count stays at four.
    EXPECT_EQ(data.vertices.size(), 4u);
}

TEST(CollisionMemoryStream, ReadsStopAtTheWrittenBytesAndWritesGrowInWholeSteps)
{
    MemoryStream stream(0);
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    // Five bytes into a stream of no capacity make it grow by the minimum step of 4096, far more
    // than the write needs.
    EXPECT_EQ(stream.write(bytes, 5), 5u);
    EXPECT_EQ(stream.GetCapacity(), 4096u) << "a small write grows by one step";
    std::vector<uint8_t> large(10000, 7);
    // The 10005 bytes in total do not fit into 4096, so the stream grows by 2 x 10000 to a
    // capacity of 24096.
    EXPECT_EQ(stream.write(large.data(), 10000), 10000u);
    EXPECT_EQ(stream.GetCapacity(), 4096u + 20000u) << "a large write grows by twice its size";
    EXPECT_EQ(stream.GetWrittenLength(), 10005u);

    // The capacity is far past the written bytes: a read asking for more gets only what was written.
    std::vector<uint8_t> read(30000, 0xEE);
    // Reading has its own position, which starts at the first byte although the writes have moved
    // on to 10005.
    EXPECT_EQ(stream.read(read.data(), 3), 3u);
    EXPECT_EQ(read[2], 3);
    // After three bytes, 10005 - 3 = 10002 are left. The buffer then begins with 4 and 5, followed
    // by the 10000 sevens in places 2 to 10001, and place 10002 keeps its filler.
    EXPECT_EQ(stream.read(read.data(), 30000), 10002u);
    EXPECT_EQ(read[1], 5);
    EXPECT_EQ(read[10001], 7);
    EXPECT_EQ(read[10002], 0xEE) << "nothing past the written bytes is copied";
    // At the end a read returns 0 and does not fail.
    EXPECT_EQ(stream.read(read.data(), 1), 0u);

    // A stream built over existing bytes can be read at once. A refused write reports 0 bytes, and
    // the read after it still gets the five original ones.
    MemoryStream over(bytes, 5);
    EXPECT_EQ(over.write(bytes, 1), 0u) << "borrowed bytes are not written to";
    EXPECT_EQ(over.read(read.data(), 9), 5u);
}
}
