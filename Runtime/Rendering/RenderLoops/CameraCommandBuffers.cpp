/*
 * Holds one array of buffer pointers per event in a single raw allocation, and runs, copies or
 * releases the buffers by event number. Add takes a reference that Clear gives back, while the
 * destructor destroys just the arrays, so ClearAll has to run first or those references stay
 * taken. CopyFrom replaces everything in a fixed order: release the buffers, free the arrays,
 * allocate anew, then fill with copies.
 */
#include "Runtime/Rendering/RenderLoops/CameraCommandBuffers.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/RenderLoops/RenderingCommandBuffer.h"

#include <new>

CameraCommandBuffers::CameraCommandBuffers(int32_t eventCount) : m_Lists(nullptr), m_EventCount(0)
{
    AllocateLists(eventCount);
}

CameraCommandBuffers::~CameraCommandBuffers()
{
    FreeLists();
}

void CameraCommandBuffers::AllocateLists(int32_t eventCount)
{
    m_EventCount = eventCount;
    // The memory comes back unconstructed, so each array is built in place below, and FreeLists
    // has to run each destructor by hand before freeing the block.
    m_Lists = static_cast<dynamic_array<RenderingCommandBuffer*>*>(KS_MALLOC(
        sizeof(dynamic_array<RenderingCommandBuffer*>) * static_cast<size_t>(eventCount), MemoryLabel::DynamicArray));
    for (int32_t i = 0; i < eventCount; ++i)
        new (&m_Lists[i]) dynamic_array<RenderingCommandBuffer*>(MemoryLabel::DynamicArray);
}

void CameraCommandBuffers::FreeLists()
{
    for (int32_t i = 0; i < m_EventCount; ++i)
        m_Lists[i].~dynamic_array<RenderingCommandBuffer*>();
    KS_FREE(m_Lists, MemoryLabel::DynamicArray);
    m_Lists = nullptr;
    // A count of zero turns the loops over events into no-ops until AllocateLists runs again.
    m_EventCount = 0;
}

void CameraCommandBuffers::Add(int32_t event, RenderingCommandBuffer& buffer)
{
    KS_ASSERT(event >= 0 && event < m_EventCount);
    buffer.AddRef();
    m_Lists[event].push_back(&buffer);
}

void CameraCommandBuffers::Execute(int32_t event, GlobalShaderState& passContext) const
{
    KS_ASSERT(event >= 0 && event < m_EventCount);
    for (RenderingCommandBuffer* buffer : m_Lists[event])
        buffer->Execute(passContext);
}

void CameraCommandBuffers::Clear(int32_t event)
{
    KS_ASSERT(event >= 0 && event < m_EventCount);
    for (RenderingCommandBuffer* buffer : m_Lists[event])
        buffer->Release(MemoryLabel::Renderer);
    // Drops the pointers released above, so clearing the event again finds nothing to release
    // twice.
    m_Lists[event] = dynamic_array<RenderingCommandBuffer*>(MemoryLabel::DynamicArray);
}

void CameraCommandBuffers::ClearAll()
{
    for (int32_t i = 0; i < m_EventCount; ++i)
        Clear(i);
}

size_t CameraCommandBuffers::GetBufferCount(int32_t event) const
{
    KS_ASSERT(event >= 0 && event < m_EventCount);
    return m_Lists[event].size();
}

void CameraCommandBuffers::CopyFrom(const CameraCommandBuffers& source)
{
    // Copying from itself would release the source's buffers before they could be read.
    if (&source == this)
        return;
    ClearAll();
    FreeLists();
    AllocateLists(source.m_EventCount);
    for (int32_t event = 0; event < m_EventCount; ++event)
    {
        const dynamic_array<RenderingCommandBuffer*>& from = source.m_Lists[event];
        dynamic_array<RenderingCommandBuffer*>& to = m_Lists[event];
        // The copies are pushed without AddRef, unlike in Add; Clear later releases each of them
        // once.
        to.reserve(from.size());
        for (const RenderingCommandBuffer* buffer : from)
            to.push_back(KS_NEW(RenderingCommandBuffer, MemoryLabel::Renderer)(*buffer));
    }
}

void CameraCommandBuffers::ReleaseTemporaryTextures()
{
    for (int32_t event = 0; event < m_EventCount; ++event)
        for (RenderingCommandBuffer* buffer : m_Lists[event])
            buffer->ReleaseTemporaryTextures();
}
