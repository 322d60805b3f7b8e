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
    // False for a geometry kind the kit cannot hold or a record with bad values.
    bool storeAny(const Geometry& geometry);

private:
    union
    {
        Geometry m_Any;
        SphereGeometry m_Sphere;
        CapsuleGeometry m_Capsule;
        BoxGeometry m_Box;
    };
};

// True for a geometry the kit can hold with finite, positive dimensions.
bool IsGeometryValid(const Geometry& geometry);
}
