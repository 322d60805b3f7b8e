#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"

#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"

#include <new>

BatchRenderer::BatchRenderer(void* userData)
    : ShaderPropertySheet(MemoryLabel::TempAlloc),
      m_Device(GetGfxDevice()),
      m_Pending(MemoryLabel::TempAlloc),
      m_UserData(userData)
{
    m_Pending.reserve(kReservedInstances);
}

BatchRenderer::~BatchRenderer() = default;

BatchRenderer* BatchRenderer::Create(void* storage, void* userData)
{
    return new (storage) BatchRenderer(userData);
}

void BatchRenderer::Add(BaseRenderer& renderer, const VisibleNode& node, int32_t subsetIndex,
                        const BatchPassState* passState)
{
    if (GetPropertyCount() != 0)
        ApplyProperties();
    const bool batchable = renderer.CanBatch() && passState != nullptr;
    if (passState != m_CurrentPassState || renderer.GetRendererType() != m_CurrentRendererType || !batchable)
    {
        Flush();
        m_CurrentPassState = passState;
        m_CurrentRendererType = renderer.GetRendererType();
    }
    const Instance instance{node.worldMatrix, &renderer, -1, subsetIndex, node.transformType};
    if (batchable)
        m_Pending.push_back(instance);
    else
        DrawInstance(instance);
}

void BatchRenderer::RenderNow(BaseRenderer& renderer, const VisibleNode& node, int32_t subsetIndex,
                              const BatchPassState*)
{
    if (GetPropertyCount() != 0)
        ApplyProperties();
    DrawInstance(Instance{node.worldMatrix, &renderer, -1, subsetIndex, node.transformType});
}

void BatchRenderer::Flush()
{
    if (m_Pending.empty())
        return;
    // No renderer kind draws several instances in one call yet, so a batch is submitted as
    // consecutive draws of the one pass state it was queued with.
    for (const Instance& instance : m_Pending)
        DrawInstance(instance);
    m_Pending.clear();
}

void BatchRenderer::ApplyProperties()
{
    if (m_Device != nullptr)
        m_Device->ApplyShaderParameters(*this);
    Clear(true);
}

void BatchRenderer::DrawInstance(const Instance& instance)
{
    ApplyObjectMatrix(instance.worldMatrix, static_cast<uint32_t>(instance.transformType));
    instance.renderer->Render(instance.subsetIndex);
}
