/*
 * Holds the mesh reference of a game object and keeps the MeshRenderer beside it in step. The
 * reference is what gets serialized; the renderer receives it as an instance ID after loading,
 * when a component is added, and on SetSharedMesh. Without a MeshRenderer the pushes do nothing,
 * and the mesh waits here until one is added.
 */
#include "Runtime/Rendering/MeshFilter.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"

namespace
{
// Exactly a MeshRenderer: renderers of other kinds take their mesh elsewhere.
MeshRenderer* FindMeshRenderer(const MeshFilter& filter)
{
    const Kestrum::GameObject* gameObject = filter.GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    return static_cast<MeshRenderer*>(gameObject->QueryComponentExactClass(MeshRenderer::kClassID));
}

void HandleComponentAdded(Object* receiver, int32_t, MessageData*)
{
    // Covers a renderer added after the filter: its mesh ID starts at 0, so it has no mesh until
    // the filter pushes one.
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}
}

void MeshFilter::InitializeClass()
{
    RegisterRenamedField(kClassName, "m_LodMesh", "m_Mesh");
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleComponentAdded, kOnDidAddComponent.parameterType);
}

MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

MeshFilter::~MeshFilter() = default;

int32_t MeshFilter::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Component::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh");
}

IMPLEMENT_OBJECT_TRANSFER(MeshFilter)

void MeshFilter::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    AssignMeshToRenderer();
}

void MeshFilter::SetSharedMesh(int32_t meshInstanceID)
{
    m_Mesh.SetInstanceID(meshInstanceID);
    if (MeshRenderer* renderer = FindMeshRenderer(*this))
        renderer->SetMeshInstanceID(meshInstanceID);
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* shared = m_Mesh.Deref();
    Mesh* own = InstantiateMeshForFilter(shared, *this);
    // A copy has its own instance ID, which must replace the shared one here and in the renderer,
    // or the renderer would go on drawing the shared mesh. When the same mesh comes back, nothing
    // is pushed.
    if (own != shared)
        SetSharedMesh(own != nullptr ? own->GetInstanceID() : 0);
    return own;
}

void MeshFilter::SetInstantiatedMesh(Mesh* mesh)
{
    SetSharedMesh(mesh != nullptr ? mesh->GetInstanceID() : 0);
}

void MeshFilter::AssignMeshToRenderer()
{
    MeshRenderer* renderer = FindMeshRenderer(*this);
    if (renderer != nullptr && renderer->GetMeshInstanceID() != m_Mesh.GetInstanceID())
        renderer->SetMeshInstanceID(m_Mesh.GetInstanceID());
}
