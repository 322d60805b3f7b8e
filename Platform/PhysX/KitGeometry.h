#pragma once

#include "Platform/PhysX/KitMath.h"

// The shapes the kit knows, as plain records in the shape's own frame.
namespace kit3d
{
enum class GeometryType : int32_t
{
    eSPHERE = 0,
    ePLANE = 1,
    eCAPSULE = 2,
    eBOX = 3,
    eCONVEXMESH = 4,
    eTRIANGLEMESH = 5,
    eHEIGHTFIELD = 6,
    eINVALID = -1,
};

struct Geometry
{
    GeometryType getType() const { return m_Type; }

protected:
    explicit constexpr Geometry(GeometryType type) : m_Type(type) {}
    GeometryType m_Type;
};

struct SphereGeometry : Geometry
{
    constexpr SphereGeometry() : Geometry(GeometryType::eSPHERE) {}
    constexpr explicit SphereGeometry(float r) : Geometry(GeometryType::eSPHERE), radius(r) {}
    bool isValid() const { return IsFinite(radius) && radius > 0.0f; }
    float radius = 0.0f;
};

// A capsule along its own X axis: a segment from -halfHeight to +halfHeight swept by the radius.
struct CapsuleGeometry : Geometry
{
    constexpr CapsuleGeometry() : Geometry(GeometryType::eCAPSULE) {}
    constexpr CapsuleGeometry(float r, float h) : Geometry(GeometryType::eCAPSULE), radius(r), halfHeight(h) {}
    bool isValid() const { return IsFinite(radius) && IsFinite(halfHeight) && radius > 0.0f && halfHeight > 0.0f; }
    float radius = 0.0f;
    float halfHeight = 0.0f;
};

struct BoxGeometry : Geometry
{
    constexpr BoxGeometry() : Geometry(GeometryType::eBOX) {}
    constexpr explicit BoxGeometry(const Vec3& h) : Geometry(GeometryType::eBOX), halfExtents(h) {}
    bool isValid() const
    {
        return halfExtents.isFinite() && halfExtents.x > 0.0f && halfExtents.y > 0.0f && halfExtents.z > 0.0f;
    }
    Vec3 halfExtents;
};

class ConvexMesh;
class TriangleMesh;

// A mesh's scale in the shape's frame: per-axis scale along the rotated axes.
struct MeshScale
{
    Vec3 scale = Vec3(1.0f, 1.0f, 1.0f);
    Quat rotation;
    bool isValid() const { return scale.isFinite() && scale.x != 0.0f && scale.y != 0.0f && scale.z != 0.0f; }
};

// Shapes of cooked meshes; the shape does not own the mesh, which its host keeps alive.
struct ConvexMeshGeometry : Geometry
{
    constexpr ConvexMeshGeometry() : Geometry(GeometryType::eCONVEXMESH) {}
    bool isValid() const { return convexMesh != nullptr && scale.isValid(); }
    MeshScale scale;
    ConvexMesh* convexMesh = nullptr;
};

struct TriangleMeshGeometry : Geometry
{
    constexpr TriangleMeshGeometry() : Geometry(GeometryType::eTRIANGLEMESH) {}
    bool isValid() const { return triangleMesh != nullptr && scale.isValid(); }
    MeshScale scale;
    uint8_t meshFlags = 0;
    TriangleMesh* triangleMesh = nullptr;
};

// Any one of the geometries a shape can hold.
class GeometryHolder
{
public:
    GeometryHolder() : m_Box() {}
    GeometryHolder(const Geometry& geometry) { storeAny(geometry); }

    GeometryType getType() const { return m_Any.getType(); }
    const Geometry& any() const { return m_Any; }
    const SphereGeometry& sphere() const { return m_Sphere; }
    const CapsuleGeometry& capsule() const { return m_Capsule; }
    const BoxGeometry& box() const { return m_Box; }
    const ConvexMeshGeometry& convexMesh() const { return m_ConvexMesh; }
    const TriangleMeshGeometry& triangleMesh() const { return m_TriangleMesh; }
    // False for a geometry kind the kit cannot hold or a record with bad values.
    bool storeAny(const Geometry& geometry);

private:
    union
    {
        Geometry m_Any;
        SphereGeometry m_Sphere;
        CapsuleGeometry m_Capsule;
        BoxGeometry m_Box;
        ConvexMeshGeometry m_ConvexMesh;
        TriangleMeshGeometry m_TriangleMesh;
    };
};

// True for a geometry the kit can hold with finite, positive dimensions.
bool IsGeometryValid(const Geometry& geometry);
}
