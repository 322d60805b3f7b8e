#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstddef>
#include <cstdint>

class RenderNodeQueue;
class ThreadSharedObject;

typedef void (*RenderNodeCleanupFunction)(RenderNodeQueue& queue, size_t nodeIndex);

// What a render node holds that must be given back when the queue is done with it.
struct RenderNode
{
    RenderNodeCleanupFunction cleanup;
    // A shared GPU program reference (label GfxDevice), or null.
    ThreadSharedObject* sharedProgram;
    // Entries of the queue's buffer, kSharedMaterialEntrySize bytes each, whose first word is a
    // reference to a material's render face.
    uint32_t sharedMaterialCount;
    uint32_t sharedMaterialOffset;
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
