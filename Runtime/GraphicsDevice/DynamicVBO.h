#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class GfxBuffer;
class VertexDeclaration;
struct ShaderChannelAssignments;
struct DrawBuffersRange;

// What a user of the dynamic vertex buffer keeps of its chunk: the write pointers, the chunk id
// (-1 none) and the frame tag (bit 31: a chunk of a buffer off the main thread, valid in any
// frame; otherwise the frame the chunk was taken in).
struct DynamicVBOChunkHandle
{
    static constexpr uint32_t kOffThreadTag = 0x80000000u;

    void* vertexPointer = nullptr;
    uint16_t* indexPointer = nullptr;
    int32_t id = -1;
    uint32_t frameTag = 0;

    void Reset() { *this = DynamicVBOChunkHandle(); }
};

// One chunk of a frame: where its vertices and indices went and how many there are.
struct DynamicVBOChunkDesc
{
    uint8_t hasIndices = 0;
    uint32_t vertexStride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    int32_t primitiveType = -1;
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t vertexOffset = 0;
    uint32_t indexOffset = 0;
};

// A sub-range of a chunk to draw: bytes and counts within the chunk.
struct DynamicVBODrawParams
{
    uint32_t vertexStride;
    uint32_t vertexOffset;
    uint32_t vertexCount;
    uint32_t indexOffset;
    uint32_t indexCount;
};

// Shared, short-lived chunks of device buffers for geometry built every frame (immediate
// drawing, dynamic batches, sprites, GUI and particles). A user asks for a chunk with upper
// bounds, writes through the pointers, releases it with the counts written and draws it, all in
// one frame. A device makes its one buffer through CreateDynamicVBO (graphics-device label) and
// ends its frames through EndDynamicVBOFrame.
class DynamicVBO
{
public:
    DynamicVBO();
    virtual ~DynamicVBO();
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Room for maxVertices of the stride and maxIndices 16-bit indices of the primitive type.
    // False, with the chunk released empty and both pointers null, when no buffer could be
    // allocated, sized or mapped. A quad list on a device without quads takes its indices in
    // scratch memory and is turned into triangles at release.
    virtual bool GetChunk(uint32_t vertexStride, uint32_t maxVertices, uint32_t maxIndices, int32_t primitiveType,
                          DynamicVBOChunkHandle& handle);
    virtual void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount);
    // Draws the chunk whole (no params) or the given sub-ranges; an empty chunk draws nothing.
    virtual void DrawChunk(const DynamicVBOChunkHandle& handle, const ShaderChannelAssignments& assignments,
                           uint32_t availableChannels, VertexDeclaration* declaration,
                           const DynamicVBODrawParams* params, int32_t paramCount);
    // The frame with this number (its low 16 bits) is over: its chunks may be reused.
    virtual void EndFrame(uint16_t frameNumber);
    virtual DynamicVBOChunkDesc* GetChunkDesc(const DynamicVBOChunkHandle& handle, bool create);

    bool IsOffMainThread() const { return m_OffMainThread; }
    bool GetLastChunkResult() const { return m_LastChunkResult; }

protected:
    virtual void* AllocateVB(uint64_t bytes, const DynamicVBOChunkHandle& handle) = 0;
    virtual void* AllocateIB(uint64_t bytes, const DynamicVBOChunkHandle& handle) = 0;
    virtual void DrawChunkInternal(const DynamicVBOChunkHandle& handle, const ShaderChannelAssignments& assignments,
                                   uint32_t availableChannels, VertexDeclaration* declaration, DrawBuffersRange* ranges,
                                   int32_t rangeCount, uint32_t vertexStride) = 0;
    virtual void ReleaseChunkInternal(const DynamicVBOChunkHandle& handle, uint32_t vertexCount,
                                      uint32_t indexCount) = 0;

private:
    // Gives a handle without a chunk of this frame a new id.
    void RenewHandle(DynamicVBOChunkHandle& handle);
    // Turns the quads of a released chunk into triangles (six indices each).
    void ConvertQuadsToTriangles(DynamicVBOChunkHandle& handle, DynamicVBOChunkDesc& desc);

    // Indices of a quad-list chunk, kept until it is turned into triangles.
    dynamic_array<uint16_t> m_ScratchIndices;
    bool m_LastChunkResult = false;
    bool m_OffMainThread = false;
};

// Steps the process-wide frame number of the dynamic buffers once per frame and starts a fresh
// count of chunk ids; returns the number before the step, which the player loop hands to
// EndDynamicVBOFrame.
uint32_t AdvanceDynamicVBOFrame();
uint32_t GetDynamicVBOFrame();

// Whether a handle still names a chunk: false without an id, true for a chunk of a buffer off the
// main thread, otherwise only in the frame the chunk was taken in.
bool IsDynamicVBOChunkValid(const DynamicVBO& buffer, const DynamicVBOChunkHandle& handle);

// Whether the graphics capabilities make quad lists into triangles (no native quad drawing).
bool DynamicVBOConvertsQuads();
