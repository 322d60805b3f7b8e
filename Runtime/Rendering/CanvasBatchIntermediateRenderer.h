#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Rendering/IntermediateRenderer.h"

class Camera;
class GfxBuffer;
class IntermediateRendererList;
class ShaderPropertySheet;
class VertexDeclaration;

// One draw of a canvas batch: the range of the shared buffers and its own property values.
struct CanvasBatchDraw
{
    DrawBuffersRange range;
    // Owned; null when the draw has no values of its own.
    ShaderPropertySheet* properties;
};

class CanvasBatchIntermediateRenderer;
// The one-frame renderers a canvas made this frame, so the canvas can reach them.
typedef List<CanvasBatchIntermediateRenderer> CanvasBatchRendererList;

// A one-frame renderer that draws the pre-built geometry of one canvas batch, sub-batch by sub-batch.
class CanvasBatchIntermediateRenderer : public IntermediateRenderer
{
public:
    struct Buffers
    {
        GfxBuffer* vertexBuffer;
        VertexDeclaration* declaration;
        uint32_t vertexStride;
        GfxBuffer* indexBuffer;
    };

    // A renderer from the block pool, linked into the canvas's list (leaving any other first) and
    // added to the camera's one-frame list, or to the scene's (given as the fallback list) when
    // the camera is null. The running number counts the batches of one pass from 1: it orders
    // batches of equal sorting keys, so a canvas's batches draw in their own order and not by
    // material.
    static CanvasBatchIntermediateRenderer* Create(CanvasBatchRendererList& canvasList, const Buffers& buffers,
                                                   const Matrix4x4f& matrix, int32_t sortingValue,
                                                   uint16_t runningNumber, const AABB& localBounds,
                                                   int32_t materialInstanceID, int32_t layer, uint8_t castShadows,
                                                   uint8_t receiveShadows, Camera* camera,
                                                   IntermediateRendererList& sceneList);
    ~CanvasBatchIntermediateRenderer() override;

    static void* operator new(size_t size);
    static void operator delete(void* block);
    // The block pool's life: runtime start-up and clean-up.
    static void CreatePool();
    static void DestroyPool();

    // Appends a draw; the given values (may be null) are copied.
    void AddSubBatch(const DrawBuffersRange& range, const ShaderPropertySheet* properties);
    size_t GetSubBatchCount() const { return m_SubBatches.size(); }
    int32_t GetSortingValue() const { return m_SortingValue; }
    uint16_t GetSecondarySortOrder() const override { return m_RunningNumber; }
    // Each sub-batch: its values, then one draw of the index buffer over the vertex stream, its
    // channels bound as the pass's program reads them.
    void RenderWithChannels(int subsetIndex, const ShaderChannelAssignments& channels) override;
    void Render(int subsetIndex) override;

private:
    CanvasBatchIntermediateRenderer();
    void ReleaseSubBatches();

    ListNode<CanvasBatchIntermediateRenderer> m_CanvasNode;
    int32_t m_SortingValue;
    uint16_t m_RunningNumber;
    Buffers m_Buffers;
    dynamic_array<CanvasBatchDraw> m_SubBatches;
};
