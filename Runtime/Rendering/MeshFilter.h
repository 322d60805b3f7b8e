#pragma once

#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/Rendering/Mesh/Mesh.h"

// Names the mesh its game object's MeshRenderer draws, and pushes it to that renderer.
// Serialized: the component part, then "m_Mesh" (stored as "m_LodMesh" by older files).
class MeshFilter : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 33;
    static constexpr char kClassName[] = "MeshFilter";

    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override;

    // The field rename and the "OnDidAddComponent" handler.
    static void InitializeClass();

    int32_t GetDynamicClassID() const override;
    DECLARE_OBJECT_TRANSFER()
    void AwakeFromLoad(int32_t mode) override;

    // The mesh by instance ID (0: none), handed on to a MeshRenderer of the game object.
    void SetSharedMesh(int32_t meshInstanceID);
    int32_t GetSharedMeshInstanceID() const { return m_Mesh.GetInstanceID(); }
    // The filter's own mesh: a copy of the shared mesh made on the first request, which then
    // becomes the shared mesh.
    Mesh* GetInstantiatedMesh();
    void SetInstantiatedMesh(Mesh* mesh);
    // Gives the game object's MeshRenderer the mesh when it has another one.
    void AssignMeshToRenderer();

private:
    PPtr<Mesh> m_Mesh;
};
