/*
 * Gives back what a frame's render nodes hold and hands out space in their shared byte buffer.
 * Nodes refer to that buffer by offset, so it can move as it grows.
 */
#include "Runtime/Rendering/RenderLoops/RenderNodeQueue.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <algorithm>

#include <cstring>

void RenderNodeQueue::Cleanup(RenderNodeQueue& queue)
{
    for (size_t i = 0; i < queue.nodes.size(); ++i)
    {
        // The callback gets the queue and an index, and the reference to the node is taken only
        // afterwards, so it stays valid if the callback moved the array.
        if (queue.nodes[i].cleanup != nullptr)
            queue.nodes[i].cleanup(queue, i);
        const RenderNode& node = queue.nodes[i];
        if (node.customProperties != nullptr)
            node.customProperties->Release(node.customPropertiesLabel);
        if (node.sharedProgram != nullptr)
            node.sharedProgram->Release(MemoryLabel::GfxDevice);
        for (uint32_t m = 0; m < node.sharedMaterialCount; ++m)
        {
            // Offset 32 and m = 2 give 32 + 2 * 16 = 64.
            const size_t at = node.sharedMaterialOffset + m * kSharedMaterialEntrySize;
            KS_ASSERT(at + sizeof(ThreadSharedObject*) <= queue.buffer.size());
            ThreadSharedObject* shared;
            std::memcpy(&shared, queue.buffer.data() + at, sizeof(shared));
            // Render faces are made with the Material label; they go back with it.
            if (shared != nullptr)
                shared->Release(MemoryLabel::Material);
        }
    }
    queue.nodes = dynamic_array<RenderNode>(MemoryLabel::Renderer);
    queue.buffer = dynamic_array<uint8_t>(MemoryLabel::Renderer);
}

uint32_t RenderNodeQueue::AllocateCustomData(uint32_t size)
{
    const size_t offset = buffer.size();
    const size_t length = offset + size;
    // With 60 of 64 bytes used, a request for 10 reserves 128, and one for 200 reserves 260.
    if (length > buffer.capacity())
        buffer.reserve(std::max(length, buffer.capacity() * 2));
    buffer.resize_uninitialized(length);
    return static_cast<uint32_t>(offset);
}
