#pragma once

#include "Runtime/GraphicsDevice/DynamicVBO.h"

class GfxDeviceClient;

// The client device's dynamic vertex buffer. While the client serializes, a chunk is staging
// memory on the main thread; its release sends the bytes written through the command stream, where
// the worker copies them into a chunk of the real device's buffer, and a draw is sent after them.
// Otherwise every operation goes straight to the real device's buffer.
class ThreadedDynamicVBO : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client);
    ~ThreadedDynamicVBO() override;

    bool GetChunk(uint32_t vertexStride, uint32_t maxVertices, uint32_t maxIndices, int32_t primitiveType,
                  DynamicVBOChunkHandle& handle) override;
    void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const DynamicVBOChunkHandle& handle, const ShaderChannelAssignments& assignments,
                   uint32_t availableChannels, VertexDeclaration* declaration, const DynamicVBODrawParams* params,
                   int32_t paramCount) override;
    void EndFrame(uint16_t frameNumber) override;

protected:
    // The threaded buffer never maps device memory, and draws only through the stream.
    void* AllocateVB(uint64_t, const DynamicVBOChunkHandle&) override { return nullptr; }
    void* AllocateIB(uint64_t, const DynamicVBOChunkHandle&) override { return nullptr; }
    void DrawChunkInternal(const DynamicVBOChunkHandle&, const ShaderChannelAssignments&, uint32_t, VertexDeclaration*,
                           DrawBuffersRange*, int32_t, uint32_t) override
    {
    }
    void ReleaseChunkInternal(const DynamicVBOChunkHandle&, uint32_t, uint32_t) override {}

private:
    DynamicVBO* GetRealBuffer() const;
    // Sizes a staging block to the bytes (freeing it for 0); false when the memory is refused.
    static bool ResizeStaging(uint8_t*& block, uint64_t& capacity, uint64_t bytes);
    void FreeStaging();

    GfxDeviceClient& m_Client;
    uint8_t* m_VertexStaging = nullptr;
    uint64_t m_VertexCapacity = 0;
    uint8_t* m_IndexStaging = nullptr;
    uint64_t m_IndexCapacity = 0;
    uint32_t m_LastVertexCount = 0;
    uint32_t m_LastIndexCount = 0;
    uint32_t m_Stride = 0;
    int32_t m_RenderMode = 0;
    bool m_ChunkValid = false;
    bool m_IndicesRequested = false;
};
