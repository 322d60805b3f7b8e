/*
 * Draws a canvas batch's pre-built geometry as a one-frame renderer allocated from its own block
 * pool. Create links the renderer into the canvas's list and into a camera's or the scene's
 * one-frame list, still without sub-batches. AddSubBatch then appends ranges of the shared
 * buffers, each with an owned copy of its property values, and rendering walks them in that order.
 * Destruction releases the copies and leaves the canvas's list. The buffers are only pointed to,
 * so they must outlive the draws.
 */
#include "Runtime/Rendering/CanvasBatchIntermediateRenderer.h"

#include "Runtime/CoreServices/Containers/MemoryPool.h"
#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/IntermediateRendererList.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace
{
constexpr int kCanvasRendererChunkSize = 65536;

MemoryPool* s_CanvasRendererPool = nullptr;

// The variable exists for its initialiser, which registers the pool's start-up and clean-up
// functions during static initialisation.
const bool s_CanvasPoolRegistered = [] {
    RegisterRuntimeInitializeAndCleanup([](void*) { CanvasBatchIntermediateRenderer::CreatePool(); },
                                        [](void*) { CanvasBatchIntermediateRenderer::DestroyPool(); });
    return true;
}();
}

void CanvasBatchIntermediateRenderer::CreatePool()
{
    // The check makes repeated calls harmless; operator new relies on that.
    if (s_CanvasRendererPool == nullptr)
        s_CanvasRendererPool = KS_NEW(MemoryPool, MemoryLabel::PoolAlloc)(
            false, "CanvasBatchIntermediateRenderer", static_cast<int>(sizeof(CanvasBatchIntermediateRenderer)),
            kCanvasRendererChunkSize, MemoryLabel::PoolAlloc, 16);
}

void CanvasBatchIntermediateRenderer::DestroyPool()
{
    KS_DELETE(s_CanvasRendererPool, MemoryLabel::PoolAlloc);
    // Cleared so that a later CreatePool builds a new pool.
    s_CanvasRendererPool = nullptr;
}

void* CanvasBatchIntermediateRenderer::operator new(size_t size)
{
    CreatePool();
    void* block = s_CanvasRendererPool->Allocate(size);
    // This operator must not return null, because the constructor would then run on a null block.
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void CanvasBatchIntermediateRenderer::operator delete(void* block)
{
    // Blocks go back to the pool they came from, so renderers must be deleted before DestroyPool
    // runs.
    s_CanvasRendererPool->Deallocate(block);
}

CanvasBatchIntermediateRenderer::CanvasBatchIntermediateRenderer()
    : m_CanvasNode(this),
      m_SortingValue(0),
      m_RunningNumber(0),
      m_Buffers{nullptr, nullptr, 0, nullptr},
      m_SubBatches(MemoryLabel::Renderer)
{
}

CanvasBatchIntermediateRenderer::~CanvasBatchIntermediateRenderer()
{
    ReleaseSubBatches();
    m_CanvasNode.RemoveFromList();
}

CanvasBatchIntermediateRenderer* CanvasBatchIntermediateRenderer::Create(
    CanvasBatchRendererList& canvasList, const Buffers& buffers, const Matrix4x4f& matrix, int32_t sortingValue,
    uint16_t runningNumber, const AABB& localBounds, int32_t materialInstanceID, int32_t layer, uint8_t castShadows,
    uint8_t receiveShadows, Camera* camera, IntermediateRendererList& sceneList)
{
    CanvasBatchIntermediateRenderer* renderer = new CanvasBatchIntermediateRenderer();
    renderer->m_CanvasNode.RemoveFromList();
    canvasList.push_back(renderer->m_CanvasNode);
    renderer->m_Buffers = buffers;
    renderer->m_SortingValue = sortingValue;
    renderer->m_RunningNumber = runningNumber;
    // The value packs the canvas's sorting layer and order as a renderer's key does, so cameras
    // sort the batch among sprites and meshes by the canvas's own layer and order.
    renderer->m_SortingKey = static_cast<uint32_t>(sortingValue);
    renderer->Initialize(matrix, localBounds, materialInstanceID, layer, castShadows, receiveShadows);
    IntermediateRendererList& list = camera != nullptr ? camera->GetIntermediateRenderers() : sceneList;
    // Added last, so the list receives a renderer whose matrix, bounds and sorting key are already
    // set.
    list.Add(renderer);
    return renderer;
}

void CanvasBatchIntermediateRenderer::AddSubBatch(const DrawBuffersRange& range, const ShaderPropertySheet* properties)
{
    // The copy lets the caller change or release its sheet straight after the call.
    ShaderPropertySheet* copy =
        properties != nullptr ? KS_NEW(ShaderPropertySheet, MemoryLabel::Renderer)(*properties, MemoryLabel::Renderer)
                              : nullptr;
    m_SubBatches.push_back(CanvasBatchDraw{range, copy});
}

void CanvasBatchIntermediateRenderer::ReleaseSubBatches()
{
    for (CanvasBatchDraw& subBatch : m_SubBatches)
    {
        if (subBatch.properties != nullptr)
            subBatch.properties->Release(MemoryLabel::Renderer);
        subBatch.properties = nullptr;
    }
    m_SubBatches.clear();
}

// The subset index is ignored: one call draws all sub-batches.
void CanvasBatchIntermediateRenderer::RenderWithChannels(int, const ShaderChannelAssignments& channels)
{
    if (!IsGfxDeviceCreated())
        return;
    GfxDevice& device = *GetGfxDevice();
    const VertexStreamSource stream{m_Buffers.vertexBuffer, m_Buffers.vertexStride};
    for (const CanvasBatchDraw& subBatch : m_SubBatches)
    {
        // Nothing resets the values between draws, so a sub-batch that depends on particular
        // values must carry them itself.
        if (subBatch.properties != nullptr)
            device.ApplyShaderParameters(*subBatch.properties);
        device.DrawBuffers(m_Buffers.indexBuffer, &stream, 1, &subBatch.range, 1, m_Buffers.declaration, channels);
    }
}

void CanvasBatchIntermediateRenderer::Render(int subsetIndex)
{
    // Passes empty channel assignments, as this entry point receives none from its caller.
    RenderWithChannels(subsetIndex, ShaderChannelAssignments{});
}
