#pragma once

#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMath.h"

#include <cstdint>

// The kit's collision meshes and the byte streams they are cooked into and read back from. A cooked
// stream starts with a four-byte tag, a format version and the counts; the kit reads it back only
// when every length, index and coordinate is sound, so stored or damaged bytes never reach a mesh.
namespace kit3d
{
// Where cooking writes its bytes; answers the bytes taken.
class OutputStream
{
public:
    virtual ~OutputStream() = default;
    virtual uint32_t write(const void* source, uint32_t count) = 0;
};

// Where the kit reads cooked bytes from; answers the bytes read (fewer at the end).
class InputStream
{
public:
    virtual ~InputStream() = default;
    virtual uint32_t read(void* destination, uint32_t count) = 0;
};

// An array of count elements stride bytes apart.
struct BoundedData
{
    const void* data = nullptr;
    uint32_t stride = 0;
    uint32_t count = 0;
};

enum ConvexFlag : uint32_t
{
    // The hull is computed from the points (the only way this kit cooks a convex mesh).
    eCOMPUTE_CONVEX = 4,
};

enum MeshFlag : uint32_t
{
    // Every triangle's winding is reversed.
    eFLIPNORMALS = 1,
    // Triangle indices are 16-bit (else 32-bit).
    e16_BIT_INDICES = 2,
};

// The most hull vertices a convex mesh may have.
inline constexpr uint16_t kConvexVertexLimit = 256;
// The most vertices a mesh may have: indices are stored in 16 bits.
inline constexpr uint32_t kMaxMeshVertices = 65536;

struct ConvexMeshDesc
{
    BoundedData points;
    uint32_t flags = 0;
    uint16_t vertexLimit = kConvexVertexLimit;
};

struct TriangleMeshDesc
{
    BoundedData points;
    // Three indices per element.
    BoundedData triangles;
    uint32_t flags = 0;
    float convexEdgeThreshold = 0.001f;
};

// What the host may release without knowing the kind. A mesh is shared by the host and by every
// shape whose geometry names it: release gives back the host's reference, and the mesh goes once
// the last shape using it has gone too, so a host may release a mesh that shapes still collide with.
class Base
{
public:
    virtual ~Base() = default;
    virtual void release() = 0;

    uint32_t getReferenceCount() const { return m_ReferenceCount; }
    void acquireReference() { ++m_ReferenceCount; }
    void releaseReference()
    {
        if (--m_ReferenceCount == 0)
            KitDelete(this);
    }

private:
    uint32_t m_ReferenceCount = 1;
};

// A convex hull: its vertices and its outward-wound triangular faces.
class ConvexMesh : public Base
{
public:
    uint32_t getNbVertices() const { return static_cast<uint32_t>(m_Vertices.size()); }
    const Vec3* getVertices() const { return m_Vertices.data(); }
    uint32_t getNbPolygons() const { return static_cast<uint32_t>(m_Faces.size() / 3); }
    // Three vertex indices per face, counter-clockwise seen from outside.
    const uint16_t* getIndexBuffer() const { return m_Faces.data(); }
    void release() override;

    KitArray<Vec3> m_Vertices;
    KitArray<uint16_t> m_Faces;
};

// A triangle soup over shared vertices. The cook drops degenerate triangles, so the remap names
// the source triangle of each kept one.
class TriangleMesh : public Base
{
public:
    uint32_t getNbVertices() const { return static_cast<uint32_t>(m_Vertices.size()); }
    const Vec3* getVertices() const { return m_Vertices.data(); }
    uint32_t getNbTriangles() const { return static_cast<uint32_t>(m_Triangles.size() / 3); }
    const uint16_t* getTriangles() const { return m_Triangles.data(); }
    const uint32_t* getTrianglesRemap() const { return m_Remap.data(); }
    void release() override;

    KitArray<Vec3> m_Vertices;
    KitArray<uint16_t> m_Triangles;
    KitArray<uint32_t> m_Remap;
};

// A grid of heights; the kit only keeps it (no shape uses one here).
struct HeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    // One 32-bit sample per cell, rows first.
    BoundedData samples;
    bool isValid() const;
};

class HeightField : public Base
{
public:
    uint32_t getNbRows() const { return m_Rows; }
    uint32_t getNbColumns() const { return m_Columns; }
    void release() override;

    uint32_t m_Rows = 0;
    uint32_t m_Columns = 0;
    KitArray<uint32_t> m_Samples;
};

// Cooking (Cooking::cookConvexMesh, cookTriangleMesh) fails, with the reason reported, for points
// that are not finite, indices past the points, too many vertices, or points that span no volume
// (convex). Reading back (Physics::createConvexMesh, createTriangleMesh) answers null, with the
// defect reported, for anything but a sound stream.
}
