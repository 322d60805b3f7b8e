#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <cstddef>
#include <cstdint>

class BaseRenderer;
class RenderNodeQueue;
class ShaderPropertySheet;
class ThreadSharedObject;
struct ShaderChannelAssignments;

// One subset of one node, as a batch of node draws lists them.
struct RenderNodeSubset
{
    int32_t nodeIndex;
    int32_t subsetIndex;
};

typedef void (*RenderNodeCleanupFunction)(RenderNodeQueue& queue, size_t nodeIndex);
// Draws one subset of the node for a pass reading the channels, from what the node holds.
typedef void (*RenderNodeDrawFunction)(RenderNodeQueue& queue, size_t nodeIndex,
                                       const ShaderChannelAssignments& channels, int32_t subsetIndex);
// Draws several node subsets that share material and pass.
typedef void (*RenderNodeBatchDrawFunction)(RenderNodeQueue& queue, const RenderNodeSubset* subsets, size_t count,
                                            const ShaderChannelAssignments& channels);

// One renderer as a pass draws it: what it holds that must be given back when the queue is done
// with it, and the transform and renderer data its draws read.
struct RenderNode
{
    // Bit 0: the renderer can be batched; bit 1: it casts two-sided shadows; bit 2: it receives
    // shadows.
    static constexpr uint32_t kFlagBatchable = 1;
    static constexpr uint32_t kFlagTwoSidedShadows = 2;
    static constexpr uint32_t kFlagReceiveShadows = 4;

    RenderNodeCleanupFunction cleanup;
    // A shared GPU program reference (label GfxDevice), or null.
    ThreadSharedObject* sharedProgram;
    // Entries of the queue's buffer, kSharedMaterialEntrySize bytes each, whose first word is a
    // reference to a material's render face.
    uint32_t sharedMaterialCount;
    uint32_t sharedMaterialOffset;
    Matrix4x4f worldMatrix{};
    AABB worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    int32_t transformType = 0;
    BaseRenderer* renderer = nullptr;
    uint8_t rendererType = 0;
    uint32_t flags = 0;
    // The renderer's property overrides, counted while the node holds them (given back with the
    // label the renderer made them with); null when none.
    ShaderPropertySheet* customProperties = nullptr;
    MemoryLabel customPropertiesLabel = MemoryLabel::Renderer;
    // Group nodes of one mesh and of one static batch without touching the renderer (0: none).
    uint32_t meshKey = 0;
    int32_t staticBatchKey = 0;
    // Where the node's own draw data starts in the queue's buffer.
    uint32_t customDataOffset = 0;
    // Set by renderers that draw from the node alone; null draws through the renderer.
    RenderNodeDrawFunction drawSingle = nullptr;
    RenderNodeBatchDrawFunction drawBatch = nullptr;
};

// The render nodes of a frame and their per-node data.
class RenderNodeQueue
{
public:
    static constexpr size_t kSharedMaterialEntrySize = 16;

    // For each node in order: its clean-up function, then the release of its program and of its
    // materials' render faces; then both arrays are freed and emptied.
    static void Cleanup(RenderNodeQueue& queue);

    // Reserves size bytes at the end of the buffer (its capacity at least doubles when it grows)
    // and returns their offset. The buffer may move: keep offsets, not addresses.
    uint32_t AllocateCustomData(uint32_t size);

    dynamic_array<RenderNode> nodes{MemoryLabel::Renderer};
    dynamic_array<uint8_t> buffer{MemoryLabel::Renderer};
};
