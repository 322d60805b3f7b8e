// Cooking meshes into the kit's byte stream and reading them back: the hull a convex cook keeps,
// what a triangle cook drops, flips and remaps, what it refuses, and that a damaged stream never
// becomes a mesh.

#include "Platform/PhysX/KitMeshes.h"
#include "Tests/Platform/PhysX/KitTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kit3d::test
{
namespace
{
// A byte vector that is both ends of a stream.
class ByteStream : public OutputStream, public InputStream
{
public:
    ByteStream() = default;
    explicit ByteStream(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    // Appends and reports the full count, so this stream never gives a short write. Writing leaves
    // m_Read alone, which lets a stream just cooked into be read from its first byte.
    uint32_t write(const void* source, uint32_t count) override
    {
        const auto* bytes = static_cast<const uint8_t*>(source);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + count);
        return count;
    }
    // Gives what is left when more is asked for: with 62 bytes held and 60 read, a request for 4
    // copies 2 and returns 2. The tests that cut a stream rely on this short count to show the
    // reader that data ran out.
    uint32_t read(void* destination, uint32_t count) override
    {
        // m_Read advances by no more than what is left, so it cannot pass the size and this
        // unsigned subtraction cannot wrap.
        const uint32_t left = static_cast<uint32_t>(m_Bytes.size()) - m_Read;
        count = std::min(count, left);
        // An empty vector may have a null data pointer, and memcpy must not be given one even for
        // zero bytes.
        if (count > 0)
            std::memcpy(destination, m_Bytes.data() + m_Read, count);
        m_Read += count;
        return count;
    }
    std::vector<uint8_t> m_Bytes;
    uint32_t m_Read = 0;
};

// The result is a view of the caller's vector, not a copy. The vector must outlive the cook and
// must not grow in between.
BoundedData Points(const std::vector<Vec3>& points)
{
    return BoundedData{points.data(), sizeof(Vec3), static_cast<uint32_t>(points.size())};
}

// Describes triangles as triples of 16-bit indices, hence the stride of 6 bytes. An index count
// that is no multiple of 3 loses its remainder in the division. Both vectors are only pointed at,
// so they must live until the cook returns.
TriangleMeshDesc Triangles(const std::vector<Vec3>& points, const std::vector<uint16_t>& indices, uint32_t flags = 0)
{
    TriangleMeshDesc description;
    description.points = Points(points);
    description.triangles = BoundedData{indices.data(), 6, static_cast<uint32_t>(indices.size() / 3)};
    description.flags = e16_BIT_INDICES | flags;
    return description;
}

std::vector<Vec3> CubeCorners()
{
    std::vector<Vec3> corners;
    // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 gives (1, -1, 1).
    for (int i = 0; i < 8; ++i)
        corners.emplace_back((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    return corners;
}

class KitMeshCookingTest : public KitTest
{
protected:
    Cooking m_Cooking{CookingParams()};
};

// Eleven points go in: two inside, eight corners and one in the middle of a face. Only the corners
// may remain, and the cube's six square faces come back as two triangles each, which makes 12
// polygons.
TEST_F(KitMeshCookingTest, AConvexCookKeepsTheHullCornersWithOutwardFacesAndDropsInnerPoints)
{
    std::vector<Vec3> points = {Vec3(0, 0, 0), Vec3(0.5f, 0.2f, -0.3f)};
    for (const Vec3& corner : CubeCorners())
        points.push_back(corner);
    points.push_back(Vec3(1, 0, 0)); // on a face
    ConvexMeshDesc description;
    description.points = Points(points);
    description.flags = eCOMPUTE_CONVEX;
    ByteStream stream;
    ASSERT_TRUE(m_Cooking.cookConvexMesh(description, stream));
    ConvexMesh* hull = m_Physics->createConvexMesh(stream);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getNbVertices(), 8u);
    EXPECT_EQ(hull->getNbPolygons(), 12u);
    // Stepping by three indices per face is right only because each polygon here is a triangle, as
    // the count of 12 above shows.
    for (uint32_t f = 0; f < hull->getNbPolygons(); ++f)
    {
        const uint16_t* face = hull->getIndexBuffer() + 3 * f;
        const Vec3 a = hull->getVertices()[face[0]], b = hull->getVertices()[face[1]], c = hull->getVertices()[face[2]];
        const Vec3 normal = (b - a).cross(c - a);
        // The origin lies inside the cube, so it must be behind each face whose normal points
        // outwards. The strict comparison also fails for a face without area, whose normal is
        // zero.
        EXPECT_LT(normal.dot(Vec3::Zero() - a), 0.0f) << "face " << f << " faces inwards";
        // The normal is brought to unit length so that 1e-5 is a distance. The small allowance is
        // for points lying on the face itself, such as its own corners.
        for (const Vec3& point : points)
            EXPECT_LE(normal.getNormalized().dot(point - a), 1e-5f) << "a point lies outside face " << f;
    }
    hull->release();
}

// Each refused cook must return false, write no byte and report exactly one invalid parameter.
TEST_F(KitMeshCookingTest, ConvexCooksThatCannotMakeAHullAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vec3> corners = CubeCorners();
    std::vector<Vec3> withNaN = corners;
    withNaN[3].y = nan;
    // All five points have y = 0, so they span an area but no volume.
    const std::vector<Vec3> flat = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(1, 0, 1), Vec3(0.5f, 0, 2)};
    std::vector<Vec3> sphere;
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 20; ++j)
        {
            // Makes 40 * 20 = 800 points on a unit sphere. Each is a corner of the hull, so none
            // can be dropped as an inner point to get under the limit. The half step in phi keeps
            // clear of the poles, where all 40 points of a ring would fall together.
            const float theta = 6.2831853f * i / 40.0f, phi = 3.1415926f * (j + 0.5f) / 20.0f;
            sphere.emplace_back(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
        }
    const struct
    {
        const char* name;
        const std::vector<Vec3>* points;
        // 0: all of them.
        uint32_t count;
    } cases[] = {{"a non-finite point", &withNaN, 0},
                 {"points on one plane", &flat, 0},
                 {"three points", &corners, 3},
                 {"a hull over the vertex limit", &sphere, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ConvexMeshDesc description;
        description.points = Points(*c.points);
        // Cuts the view short without touching the vector, so the three-point row can share the
        // cube's corners.
        if (c.count != 0)
            description.points.count = c.count;
        description.flags = eCOMPUTE_CONVEX;
        ByteStream stream;
        EXPECT_FALSE(m_Cooking.cookConvexMesh(description, stream));
        EXPECT_TRUE(stream.m_Bytes.empty());
        EXPECT_EQ(m_Errors.count(eINVALID_PARAMETER), 1);
        // Empties the recorder so that the next row's count starts from zero again.
        m_Errors.take();
    }
}

// Four triangles go in and the first and last survive. Both runs use the same input, so the
// expected results differ only in winding.
TEST_F(KitMeshCookingTest, ATriangleCookDropsDegenerateTrianglesRemapsTheRestAndFlipsOnRequest)
{
    const std::vector<Vec3> points = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(2, 0, 0)};
    // Triangle 1 repeats a corner, triangle 2 has its corners on one line.
    const std::vector<uint16_t> indices = {0, 2, 1, 0, 0, 1, 0, 1, 3, 1, 2, 3};
    for (const bool flip : {false, true})
    {
        SCOPED_TRACE(flip);
        ByteStream stream;
        ASSERT_TRUE(m_Cooking.cookTriangleMesh(Triangles(points, indices, flip ? uint32_t{eFLIPNORMALS} : 0u), stream));
        TriangleMesh* mesh = m_Physics->createTriangleMesh(stream);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getNbVertices(), 4u);
        ASSERT_EQ(mesh->getNbTriangles(), 2u);
        // The remap gives, for each kept triangle, its index in the input: kept triangle 1 was
        // input triangle 3.
        EXPECT_EQ(std::vector<uint32_t>(mesh->getTrianglesRemap(), mesh->getTrianglesRemap() + 2),
                  (std::vector<uint32_t>{0, 3}));
        // Flipping swaps the last two corners of each triangle and leaves the first: 0, 2, 1
        // becomes 0, 1, 2, and 1, 2, 3 becomes 1, 3, 2.
        const std::vector<uint16_t> expected =
            flip ? std::vector<uint16_t>{0, 1, 2, 1, 3, 2} : std::vector<uint16_t>{0, 2, 1, 1, 2, 3};
        EXPECT_EQ(std::vector<uint16_t>(mesh->getTriangles(), mesh->getTriangles() + 6), expected);
        mesh->release();
    }
}

// The host gives a mesh back when its source changes, while colliders may still hold shapes over
// it: the mesh lives on until the last such shape has gone.
TEST_F(KitMeshCookingTest, AMeshTheHostReleasedLivesOnUntilTheLastShapeOverItGoes)
{
    const std::vector<Vec3> points = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
    const std::vector<uint16_t> indices = {0, 2, 1};
    // The stream dies when the lambda returns, so the mesh must hold its own copy of the data.
    // EXPECT_TRUE is used because the fatal ASSERT macros cannot stand in a function that returns
    // a value.
    const auto cook = [&] {
        ByteStream stream;
        EXPECT_TRUE(m_Cooking.cookTriangleMesh(Triangles(points, indices), stream));
        return m_Physics->createTriangleMesh(stream);
    };
    TriangleMesh* first = cook();
    TriangleMesh* second = cook();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    RigidStatic* actor = m_Physics->createRigidStatic(Transform(Vec3(0, 0, 0)));
    ASSERT_NE(actor, nullptr);
    TriangleMeshGeometry geometry;
    geometry.triangleMesh = first;
    Shape* shape = actor->createShape(geometry, &m_Material, 1, eSIMULATION_SHAPE);
    ASSERT_NE(shape, nullptr);
    // One reference is the host's from creation, the other the shape's.
    EXPECT_EQ(first->getReferenceCount(), 2u);

    // The allocator's count of live blocks shows whether a release freed memory, without having to
    // read a mesh that may be gone.
    const int liveWithBoth = m_Allocator.liveBlocks();
    first->release();
    EXPECT_EQ(m_Allocator.liveBlocks(), liveWithBoth) << "a mesh a shape uses was freed";
    // The host has given up its reference, so this pointer is valid only because the shape still
    // holds one.
    EXPECT_EQ(first->getNbTriangles(), 1u);

    // Taking the second mesh lets the first go; the second stays the host's as well.
    geometry.triangleMesh = second;
    // The shape takes a reference on the second mesh and drops the last one on the first, whose
    // memory goes at once. From here on the first pointer must not be used.
    shape->setGeometry(geometry);
    EXPECT_LT(m_Allocator.liveBlocks(), liveWithBoth);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    // Releasing the actor takes its shape with it, and the shape's reference too. What remains is
    // the host's own, given back below.
    actor->release();
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
}

// As with refused convex cooks, each row must leave the stream empty and give exactly one report.
TEST_F(KitMeshCookingTest, TriangleCooksWithBadPointsOrIndicesAreRefused)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const std::vector<Vec3> points = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
    const std::vector<Vec3> withInfinity = {Vec3(0, 0, 0), Vec3(infinity, 0, 0), Vec3(0, 0, 1)};
    const std::vector<Vec3> tooMany(kMaxMeshVertices + 1, Vec3(0, 0, 0));
    const std::vector<uint16_t> good = {0, 1, 2};
    // With three points the highest valid index is 2, so 3 is the first one out of range.
    const std::vector<uint16_t> pastThePoints = {0, 1, 3};
    const std::vector<uint16_t> degenerate = {0, 0, 1};
    const struct
    {
        const char* name;
        const std::vector<Vec3>* points;
        const std::vector<uint16_t>* indices;
    } cases[] = {{"an infinite point", &withInfinity, &good},
                 {"an index past the points", &points, &pastThePoints},
                 {"only degenerate triangles", &points, &degenerate},
                 {"more points than 16-bit indices reach", &tooMany, &good}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ByteStream stream;
        EXPECT_FALSE(m_Cooking.cookTriangleMesh(Triangles(*c.points, *c.indices), stream));
        EXPECT_TRUE(stream.m_Bytes.empty());
        EXPECT_EQ(m_Errors.count(eINVALID_PARAMETER), 1);
        m_Errors.take();
    }
}

// Every cut of a sound stream and every single defect written into one gives no mesh.
TEST_F(KitMeshCookingTest, ADamagedStreamNeverBecomesAMesh)
{
    const std::vector<Vec3> points = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
    ByteStream cooked;
    // The index list is a temporary that the description only points at. It lives until the end of
    // this full expression, so the cook must happen within it.
    ASSERT_TRUE(m_Cooking.cookTriangleMesh(Triangles(points, {0, 2, 1}), cooked));
    const std::vector<uint8_t> sound = cooked.m_Bytes;
    // Tag 4, version 4, counts 8, vertices 36, triangles 6, remap 4.
    ASSERT_EQ(sound.size(), 62u);
    // Lengths run from 0, an empty stream, to 61, which lacks just the last byte. The cuts
    // therefore fall inside every field as well as between fields.
    for (size_t length = 0; length < sound.size(); ++length)
    {
        ByteStream cut(std::vector<uint8_t>(sound.begin(), sound.begin() + static_cast<long>(length)));
        EXPECT_EQ(m_Physics->createTriangleMesh(cut), nullptr) << "cut at " << length;
    }
    // Works on a fresh copy of the sound bytes, so each row carries one defect only. The offset
    // plus the size must stay within the 62 bytes, as memcpy does not check.
    const auto patched = [&](size_t offset, const void* value, size_t size) {
        std::vector<uint8_t> bytes = sound;
        std::memcpy(bytes.data() + offset, value, size);
        return bytes;
    };
    // The counts are large enough to overflow 32-bit size arithmetic: 2^30 vertices of 12 bytes
    // are 3 * 2^32 bytes, which wraps to 0 and would look like a size that fits.
    const uint32_t version = 7, manyVertices = 1u << 30, manyTriangles = 1u << 30;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const uint16_t pastTheVertices = 3;
    // Offsets follow the layout above: tag at 0, version at 4, the two counts at 8 and 12,
    // vertices from 16, indices from 52. So 16 + 4 is the first vertex's y, and 52 + 2 is the
    // triangle's second index. A change to the stream's layout must be carried through here.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"another tag", patched(0, "KCVX", 4)},
                 {"another version", patched(4, &version, 4)},
                 {"a vertex count past the limit", patched(8, &manyVertices, 4)},
                 {"a huge triangle count", patched(12, &manyTriangles, 4)},
                 {"a NaN coordinate", patched(16 + 4, &nan, 4)},
                 {"an index past the vertices", patched(52 + 2, &pastTheVertices, 2)}};
    for (const auto& c : cases)
    {
        ByteStream stream(c.bytes);
        EXPECT_EQ(m_Physics->createTriangleMesh(stream), nullptr) << c.name;
    }
    ByteStream asConvex(sound);
    EXPECT_EQ(m_Physics->createConvexMesh(asConvex), nullptr) << "a triangle stream is no hull";
    // A new stream is needed because reading moves the position. This last read shows that the
    // refusals above came from the defects and not from the base bytes.
    ByteStream again(sound);
    TriangleMesh* mesh = m_Physics->createTriangleMesh(again);
    ASSERT_NE(mesh, nullptr) << "the sound stream still reads";
    mesh->release();
    // The reports are dropped without being counted, so this test fixes only the null results, not
    // how a damaged stream is reported.
    m_Errors.take();
}

// Height fields are made straight from their description, with no cooking or stream in between.
// Two rows of three columns need the six samples of 4 bytes given here.
TEST_F(KitMeshCookingTest, AHeightFieldIsKeptWithItsSamplesAndRefusedWithoutRows)
{
    const uint32_t samples[6] = {1, 2, 3, 4, 5, 6};
    HeightFieldDesc description;
    description.nbRows = 2;
    description.nbColumns = 3;
    description.samples = BoundedData{samples, 4, 6};
    HeightField* field = m_Physics->createHeightField(description);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getNbRows(), 2u);
    EXPECT_EQ(field->getNbColumns(), 3u);
    // The last sample being 6 shows that the samples were taken over to the end.
    EXPECT_EQ(field->m_Samples.back(), 6u);
    static_cast<Base*>(field)->release();
    // Only the row count changes, so the refusal and its single report come from that.
    description.nbRows = 0;
    EXPECT_EQ(m_Physics->createHeightField(description), nullptr);
    EXPECT_EQ(m_Errors.count(eINVALID_PARAMETER), 1);
    m_Errors.take();
}
}
}
