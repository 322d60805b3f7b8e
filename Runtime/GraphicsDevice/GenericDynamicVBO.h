#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"

class GfxDevice;

// The dynamic vertex buffer over ordinary device vertex and index buffers. Mode 1 gives every
// chunk a buffer of its own, sized exactly; mode 2 sub-allocates chunks from a few large buffers
// that grow to powers of two. Every frame starts again from the first buffer at offset 0;
// buffers are only freed with the dynamic buffer itself.
class GenericDynamicVBO : public DynamicVBO
{
public:
    enum BufferMode : int32_t
    {
        kBufferPerChunk = 1,
        kSharedBuffers = 2,
    };
    // The largest buffer the dynamic buffer makes: chunk offsets are 32-bit and a power of two
    // above this would not fit them.
    static constexpr uint64_t kMaxBufferBytes = 0x80000000u;

    GenericDynamicVBO(GfxDevice& device, BufferMode mode, uint32_t minVertexBufferBytes, uint32_t minIndexBufferBytes);
    ~GenericDynamicVBO() override;

    void EndFrame(uint16_t frameNumber) override;
    DynamicVBOChunkDesc* GetChunkDesc(const DynamicVBOChunkHandle& handle, bool create) override;

    size_t GetVertexBufferCount() const { return m_VertexBuffers.buffers.size(); }
    size_t GetIndexBufferCount() const { return m_IndexBuffers.buffers.size(); }
    GfxBuffer* GetVertexBuffer(size_t index) const { return m_VertexBuffers.buffers[index]; }
    GfxBuffer* GetIndexBuffer(size_t index) const { return m_IndexBuffers.buffers[index]; }

protected:
    void* AllocateVB(uint64_t bytes, const DynamicVBOChunkHandle& handle) override;
    void* AllocateIB(uint64_t bytes, const DynamicVBOChunkHandle& handle) override;
    void DrawChunkInternal(const DynamicVBOChunkHandle& handle, const ShaderChannelAssignments& assignments,
                           uint32_t availableChannels, VertexDeclaration* declaration, DrawBuffersRange* ranges,
                           int32_t rangeCount, uint32_t vertexStride) override;
    void ReleaseChunkInternal(const DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override;

private:
    // One list of buffers (vertex or index) with the place the next chunk goes.
    struct BufferList
    {
        explicit BufferList(MemoryLabel label) : buffers(label) {}
        dynamic_array<GfxBuffer*> buffers;
        uint32_t offset = 0;
        int32_t current = -1;
        uint32_t minimumBytes = 0;
    };

    // Picks the buffer and offset of a chunk's bytes, making and sizing the buffer as needed, and
    // maps them; null when that failed. The buffer used goes to *usedBuffer.
    void* Allocate(BufferList& list, bool vertices, uint64_t bytes, uint32_t vertexStride, GfxBuffer*& usedBuffer);
    // The size to give a buffer for a request (0: keep its size).
    uint64_t NewBufferSize(const GfxBuffer& buffer, uint64_t request) const;

    GfxDevice& m_Device;
    BufferMode m_Mode;
    BufferList m_VertexBuffers;
    BufferList m_IndexBuffers;
};
