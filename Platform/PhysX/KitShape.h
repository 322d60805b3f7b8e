#pragma once

#include "Platform/PhysX/KitGeometry.h"
#include "Platform/PhysX/KitQuery.h"

#include <cstdint>

// A shape: one geometry at a local pose on one actor, with its flags, material and filter words.
namespace kit3d
{
class Material;
class RigidActor;

enum ShapeFlag : uint8_t
{
    eSIMULATION_SHAPE = 1,
    eSCENE_QUERY_SHAPE = 2,
    eTRIGGER_SHAPE = 4,
    eVISUALIZATION = 8,
};

class Shape
{
public:
    Shape(RigidActor& actor, const GeometryHolder& geometry, Material* material, uint8_t flags);
    ~Shape();
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;

    GeometryType getGeometryType() const { return m_Geometry.getType(); }
    const GeometryHolder& getGeometry() const { return m_Geometry; }
    // False (and the record untouched) when the shape holds another kind.
    bool getBoxGeometry(BoxGeometry& geometry) const;
    bool getSphereGeometry(SphereGeometry& geometry) const;
    bool getCapsuleGeometry(CapsuleGeometry& geometry) const;
    bool getConvexMeshGeometry(ConvexMeshGeometry& geometry) const;
    bool getTriangleMeshGeometry(TriangleMeshGeometry& geometry) const;
    // Only a valid geometry of the shape's own kind is taken.
    void setGeometry(const Geometry& geometry);

    const Transform& getLocalPose() const { return m_LocalPose; }
    void setLocalPose(const Transform& pose);
    // The actor's global pose times the local pose.
    Transform getWorldPose() const;

    uint8_t getFlags() const { return m_Flags; }
    // A shape cannot both simulate and be a trigger.
    void setFlags(uint8_t flags);
    void setFlag(ShapeFlag flag, bool value);

    const FilterData& getSimulationFilterData() const { return m_SimulationFilterData; }
    void setSimulationFilterData(const FilterData& data) { m_SimulationFilterData = data; }
    const FilterData& getQueryFilterData() const { return m_QueryFilterData; }
    void setQueryFilterData(const FilterData& data) { m_QueryFilterData = data; }

    void setMaterials(Material* const* materials, uint16_t count);
    Material* getMaterial() const { return m_Material; }

    // The distance at which contacts start to be generated; at least the rest offset.
    void setContactOffset(float offset);
    float getContactOffset() const { return m_ContactOffset; }
    void setRestOffset(float offset);
    float getRestOffset() const { return m_RestOffset; }

    RigidActor* getActor() const { return m_Actor; }
    // Unique over the kit's lifetime: pairs are remembered by it, never by address.
    uint32_t getId() const { return m_Id; }

    void* userData = nullptr;

private:
    RigidActor* m_Actor;
    GeometryHolder m_Geometry;
    Transform m_LocalPose;
    Material* m_Material;
    FilterData m_SimulationFilterData;
    FilterData m_QueryFilterData;
    float m_ContactOffset = 0.02f;
    float m_RestOffset = 0.0f;
    uint8_t m_Flags;
    uint32_t m_Id;
};
}
