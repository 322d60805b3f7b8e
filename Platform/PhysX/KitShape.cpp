/*
 * Keeps a shape's geometry, pose, flags, material and offsets consistent while they are changed.
 * Setters check their input first and, when they refuse it, report eINVALID_PARAMETER and leave
 * the old value in place. A shape holds one reference on the convex or triangle mesh its geometry
 * names, taken in the constructor, moved by setGeometry and given back in the destructor. The
 * actor and material are held as plain pointers without a reference, so they must stay alive as
 * long as the shape uses them.
 */
#include "Platform/PhysX/KitShape.h"

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMeshes.h"

#include <atomic>

namespace kit3d
{
namespace
{
// Relaxed order is enough: the atomic increment alone keeps ids distinct across threads, and no
// other data is published through it.
uint32_t NextShapeId()
{
    static std::atomic<uint32_t> s_NextId{1};
    return s_NextId.fetch_add(1, std::memory_order_relaxed);
}

// The mesh a geometry collides with, if it names one.
Base* MeshOf(const GeometryHolder& geometry)
{
    switch (geometry.getType())
    {
    case GeometryType::eCONVEXMESH: return geometry.convexMesh().convexMesh;
    case GeometryType::eTRIANGLEMESH: return geometry.triangleMesh().triangleMesh;
    default: return nullptr;
    }
}

// Does nothing for kinds without a mesh or for a null mesh pointer. Each call must be paired with
// one ReleaseMeshOf for the same geometry.
void AcquireMeshOf(const GeometryHolder& geometry)
{
    if (Base* mesh = MeshOf(geometry))
        mesh->acquireReference();
}

void ReleaseMeshOf(const GeometryHolder& geometry)
{
    if (Base* mesh = MeshOf(geometry))
        mesh->releaseReference();
}

// The kind is read from a default-made Kind, so the typed getters share this one check.
template<class Kind>
bool CopyIfOfKind(GeometryType held, const Kind& stored, Kind& geometry)
{
    if (held != Kind().getType())
        return false;
    geometry = stored;
    return true;
}
}

Shape::Shape(RigidActor& actor, const GeometryHolder& geometry, Material* material, uint8_t flags)
    : m_Actor(&actor),
      m_Geometry(geometry),
      m_Material(material),
      m_Flags(flags),
      m_Id(NextShapeId())
{
    AcquireMeshOf(m_Geometry);
}

Shape::~Shape()
{
    ReleaseMeshOf(m_Geometry);
}

bool Shape::getBoxGeometry(BoxGeometry& geometry) const
{
    return CopyIfOfKind(getGeometryType(), m_Geometry.box(), geometry);
}

bool Shape::getSphereGeometry(SphereGeometry& geometry) const
{
    return CopyIfOfKind(getGeometryType(), m_Geometry.sphere(), geometry);
}

bool Shape::getCapsuleGeometry(CapsuleGeometry& geometry) const
{
    return CopyIfOfKind(getGeometryType(), m_Geometry.capsule(), geometry);
}

bool Shape::getConvexMeshGeometry(ConvexMeshGeometry& geometry) const
{
    return CopyIfOfKind(getGeometryType(), m_Geometry.convexMesh(), geometry);
}

bool Shape::getTriangleMeshGeometry(TriangleMeshGeometry& geometry) const
{
    return CopyIfOfKind(getGeometryType(), m_Geometry.triangleMesh(), geometry);
}

void Shape::setGeometry(const Geometry& geometry)
{
    if (geometry.getType() != getGeometryType())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Shape::setGeometry: the geometry kind of a shape cannot change");
        return;
    }
    GeometryHolder holder;
    // Storing into a temporary holder first keeps m_Geometry whole if the new geometry is refused.
    if (!holder.storeAny(geometry))
    {
        KIT_REPORT(eINVALID_PARAMETER, "Shape::setGeometry: invalid geometry");
        return;
    }
    // The new mesh is acquired before the old one is released. If both are the same mesh and this
    // shape holds its last reference, the other order would let the count reach zero in between.
    AcquireMeshOf(holder);
    ReleaseMeshOf(m_Geometry);
    m_Geometry = holder;
}

void Shape::setLocalPose(const Transform& pose)
{
    if (!pose.isValid())
    {
        KIT_REPORT(eINVALID_PARAMETER, "Shape::setLocalPose: pose is not valid");
        return;
    }
    // Normalising the rotation keeps small length errors out of the products getWorldPose makes.
    m_LocalPose = pose.getNormalized();
}

Transform Shape::getWorldPose() const
{
    return m_Actor->getGlobalPose() * m_LocalPose;
}

void Shape::setFlags(uint8_t flags)
{
    if ((flags & eSIMULATION_SHAPE) != 0 && (flags & eTRIGGER_SHAPE) != 0)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Shape::setFlags: a trigger shape cannot also be a simulation shape");
        return;
    }
    m_Flags = flags;
}

// Goes through setFlags, so the order of calls matters. From flags 3 (simulation and query),
// adding eTRIGGER_SHAPE gives 7 and is refused; clearing eSIMULATION_SHAPE first gives 2, and then
// 6 is accepted.
void Shape::setFlag(ShapeFlag flag, bool value)
{
    setFlags(value ? static_cast<uint8_t>(m_Flags | flag) : static_cast<uint8_t>(m_Flags & ~flag));
}

void Shape::setMaterials(Material* const* materials, uint16_t count)
{
    if (materials == nullptr || count != 1 || materials[0] == nullptr)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Shape::setMaterials: one material is needed");
        return;
    }
    m_Material = materials[0];
}

// Together with setRestOffset this keeps rest offset <= contact offset. To move both up, raise the
// contact offset first; to move both down, lower the rest offset first. From the defaults 0.02 and
// 0, a rest offset of 0.05 is refused until the contact offset is at least 0.05.
void Shape::setContactOffset(float offset)
{
    if (!IsFinite(offset) || offset < 0.0f || offset < m_RestOffset)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Shape::setContactOffset: must be finite and not below the rest offset");
        return;
    }
    m_ContactOffset = offset;
}

// Unlike the contact offset, the rest offset may be negative.
void Shape::setRestOffset(float offset)
{
    if (!IsFinite(offset) || offset > m_ContactOffset)
    {
        KIT_REPORT(eINVALID_PARAMETER, "Shape::setRestOffset: must be finite and not above the contact offset");
        return;
    }
    m_RestOffset = offset;
}
}
