/*
 * Gathers consecutive draws that share a pass state and renderer type into a run and issues it as
 * a batch when it can. Renderers and render nodes enter by separate calls but become the same kind
 * of Instance, where node index -1 marks a direct renderer. Queue ends the run when the state or
 * type changes or a draw cannot be batched; the caller has to call Flush after the last draw, as
 * destruction draws nothing. The object is itself a property sheet, whose values go to the device
 * when the next draw comes in and are then cleared.
 */
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderNodeQueue.h"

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
    // Constructs in the caller's memory, which must be large and aligned enough. The caller also
    // has to run the destructor, since delete does not apply to such an object.
    return new (storage) BatchRenderer(userData);
}

void BatchRenderer::Add(BaseRenderer& renderer, const VisibleNode& node, int32_t subsetIndex,
                        const BatchPassState* passState)
{
    Queue(Instance{node.worldMatrix, &renderer, -1, subsetIndex, node.transformType}, renderer.GetRendererType(),
          renderer.CanBatch(), passState);
}

void BatchRenderer::AddNode(int32_t nodeIndex, int32_t subsetIndex, const BatchPassState* passState)
{
    uint32_t flags = 0;
    uint8_t rendererType = 0;
    const Instance instance = NodeInstance(nodeIndex, subsetIndex, flags, rendererType);
    Queue(instance, rendererType, (flags & RenderNode::kFlagBatchable) != 0, passState);
}

void BatchRenderer::RenderNodeNow(int32_t nodeIndex, int32_t subsetIndex, const BatchPassState* passState)
{
    if (GetPropertyCount() != 0)
        ApplyProperties();
    // Both values are filled in by NodeInstance but play no part here: the draw is immediate and
    // leaves the pending run queued.
    uint32_t flags = 0;
    uint8_t rendererType = 0;
    DrawInstance(NodeInstance(nodeIndex, subsetIndex, flags, rendererType), passState);
}

void BatchRenderer::Queue(const Instance& instance, uint8_t rendererType, bool batchable,
                          const BatchPassState* passState)
{
    if (GetPropertyCount() != 0)
        ApplyProperties();
    // A batch needs a pass state because DrawPendingAsBatch dereferences it; without one the draw
    // is issued singly.
    batchable = batchable && passState != nullptr;
    if (passState != m_CurrentPassState || rendererType != m_CurrentRendererType || !batchable)
    {
        // Must come before the new state is stored, since the pending draws use
        // m_CurrentPassState. With batchable draws of states P, P, Q, the arrival of Q draws the
        // two P instances and then starts a new run. An unbatchable draw flushes too, which keeps
        // the order of drawing.
        Flush();
        m_CurrentPassState = passState;
        m_CurrentRendererType = rendererType;
    }
    if (batchable)
        m_Pending.push_back(instance);
    else
        DrawInstance(instance, passState);
}

BatchRenderer::Instance BatchRenderer::NodeInstance(int32_t nodeIndex, int32_t subsetIndex, uint32_t& flags,
                                                    uint8_t& rendererType) const
{
    KS_ASSERT(m_NodeQueue != nullptr && nodeIndex >= 0 && static_cast<size_t>(nodeIndex) < m_NodeQueue->nodes.size());
    const RenderNode& node = m_NodeQueue->nodes[static_cast<size_t>(nodeIndex)];
    flags = node.flags;
    rendererType = node.rendererType;
    return Instance{node.worldMatrix, node.renderer, nodeIndex, subsetIndex, node.transformType};
}

void BatchRenderer::RenderNow(BaseRenderer& renderer, const VisibleNode& node, int32_t subsetIndex,
                              const BatchPassState* passState)
{
    if (GetPropertyCount() != 0)
        ApplyProperties();
    DrawInstance(Instance{node.worldMatrix, &renderer, -1, subsetIndex, node.transformType}, passState);
}

void BatchRenderer::Flush()
{
    if (m_Pending.empty())
        return;
    // A lone instance skips the batch path. A false result has to mean that nothing was drawn,
    // because every instance is then drawn singly.
    if (m_Pending.size() < 2 || !DrawPendingAsBatch())
    {
        for (const Instance& instance : m_Pending)
            DrawInstance(instance, m_CurrentPassState);
    }
    m_Pending.clear();
}

bool BatchRenderer::DrawPendingAsBatch()
{
    // Draws queue only with a pass state, and a run holds one renderer kind.
    const ShaderChannelAssignments& channels = *m_CurrentPassState;
    const Instance& first = m_Pending[0];
    if (first.nodeIndex >= 0)
    {
        // The first node's function draws the whole run, so nodes of one renderer type must agree
        // on it.
        RenderNodeBatchDrawFunction drawBatch = m_NodeQueue->nodes[static_cast<size_t>(first.nodeIndex)].drawBatch;
        if (drawBatch == nullptr)
            return false;
        dynamic_array<RenderNodeSubset> subsets(MemoryLabel::TempAlloc);
        subsets.reserve(m_Pending.size());
        for (const Instance& instance : m_Pending)
            subsets.push_back(RenderNodeSubset{instance.nodeIndex, instance.subsetIndex});
        drawBatch(*m_NodeQueue, subsets.data(), subsets.size(), channels);
        return true;
    }
    return first.renderer->RenderMultiple(m_Pending.data(), m_Pending.size(), channels);
}

void BatchRenderer::ApplyProperties()
{
    if (m_Device != nullptr)
        m_Device->ApplyShaderParameters(*this);
    // Brings the property count back to zero, so the same values are not sent again with each
    // later draw.
    Clear(true);
}

void BatchRenderer::DrawInstance(const Instance& instance, const BatchPassState* passState)
{
    // A node that draws by itself needs neither the renderer nor the matrix set here.
    if (instance.nodeIndex >= 0 && passState != nullptr)
    {
        const size_t nodeIndex = static_cast<size_t>(instance.nodeIndex);
        if (RenderNodeDrawFunction draw = m_NodeQueue->nodes[nodeIndex].drawSingle)
        {
            draw(*m_NodeQueue, nodeIndex, *passState, instance.subsetIndex);
            return;
        }
    }
    // Reached by direct renderers, by nodes without a single-draw function and by draws without a
    // pass state; these all need the renderer to be alive still.
    ApplyObjectMatrix(instance.worldMatrix, static_cast<uint32_t>(instance.transformType));
    if (passState != nullptr)
        instance.renderer->RenderWithChannels(instance.subsetIndex, *passState);
    else
        instance.renderer->Render(instance.subsetIndex);
}
