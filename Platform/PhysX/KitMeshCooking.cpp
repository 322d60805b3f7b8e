/*
 * Turns caller-supplied points and triangles into a byte stream, and turns such a stream back into
 * reference-counted meshes. Cooking copies the strided input into packed arrays, checks it, then
 * writes a header followed by the arrays; creation reads the same parts in the same order, so
 * writer and reader must change together. Counts from a stream are checked before an array is
 * sized by them, and vertex indices against the vertex count, because the mesh queries later index
 * without looking. Input that fails these checks is reported and ends in false or null. Height
 * fields use no stream and are copied straight from their description.
 */
#include "Platform/PhysX/KitConvexHull.h"
#include "Platform/PhysX/KitMeshes.h"
#include "Platform/PhysX/KitPhysics.h"

#include <cstring>

// The cooked form: a tag ("KCVX" convex, "KTRI" triangles), the format version, then
//   convex:    u32 vertices, u32 faces, the vertices (3 floats each), the faces (3 u16 each);
//   triangles: u32 vertices, u32 triangles, the vertices, the triangles (3 u16 each), the remap
//              (one u32 per triangle).
namespace kit3d
{
namespace
{
constexpr char kConvexTag[4] = {'K', 'C', 'V', 'X'};
constexpr char kTriangleTag[4] = {'K', 'T', 'R', 'I'};
// Readers accept exactly this number, so a change to the layout needs a new one. Numbers go to the
// stream as they lie in memory: on a machine of the other byte order the 1 would read as 16777216
// and the stream would be refused.
constexpr uint32_t kCookedVersion = 1;
// More triangles than this in a stream is a damaged count, not a mesh.
constexpr uint32_t kMaxCookedTriangles = 1u << 22;

// Gathers strided points into a packed array. The output may be partly filled when a bad point is
// found, so callers use it only after true.
bool ReadPoints(const BoundedData& points, const char* what, KitArray<Vec3>& out)
{
    // A stride shorter than one point would make neighbours overlap; the same test turns away a
    // stride of 0.
    if (points.data == nullptr || points.count == 0 || points.stride < sizeof(Vec3))
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: the points are missing", what);
        return false;
    }
    if (points.count > kMaxMeshVertices)
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: %u points, more than %u", what, points.count, kMaxMeshVertices);
        return false;
    }
    out.resize(points.count);
    const auto* bytes = static_cast<const uint8_t*>(points.data);
    for (uint32_t i = 0; i < points.count; ++i)
    {
        // Copied bytewise because the caller's stride need not keep the points aligned for a Vec3.
        std::memcpy(&out[i], bytes + static_cast<size_t>(i) * points.stride, sizeof(Vec3));
        if (!out[i].isFinite())
        {
            KIT_REPORT(eINVALID_PARAMETER, "%s: point %u is not finite", what, i);
            return false;
        }
    }
    return true;
}

// Reads one corner at either index width and widens it to 32 bits, so the caller needs a single
// range check. With 16-bit indices and a stride of 6, corner 2 of triangle 5 lies at byte 5 * 6 +
// 2 * 2 = 34.
uint32_t IndexAt(const TriangleMeshDesc& description, uint32_t triangle, uint32_t corner)
{
    const auto* bytes = static_cast<const uint8_t*>(description.triangles.data) +
                        static_cast<size_t>(triangle) * description.triangles.stride;
    if ((description.flags & e16_BIT_INDICES) != 0)
    {
        uint16_t index;
        std::memcpy(&index, bytes + corner * sizeof(uint16_t), sizeof(index));
        return index;
    }
    uint32_t index;
    std::memcpy(&index, bytes + corner * sizeof(uint32_t), sizeof(index));
    return index;
}

// A short write counts as failure, and size 0 succeeds without calling the stream. The largest
// array of a triangle mesh is its indices, at most 4194304 * 6 = 25165824 bytes, so narrowing the
// size to 32 bits loses nothing there.
bool WriteAll(OutputStream& stream, const void* data, size_t size)
{
    return size == 0 || stream.write(data, static_cast<uint32_t>(size)) == size;
}

template<class T>
bool WriteArray(OutputStream& stream, const KitArray<T>& values)
{
    return WriteAll(stream, values.data(), values.size() * sizeof(T));
}

bool WriteHeader(OutputStream& stream, const char (&tag)[4], uint32_t first, uint32_t second)
{
    const uint32_t numbers[3] = {kCookedVersion, first, second};
    return WriteAll(stream, tag, 4) && WriteAll(stream, numbers, sizeof(numbers));
}

bool ReadAll(InputStream& stream, void* data, size_t size)
{
    return size == 0 || stream.read(data, static_cast<uint32_t>(size)) == size;
}

// The two counts after a sound tag and version; false, reported, otherwise.
bool ReadHeader(InputStream& stream, const char (&tag)[4], const char* what, uint32_t& first, uint32_t& second)
{
    char read[4];
    uint32_t numbers[3];
    // The order matters: the tag is compared before the numbers are read, and evaluation stops at
    // the first failure, so bytes that a short stream left unset are not examined.
    if (!ReadAll(stream, read, 4) || std::memcmp(read, tag, 4) != 0 || !ReadAll(stream, numbers, sizeof(numbers)))
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: the stream does not hold a cooked mesh of this kind", what);
        return false;
    }
    if (numbers[0] != kCookedVersion)
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: cooked format version %u, expected %u", what, numbers[0], kCookedVersion);
        return false;
    }
    // The counts are handed out unchecked; the limits are applied by ReadVertices, ReadIndices and
    // createConvexMesh.
    first = numbers[1];
    second = numbers[2];
    return true;
}

bool ReadVertices(InputStream& stream, uint32_t count, const char* what, KitArray<Vec3>& vertices)
{
    // Tested before the resize, so a damaged count cannot ask for a huge allocation: the most is
    // 65536 * 12 = 786432 bytes.
    if (count == 0 || count > kMaxMeshVertices)
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: %u vertices in the stream", what, count);
        return false;
    }
    vertices.resize(count);
    if (!ReadAll(stream, vertices.data(), count * sizeof(Vec3)))
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: the stream ends inside the vertices", what);
        return false;
    }
    for (const Vec3& v : vertices)
        if (!v.isFinite())
        {
            KIT_REPORT(eINVALID_PARAMETER, "%s: a vertex in the stream is not finite", what);
            return false;
        }
    return true;
}

// Serves hull faces as well as mesh triangles, both being three 16-bit indices each.
bool ReadIndices(InputStream& stream, uint32_t triangles, uint32_t vertexCount, const char* what,
                 KitArray<uint16_t>& indices)
{
    if (triangles == 0 || triangles > kMaxCookedTriangles)
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: %u triangles in the stream", what, triangles);
        return false;
    }
    indices.resize(static_cast<size_t>(triangles) * 3);
    if (!ReadAll(stream, indices.data(), indices.size() * sizeof(uint16_t)))
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: the stream ends inside the triangles", what);
        return false;
    }
    // The index must stay below the count: with 8 vertices, 7 passes and 8 is refused.
    for (uint16_t index : indices)
        if (index >= vertexCount)
        {
            KIT_REPORT(eINVALID_PARAMETER, "%s: index %u past the %u vertices", what, index, vertexCount);
            return false;
        }
    return true;
}
}

// Nothing reaches the stream until the checks have passed, but a write that fails midway leaves
// the earlier parts in it, so the stream's content counts only after true.
bool Cooking::cookConvexMesh(const ConvexMeshDesc& description, OutputStream& stream) const
{
    RecordCall("Cooking::cookConvexMesh");
    constexpr char kWhat[] = "Cooking::cookConvexMesh";
    KitArray<Vec3> points;
    if ((description.flags & eCOMPUTE_CONVEX) == 0)
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: only hulls computed from points are cooked", kWhat);
        return false;
    }
    if (!ReadPoints(description.points, kWhat, points))
        return false;
    KitArray<Vec3> vertices;
    KitArray<uint16_t> faces;
    if (!ComputeConvexHull(points, vertices, faces))
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: the points span no volume", kWhat);
        return false;
    }
    // A hull over the limit fails; it is not simplified to fit.
    if (vertices.size() > description.vertexLimit)
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: the hull has %u vertices, more than the limit %u", kWhat,
                   static_cast<uint32_t>(vertices.size()), static_cast<uint32_t>(description.vertexLimit));
        return false;
    }
    // The header counts faces while the array holds three indices for each: 12 triangles are 36
    // indices and are announced as 12.
    return WriteHeader(stream, kConvexTag, static_cast<uint32_t>(vertices.size()),
                       static_cast<uint32_t>(faces.size() / 3)) &&
           WriteArray(stream, vertices) && WriteArray(stream, faces);
}

bool Cooking::cookTriangleMesh(const TriangleMeshDesc& description, OutputStream& stream) const
{
    RecordCall("Cooking::cookTriangleMesh");
    constexpr char kWhat[] = "Cooking::cookTriangleMesh";
    KitArray<Vec3> vertices;
    if (!ReadPoints(description.points, kWhat, vertices))
        return false;
    // Three indices must fit in one stride, so it is at least 6 bytes with 16-bit indices and 12
    // with 32-bit ones.
    const uint32_t indexSize = (description.flags & e16_BIT_INDICES) != 0 ? 2u : 4u;
    if (description.triangles.data == nullptr || description.triangles.count == 0 ||
        description.triangles.stride < 3 * indexSize || description.triangles.count > kMaxCookedTriangles)
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: the triangles are missing", kWhat);
        return false;
    }
    KitArray<uint16_t> triangles;
    KitArray<uint32_t> remap;
    const bool flip = (description.flags & eFLIPNORMALS) != 0;
    for (uint32_t t = 0; t < description.triangles.count; ++t)
    {
        uint32_t corner[3];
        for (uint32_t c = 0; c < 3; ++c)
        {
            corner[c] = IndexAt(description, t, c);
            // Must come before the corner is used to fetch a vertex. ReadPoints admits at most
            // 65536 points, so an index that passes is at most 65535 and survives the narrowing to
            // 16 bits below.
            if (corner[c] >= vertices.size())
            {
                KIT_REPORT(eINVALID_PARAMETER, "%s: triangle %u names vertex %u of %u", kWhat, t, corner[c],
                           static_cast<uint32_t>(vertices.size()));
                return false;
            }
        }
        // The cross product is zero when corners coincide or lie on one line. Such a triangle has
        // no normal to collide with and is left out; a thin one whose squared length is still
        // above zero stays.
        const Vec3 normal =
            (vertices[corner[1]] - vertices[corner[0]]).cross(vertices[corner[2]] - vertices[corner[0]]);
        if (normal.magnitudeSquared() == 0.0f)
            continue;
        // Exchanging two corners reverses the winding: 0, 1, 2 becomes 0, 2, 1 and the normal
        // turns around.
        if (flip)
            std::swap(corner[1], corner[2]);
        for (uint32_t c : corner)
            triangles.push_back(static_cast<uint16_t>(c));
        // Grows in step with the triangles, one entry per three indices. If source triangle 1 of
        // 0, 1, 2 is dropped, the remap holds 0, 2, so cooked triangle 1 leads back to source
        // triangle 2.
        remap.push_back(t);
    }
    if (remap.empty())
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: every triangle is degenerate", kWhat);
        return false;
    }
    // The count written is that of the kept triangles, since the reader sizes both the indices and
    // the remap by it.
    return WriteHeader(stream, kTriangleTag, static_cast<uint32_t>(vertices.size()),
                       static_cast<uint32_t>(remap.size())) &&
           WriteArray(stream, vertices) && WriteArray(stream, triangles) && WriteArray(stream, remap);
}

// Everything is read into local arrays and the mesh is made only once they have passed, so no
// failure has a half-built mesh to destroy. The caller receives the mesh's first reference and
// gives it back through release.
ConvexMesh* Physics::createConvexMesh(InputStream& stream)
{
    RecordCall("Physics::createConvexMesh");
    constexpr char kWhat[] = "Physics::createConvexMesh";
    uint32_t vertexCount = 0;
    uint32_t faceCount = 0;
    KitArray<Vec3> vertices;
    KitArray<uint16_t> faces;
    if (!ReadHeader(stream, kConvexTag, kWhat, vertexCount, faceCount))
        return nullptr;
    // Four vertices and four faces make a tetrahedron, the smallest closed solid with flat faces.
    // The upper limit has to be tested here because ReadVertices alone would admit 65536.
    if (vertexCount > kConvexVertexLimit || vertexCount < 4 || faceCount < 4)
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: %u vertices and %u faces are no hull", kWhat, vertexCount, faceCount);
        return nullptr;
    }
    if (!ReadVertices(stream, vertexCount, kWhat, vertices) ||
        !ReadIndices(stream, faceCount, vertexCount, kWhat, faces))
        return nullptr;
    ConvexMesh* mesh = KitNew<ConvexMesh>();
    if (mesh == nullptr)
        return nullptr;
    mesh->m_Vertices.swap(vertices);
    mesh->m_Faces.swap(faces);
    return mesh;
}

TriangleMesh* Physics::createTriangleMesh(InputStream& stream)
{
    RecordCall("Physics::createTriangleMesh");
    constexpr char kWhat[] = "Physics::createTriangleMesh";
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    KitArray<Vec3> vertices;
    KitArray<uint16_t> triangles;
    KitArray<uint32_t> remap;
    if (!ReadHeader(stream, kTriangleTag, kWhat, vertexCount, triangleCount) ||
        !ReadVertices(stream, vertexCount, kWhat, vertices) ||
        !ReadIndices(stream, triangleCount, vertexCount, kWhat, triangles))
        return nullptr;
    // ReadIndices has already bounded the triangle count, so this resize is bounded too.
    remap.resize(triangleCount);
    if (!ReadAll(stream, remap.data(), remap.size() * sizeof(uint32_t)))
    {
        KIT_REPORT(eINVALID_PARAMETER, "%s: the stream ends inside the remap", kWhat);
        return nullptr;
    }
    TriangleMesh* mesh = KitNew<TriangleMesh>();
    if (mesh == nullptr)
        return nullptr;
    mesh->m_Vertices.swap(vertices);
    mesh->m_Triangles.swap(triangles);
    mesh->m_Remap.swap(remap);
    return mesh;
}

// The product is taken in 64 bits: 65536 rows by 65536 columns would wrap to 0 in 32 bits and slip
// under the limit. The most allowed is 4194304 samples, such as 2048 by 2048.
bool HeightFieldDesc::isValid() const
{
    return nbRows >= 2 && nbColumns >= 2 && samples.data != nullptr && samples.stride >= sizeof(uint32_t) &&
           static_cast<uint64_t>(nbRows) * nbColumns <= kMaxCookedTriangles;
}

HeightField* Physics::createHeightField(const HeightFieldDesc& description)
{
    RecordCall("Physics::createHeightField");
    if (!description.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Physics::createHeightField: invalid height-field description");
        return nullptr;
    }
    HeightField* field = KitNew<HeightField>();
    if (field == nullptr)
        return nullptr;
    field->m_Rows = description.nbRows;
    field->m_Columns = description.nbColumns;
    field->m_Samples.resize(static_cast<size_t>(description.nbRows) * description.nbColumns);
    const auto* bytes = static_cast<const uint8_t*>(description.samples.data);
    // Packs the samples whatever the source stride, taking the first four bytes of each element
    // uninterpreted. With 10 columns, row 2, column 3 lands at 2 * 10 + 3 = 23.
    for (size_t i = 0; i < field->m_Samples.size(); ++i)
        std::memcpy(&field->m_Samples[i], bytes + i * description.samples.stride, sizeof(uint32_t));
    return field;
}

void ConvexMesh::release()
{
    // Recorded first, because releaseReference may delete this object; nothing may touch a member
    // after it.
    RecordCall("ConvexMesh::release");
    releaseReference();
}

void TriangleMesh::release()
{
    RecordCall("TriangleMesh::release");
    releaseReference();
}

void HeightField::release()
{
    RecordCall("HeightField::release");
    releaseReference();
}
}
