/*
 * Checks geometry records and copies them into a holder, choosing the concrete type by the stored
 * type tag because Geometry has no virtual methods. The tag must match the real object, or the
 * casts read the wrong record.
 */
#include "Platform/PhysX/KitGeometry.h"

namespace kit3d
{
bool IsGeometryValid(const Geometry& geometry)
{
    switch (geometry.getType())
    {
    case GeometryType::eSPHERE: return static_cast<const SphereGeometry&>(geometry).isValid();
    case GeometryType::eCAPSULE: return static_cast<const CapsuleGeometry&>(geometry).isValid();
    case GeometryType::eBOX: return static_cast<const BoxGeometry&>(geometry).isValid();
    case GeometryType::eCONVEXMESH: return static_cast<const ConvexMeshGeometry&>(geometry).isValid();
    case GeometryType::eTRIANGLEMESH: return static_cast<const TriangleMeshGeometry&>(geometry).isValid();
    default: return false;
    }
}

bool GeometryHolder::storeAny(const Geometry& geometry)
{
    // Checking before any write means a refused geometry leaves the holder's contents unchanged.
    if (!IsGeometryValid(geometry))
        return false;
    switch (geometry.getType())
    {
    // The assignment copies the base's type tag along with the dimensions, which is how getType()
    // later knows which record is held.
    case GeometryType::eSPHERE: m_Sphere = static_cast<const SphereGeometry&>(geometry); return true;
    case GeometryType::eCAPSULE: m_Capsule = static_cast<const CapsuleGeometry&>(geometry); return true;
    case GeometryType::eBOX: m_Box = static_cast<const BoxGeometry&>(geometry); return true;
    case GeometryType::eCONVEXMESH: m_ConvexMesh = static_cast<const ConvexMeshGeometry&>(geometry); return true;
    case GeometryType::eTRIANGLEMESH: m_TriangleMesh = static_cast<const TriangleMeshGeometry&>(geometry); return true;
    default: return false;
    }
}
}
