#pragma once

#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Mesh/Mesh.h"

// Names the mesh its game object's renderer draws. Serialized: the component part, then "m_Mesh".
class MeshFilter : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 33;
    static constexpr char kClassName[] = "MeshFilter";

    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override;

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()

    // The mesh by instance ID (0: none).
    void SetMesh(int32_t meshInstanceID) { m_Mesh.SetInstanceID(meshInstanceID); }
    int32_t GetMeshInstanceID() const { return m_Mesh.GetInstanceID(); }

private:
    PPtr<Mesh> m_Mesh;
};
