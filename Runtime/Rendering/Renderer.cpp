#include "Runtime/Rendering/Renderer.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

Renderer::Renderer(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode), m_Materials(label) {}

Renderer::~Renderer() = default;

void Renderer::SetMaterial(int32_t materialInstanceID, int32_t index)
{
    KS_ASSERT(index >= 0);
    while (m_Materials.size() <= static_cast<size_t>(index))
        m_Materials.push_back(PPtr<Material>());
    m_Materials[static_cast<size_t>(index)].SetInstanceID(materialInstanceID);
}

int32_t Renderer::GetMaterialInstanceID(int32_t index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return 0;
    return m_Materials[static_cast<size_t>(index)].GetInstanceID();
}

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Component::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_Materials, "m_Materials");
}

IMPLEMENT_OBJECT_TRANSFER(Renderer)

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode) {}

MeshRenderer::~MeshRenderer() = default;

int32_t MeshRenderer::GetDynamicClassID() const
{
    return kClassID;
}
