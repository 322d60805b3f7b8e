/*
 * Hands out mapped memory for chunks of vertices and indices and later draws from it. A chunk's
 * descriptor must exist before anything else: the allocation reads its stride and notes the mapped
 * buffer in it, the release stores the offsets and unmaps, and the draw turns those offsets into
 * vertex numbers. An allocation does not reserve its bytes; the release moves the list's offset on
 * by what was really written. In shared mode each chunk therefore has to be released before the
 * next is allocated, or both would get the same place.
 */
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"

#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"

#include <algorithm>
#include <bit>

namespace
{
// Descriptors of the chunks of the two frames in flight (by parity) and of chunks off the main
// thread, shared by every dynamic buffer of the process.
dynamic_array<DynamicVBOChunkDesc> s_FrameDescs[2] = {dynamic_array<DynamicVBOChunkDesc>(MemoryLabel::Renderer),
                                                      dynamic_array<DynamicVBOChunkDesc>(MemoryLabel::Renderer)};
// Unlike the frame lists, this one has no second copy: each EndFrame empties it, whatever the
// frame number.
dynamic_array<DynamicVBOChunkDesc> s_OffThreadDescs(MemoryLabel::Renderer);

// The off-thread bit is tested first, since such a tag says nothing about parity. Otherwise the
// low bit picks the list, so frames 6 and 8 share list 0 and frame 7 uses list 1.
dynamic_array<DynamicVBOChunkDesc>& DescsFor(uint32_t frameTag)
{
    if ((frameTag & DynamicVBOChunkHandle::kOffThreadTag) != 0)
        return s_OffThreadDescs;
    return s_FrameDescs[frameTag & 1];
}

// Works for any multiple, not just powers of two, because strides such as 12 or 48 occur: 100 with
// a multiple of 32 gives 131 / 32 * 32 = 128. A multiple of 0 leaves the value alone instead of
// dividing by zero.
uint64_t RoundUpToMultiple(uint64_t value, uint32_t multiple)
{
    return multiple == 0 ? value : (value + multiple - 1) / multiple * multiple;
}
}

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, BufferMode mode, uint32_t minVertexBufferBytes,
                                     uint32_t minIndexBufferBytes)
    : m_Device(device),
      m_Mode(mode),
      m_VertexBuffers(MemoryLabel::GfxDevice),
      m_IndexBuffers(MemoryLabel::GfxDevice)
{
    m_VertexBuffers.buffers.reserve(8);
    m_IndexBuffers.buffers.reserve(8);
    m_VertexBuffers.minimumBytes = minVertexBufferBytes;
    m_IndexBuffers.minimumBytes = minIndexBufferBytes;
    for (dynamic_array<DynamicVBOChunkDesc>& descs : s_FrameDescs)
        descs.reserve(64);
    s_OffThreadDescs.reserve(64);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    for (GfxBuffer* buffer : m_VertexBuffers.buffers)
        m_Device.DeleteBuffer(buffer);
    for (GfxBuffer* buffer : m_IndexBuffers.buffers)
        m_Device.DeleteBuffer(buffer);
    for (dynamic_array<DynamicVBOChunkDesc>& descs : s_FrameDescs)
    {
        descs.clear();
        descs.shrink_to_fit();
    }
    s_OffThreadDescs.clear();
    s_OffThreadDescs.shrink_to_fit();
}

// The pointer leads into a growing array, so a later call with create set may move the descriptor;
// look it up again rather than keep it. A negative id, or one past the end without create, gives
// null.
DynamicVBOChunkDesc* GenericDynamicVBO::GetChunkDesc(const DynamicVBOChunkHandle& handle, bool create)
{
    if (handle.id < 0)
        return nullptr;
    dynamic_array<DynamicVBOChunkDesc>& descs = DescsFor(handle.frameTag);
    const size_t index = static_cast<size_t>(handle.id);
    if (index >= descs.size())
    {
        if (!create)
            return nullptr;
        const size_t oldSize = descs.size();
        descs.resize_uninitialized(index + 1);
        // The new slots hold garbage after the resize. The whole gap is filled, not just the
        // requested slot, because ids may arrive out of order and null buffer pointers mean that
        // nothing was mapped.
        std::fill(descs.begin() + oldSize, descs.end(), DynamicVBOChunkDesc());
    }
    return &descs[index];
}

// With a buffer per chunk the size must match exactly, so a buffer shrinks as well as grows. A
// shared buffer only grows: a request of 70000 bytes on a 65536-byte buffer gives 131072.
uint64_t GenericDynamicVBO::NewBufferSize(const GfxBuffer& buffer, uint64_t request) const
{
    if (m_Mode == kBufferPerChunk || m_Mode == 4)
        return request != buffer.GetSize() ? request : 0;
    if (buffer.GetSize() >= request)
        return 0;
    return std::bit_ceil(request);
}

void* GenericDynamicVBO::Allocate(BufferList& list, bool vertices, uint64_t bytes, uint32_t vertexStride,
                                  GfxBuffer*& usedBuffer)
{
    usedBuffer = nullptr;
    // A request the buffers cannot hold fails here instead of wrapping a size or an offset.
    if (bytes == 0 || bytes > kMaxBufferBytes)
        return nullptr;
    if (m_Mode != kSharedBuffers || list.current < 0)
    {
        ++list.current;
        list.offset = 0;
    }
    else
    {
        // Starting on a multiple of the stride lets the chunk be addressed by whole vertex
        // numbers: with 100 bytes used and a stride of 32 it starts at 128.
        const uint64_t offset = RoundUpToMultiple(list.offset, vertexStride);
        const GfxBuffer* buffer = list.buffers[static_cast<size_t>(list.current)];
        if (offset + bytes < buffer->GetSize())
            list.offset = static_cast<uint32_t>(offset);
        else
        {
            ++list.current;
            list.offset = 0;
        }
    }
    if (static_cast<size_t>(list.current) == list.buffers.size())
    {
        GfxBuffer* created = vertices ? m_Device.CreateVertexBuffer() : m_Device.CreateIndexBuffer();
        if (created == nullptr)
        {
            --list.current;
            return nullptr;
        }
        list.buffers.push_back(created);
    }
    GfxBuffer* buffer = list.buffers[static_cast<size_t>(list.current)];
    const uint64_t request = std::max<uint64_t>(bytes, list.minimumBytes);
    const uint64_t newSize = NewBufferSize(*buffer, request);
    if (newSize != 0 && newSize <= kMaxBufferBytes)
        m_Device.UpdateBuffer(buffer, m_Mode, 1, newSize, nullptr, 0);
    // The resize may have been skipped for being over the limit, or may have failed, so the real
    // size is checked before mapping a range that could run past the end.
    if (buffer->GetSize() < static_cast<uint64_t>(list.offset) + bytes)
        return nullptr;
    void* pointer = m_Device.BeginBufferWrite(buffer, list.offset, bytes);
    if (pointer != nullptr)
        usedBuffer = buffer;
    return pointer;
}

void* GenericDynamicVBO::AllocateVB(uint64_t bytes, const DynamicVBOChunkHandle& handle)
{
    DynamicVBOChunkDesc* desc = GetChunkDesc(handle, false);
    if (desc == nullptr)
        return nullptr;
    // The descriptor's own field receives the buffer, and stays null when nothing could be mapped.
    // Release and draw both test it.
    void* pointer = Allocate(m_VertexBuffers, true, bytes, desc->vertexStride, desc->vertexBuffer);
    return pointer;
}

void* GenericDynamicVBO::AllocateIB(uint64_t bytes, const DynamicVBOChunkHandle& handle)
{
    DynamicVBOChunkDesc* desc = GetChunkDesc(handle, false);
    if (desc == nullptr)
        return nullptr;
    return Allocate(m_IndexBuffers, false, bytes, desc->vertexStride, desc->indexBuffer);
}

void GenericDynamicVBO::ReleaseChunkInternal(const DynamicVBOChunkHandle& handle, uint32_t vertexCount,
                                             uint32_t indexCount)
{
    DynamicVBOChunkDesc* desc = GetChunkDesc(handle, false);
    if (desc == nullptr)
        return;
    // Widened before multiplying, since stride times count can exceed 32 bits.
    const uint64_t vertexBytes = static_cast<uint64_t>(desc->vertexStride) * vertexCount;
    const uint64_t indexBytes = static_cast<uint64_t>(indexCount) * sizeof(uint16_t);
    // The offsets are stored before the list moves on, so they name the chunk's start. If 4096
    // bytes were mapped at offset 0 and 100 vertices of 32 bytes written, the chunk keeps 0 and
    // the next one begins from 3200.
    desc->vertexOffset = m_VertexBuffers.offset;
    desc->indexOffset = m_IndexBuffers.offset;
    // Only chunks that mapped their buffers wrote anything; the offsets stay within the buffers.
    if (desc->vertexBuffer != nullptr)
    {
        m_VertexBuffers.offset = static_cast<uint32_t>(m_VertexBuffers.offset + vertexBytes);
        m_Device.EndBufferWrite(desc->vertexBuffer, vertexBytes);
    }
    if (desc->indexBuffer != nullptr)
    {
        m_IndexBuffers.offset = static_cast<uint32_t>(m_IndexBuffers.offset + indexBytes);
        m_Device.EndBufferWrite(desc->indexBuffer, indexBytes);
    }
}

void GenericDynamicVBO::DrawChunkInternal(const DynamicVBOChunkHandle& handle,
                                          const ShaderChannelAssignments& assignments, uint32_t availableChannels,
                                          VertexDeclaration* declaration, DrawBuffersRange* ranges, int32_t rangeCount,
                                          uint32_t vertexStride)
{
    const DynamicVBOChunkDesc* desc = GetChunkDesc(handle, false);
    if (desc == nullptr || desc->vertexBuffer == nullptr || vertexStride == 0)
        return;
    MeshDrawStreams streams;
    streams.indexBuffer = desc->indexBuffer;
    streams.streams[0] = VertexStreamSource{desc->vertexBuffer, vertexStride};
    streams.streamCount = 1;
    streams.declaration = declaration;
    uint64_t vertexCount = 0;
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        DrawBuffersRange& range = ranges[i];
        // Byte offsets become vertex numbers, rounded up.
        if (desc->indexBuffer != nullptr)
        {
            // The ranges are changed in place, so the same array cannot be passed for a second
            // draw. With a chunk at byte 96, a base of 64 bytes and a stride of 32, the base
            // vertex becomes (31 + 96 + 64) / 32 = 5.
            range.firstIndexByte += desc->indexOffset;
            range.baseVertex = static_cast<uint32_t>(
                (vertexStride - 1 + uint64_t(desc->vertexOffset) + range.baseVertex) / vertexStride);
        }
        else
            range.firstVertex = static_cast<uint32_t>(
                (vertexStride - 1 + uint64_t(desc->vertexOffset) + range.firstVertex) / vertexStride);
        // The furthest vertex reached by any range, counted from the start of the buffer rather
        // than of the chunk, tells how many vertices the default streams must cover.
        vertexCount =
            std::max<uint64_t>(vertexCount, uint64_t(range.baseVertex) + range.firstVertex + range.vertexCount);
    }
    AddDefaultVertexStreams(m_Device, streams, static_cast<uint32_t>(vertexCount), assignments.sourceMask,
                            availableChannels);
    m_Device.DrawBuffers(streams.indexBuffer, streams.streams, static_cast<int32_t>(streams.streamCount), ranges,
                         rangeCount, streams.declaration, assignments);
}

void GenericDynamicVBO::EndFrame(uint16_t frameNumber)
{
    DynamicVBO::EndFrame(frameNumber);
    // Only the list of this parity is emptied, so handles of the other frame still find their
    // descriptors.
    s_FrameDescs[frameNumber & 1].clear();
    s_OffThreadDescs.clear();
    for (BufferList* list : {&m_VertexBuffers, &m_IndexBuffers})
    {
        list->offset = 0;
        // A list never used stays at -1: with 0, a shared-mode allocation would read the first
        // entry of an empty array.
        if (list->current != -1)
            list->current = 0;
    }
}
