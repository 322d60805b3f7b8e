#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstdint>

class BaseRenderer;
class GfxDevice;
class RenderNodeQueue;
struct ShaderChannelAssignments;
struct VisibleNode;

// The pass state a draw was queued with: what applying a material's pass gave back.
typedef ShaderChannelAssignments BatchPassState;

// One pending draw of a batch.
struct BatchRendererInstance
{
    Matrix4x4f worldMatrix;
    BaseRenderer* renderer;
    // -1 when the draw came with an explicit matrix.
    int32_t nodeIndex;
    int32_t subsetIndex;
    int32_t transformType;
};

// Collects the per-draw properties of the loops (a sheet applied before the next draw) and keeps
// consecutive batchable draws of one pass state and renderer kind pending, to submit them together.
class BatchRenderer : public ShaderPropertySheet
{
public:
    static constexpr size_t kReservedInstances = 128;

    typedef BatchRendererInstance Instance;

    explicit BatchRenderer(void* userData = nullptr);
    ~BatchRenderer() override;
    // Builds one in caller-provided storage.
    static BatchRenderer* Create(void* storage, void* userData);

    // Queues a batchable draw, or draws at once after flushing what another pass state, another
    // renderer kind or an unbatchable draw cannot join.
    void Add(BaseRenderer& renderer, const VisibleNode& node, int32_t subsetIndex, const BatchPassState* passState);
    // The same for a node of the node queue by index.
    void AddNode(int32_t nodeIndex, int32_t subsetIndex, const BatchPassState* passState);
    // Draws at once without touching the pending draws (callers flush first).
    void RenderNow(BaseRenderer& renderer, const VisibleNode& node, int32_t subsetIndex,
                   const BatchPassState* passState);
    void RenderNodeNow(int32_t nodeIndex, int32_t subsetIndex, const BatchPassState* passState);
    // Submits the pending draws and empties the list: a run of two or more goes to its renderer
    // kind's batch drawing (a node's batch callback, or the renderer's RenderMultiple), which may
    // merge it into fewer device draws; kinds without one draw it one by one.
    void Flush();
    // Hands the collected properties to the device and empties the sheet.
    void ApplyProperties();

    bool HasPendingInstances() const { return !m_Pending.empty(); }
    size_t GetPendingCount() const { return m_Pending.size(); }
    void* GetUserData() const { return m_UserData; }
    // The nodes AddNode and RenderNodeNow draw.
    void SetNodeQueue(RenderNodeQueue* queue) { m_NodeQueue = queue; }

private:
    void DrawInstance(const Instance& instance, const BatchPassState* passState);
    // Hands a pending run of two or more draws to its renderer kind's batch drawing; false when the
    // kind has none.
    bool DrawPendingAsBatch();
    void Queue(const Instance& instance, uint8_t rendererType, bool batchable, const BatchPassState* passState);
    Instance NodeInstance(int32_t nodeIndex, int32_t subsetIndex, uint32_t& flags, uint8_t& rendererType) const;

    GfxDevice* m_Device;
    dynamic_array<Instance> m_Pending;
    const BatchPassState* m_CurrentPassState = nullptr;
    int32_t m_CurrentRendererType = -1;
    void* m_UserData;
    RenderNodeQueue* m_NodeQueue = nullptr;
};
