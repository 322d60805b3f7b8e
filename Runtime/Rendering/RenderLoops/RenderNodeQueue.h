#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"

#include <cstddef>
#include <cstdint>

class BaseRenderer;
class RenderNodeQueue;
class ThreadSharedObject;

typedef void (*RenderNodeCleanupFunction)(RenderNodeQueue& queue, size_t nodeIndex);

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
};

// The render nodes of a frame and their per-node data.
class RenderNodeQueue
{
public:
    static constexpr size_t kSharedMaterialEntrySize = 16;

    // For each node in order: its clean-up function, then the release of its program and of its
    // materials' render faces; then both arrays are freed and emptied.
    static void Cleanup(RenderNodeQueue& queue);

    dynamic_array<RenderNode> nodes{MemoryLabel::Renderer};
    dynamic_array<uint8_t> buffer{MemoryLabel::Renderer};
};
