/*
 * Hands out chunks of vertex and index memory for geometry rebuilt each frame, and draws them.
 * GetChunk renews the caller's handle, records the layout in the chunk's descriptor and allocates
 * memory for the caller to fill. ReleaseChunk then replaces the requested maxima with the counts
 * really written and, where quads are not native, turns them into indexed triangles. DrawChunk
 * must come after that, because it builds its ranges from the descriptor. Handles carry an id and
 * a frame tag, drawn from separate counters on and off the main thread.
 */
#include "Runtime/GraphicsDevice/DynamicVBO.h"

#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <atomic>

namespace
{
// Written by the main thread only, at the end of its frame.
uint32_t s_FrameNumber = 0;
// Job threads take chunks concurrently, so main-thread chunk ids are counted atomically.
std::atomic<uint32_t> s_ChunkCounter{0};
// Buffers off the main thread belong to one thread (the render thread of a device client).
uint32_t s_OffThreadChunkCounter = 0;

constexpr int kStackDrawRanges = 70;
}

uint32_t AdvanceDynamicVBOFrame()
{
    // Ids start again at 0 every frame; the frame tag is what tells a new chunk 0 from the
    // previous frame's.
    s_ChunkCounter.store(0, std::memory_order_relaxed);
    return s_FrameNumber++;
}

uint32_t GetDynamicVBOFrame()
{
    return s_FrameNumber;
}

bool DynamicVBOConvertsQuads()
{
    return !GetGraphicsCaps().hasNativeQuads;
}

bool IsDynamicVBOChunkValid(const DynamicVBO& buffer, const DynamicVBOChunkHandle& handle)
{
    if (handle.id == -1)
        return false;
    // Off-thread handles carry a fixed tag instead of a frame number, so having an id is enough
    // for them.
    if (buffer.IsOffMainThread() || (handle.frameTag & DynamicVBOChunkHandle::kOffThreadTag) != 0)
        return true;
    return handle.frameTag == s_FrameNumber;
}

// The constructing thread decides which id counter and which kind of tag the buffer's handles get.
DynamicVBO::DynamicVBO() : m_ScratchIndices(MemoryLabel::TempAlloc), m_OffMainThread(!CurrentThreadIsMainThread()) {}

DynamicVBO::~DynamicVBO() = default;

void DynamicVBO::RenewHandle(DynamicVBOChunkHandle& handle)
{
    // A main-thread handle keeps its id within one frame, so repeated GetChunk calls reuse its
    // descriptor; one tagged 41 gets a new id in frame 42.
    const bool stale = (handle.frameTag & DynamicVBOChunkHandle::kOffThreadTag) == 0 &&
                       handle.frameTag != (s_FrameNumber & 0x7FFFFFFFu);
    if (handle.id != -1 && (m_OffMainThread || !stale))
        return;
    if (m_OffMainThread)
    {
        // Masking off the top bit keeps the id non-negative, so a counted id can't equal the -1 of
        // an empty handle.
        handle.id = static_cast<int32_t>(s_OffThreadChunkCounter++ & 0x7FFFFFFFu);
        handle.frameTag = DynamicVBOChunkHandle::kOffThreadTag;
    }
    else
    {
        handle.id = static_cast<int32_t>(s_ChunkCounter.fetch_add(1, std::memory_order_relaxed) & 0x7FFFFFFFu);
        handle.frameTag = s_FrameNumber & 0x7FFFFFFFu;
    }
    handle.vertexPointer = nullptr;
    handle.indexPointer = nullptr;
}

bool DynamicVBO::GetChunk(uint32_t vertexStride, uint32_t maxVertices, uint32_t maxIndices, int32_t primitiveType,
                          DynamicVBOChunkHandle& handle)
{
    RenewHandle(handle);
    DynamicVBOChunkDesc* desc = GetChunkDesc(handle, true);
    bool ok = desc != nullptr;
    if (ok)
    {
        desc->vertexStride = vertexStride;
        desc->primitiveType = primitiveType;
        // These maxima hold only until ReleaseChunk stores the final counts.
        desc->vertexCount = maxVertices;
        desc->indexCount = maxIndices;
        desc->hasIndices = maxIndices != 0 ? 1 : 0;
        desc->vertexBuffer = nullptr;
        desc->indexBuffer = nullptr;
    }
    // Widened before multiplying, so the byte size can't wrap at 32 bits.
    uint64_t indexBytes = static_cast<uint64_t>(maxIndices) * sizeof(uint16_t);
    if (ok && primitiveType == kPrimitiveQuads && DynamicVBOConvertsQuads())
    {
        // The caller's quad indices wait in scratch memory until they become triangles.
        indexBytes = 0;
        if (maxIndices != 0)
        {
            m_ScratchIndices.resize_uninitialized(maxIndices);
            handle.indexPointer = m_ScratchIndices.data();
            ok = handle.indexPointer != nullptr;
        }
    }
    const uint64_t vertexBytes = static_cast<uint64_t>(vertexStride) * maxVertices;
    if (ok && vertexBytes != 0)
    {
        handle.vertexPointer = AllocateVB(vertexBytes, handle);
        ok = handle.vertexPointer != nullptr;
    }
    if (ok && indexBytes != 0)
    {
        handle.indexPointer = static_cast<uint16_t*>(AllocateIB(indexBytes, handle));
        ok = handle.indexPointer != nullptr;
    }
    // A failure at any step gives the chunk back with zero counts and clears both pointers, so the
    // caller never holds half a chunk.
    if (!ok)
    {
        if (desc != nullptr)
            ReleaseChunkInternal(handle, 0, 0);
        handle.vertexPointer = nullptr;
        handle.indexPointer = nullptr;
    }
    m_LastChunkResult = ok;
    return ok;
}

void DynamicVBO::ConvertQuadsToTriangles(DynamicVBOChunkHandle& handle, DynamicVBOChunkDesc& desc)
{
    // Without indices the vertices are the quad corners in order, so the vertex count gives the
    // number of quads.
    const bool fromScratch = desc.hasIndices != 0;
    const uint32_t count = fromScratch ? desc.indexCount : desc.vertexCount;
    if (count == 0)
        return;
    // The division drops an incomplete last quad: 10 corners make 2 quads, which need 12 triangle
    // indices or 24 bytes.
    const uint32_t quads = count / 4;
    uint16_t* triangles = nullptr;
    if (quads != 0)
    {
        triangles = static_cast<uint16_t*>(AllocateIB(static_cast<uint64_t>(quads) * 12, handle));
        handle.indexPointer = triangles;
    }
    if (triangles != nullptr)
    {
        const uint16_t* scratch = m_ScratchIndices.data();
        for (uint32_t quad = 0; quad < quads; ++quad)
        {
            const uint32_t k = quad * 4;
            const uint16_t a = fromScratch ? scratch[k] : static_cast<uint16_t>(k);
            const uint16_t b = fromScratch ? scratch[k + 1] : static_cast<uint16_t>(k + 1);
            const uint16_t c = fromScratch ? scratch[k + 2] : static_cast<uint16_t>(k + 2);
            const uint16_t d = fromScratch ? scratch[k + 3] : static_cast<uint16_t>(k + 3);
            // Both triangles share the a-c diagonal and keep the quad's winding: unindexed quad 1,
            // with corners 4 5 6 7, becomes 4 5 6 and 4 6 7.
            const uint16_t corners[6] = {a, b, c, a, c, d};
            for (int i = 0; i < 6; ++i)
                triangles[quad * 6 + i] = corners[i];
        }
    }
    // Without index memory nothing of the quads can be drawn.
    desc.indexCount = triangles != nullptr ? quads * 6 : 0;
    // DrawChunk now sees an indexed triangle list, even when the caller supplied quads without
    // indices.
    desc.primitiveType = kPrimitiveTriangles;
    desc.hasIndices = 1;
    m_ScratchIndices.clear();
    m_ScratchIndices.shrink_to_fit();
}

void DynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    DynamicVBOChunkDesc* desc = GetChunkDesc(handle, false);
    if (desc == nullptr)
        return;
    // The final counts must be stored before the conversion, which derives the number of quads
    // from them and then rewrites indexCount; the release below therefore reads the descriptor,
    // not the arguments.
    desc->vertexCount = vertexCount;
    desc->indexCount = indexCount;
    if (desc->primitiveType == kPrimitiveQuads && DynamicVBOConvertsQuads())
        ConvertQuadsToTriangles(handle, *desc);
    ReleaseChunkInternal(handle, desc->vertexCount, desc->indexCount);
}

void DynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const ShaderChannelAssignments& assignments,
                           uint32_t availableChannels, VertexDeclaration* declaration,
                           const DynamicVBODrawParams* params, int32_t paramCount)
{
    const DynamicVBOChunkDesc* desc = GetChunkDesc(handle, false);
    // An indexed chunk with no indices is skipped too, which covers quads whose triangle memory
    // could not be allocated.
    if (desc == nullptr || (desc->hasIndices != 0 && desc->indexCount == 0) || desc->vertexCount == 0)
        return;
    DynamicVBODrawParams whole;
    if (params == nullptr || paramCount <= 0)
    {
        whole = DynamicVBODrawParams{desc->vertexStride, 0, desc->vertexCount, 0, desc->indexCount};
        params = &whole;
        paramCount = 1;
    }
    DrawBuffersRange stackRanges[kStackDrawRanges];
    dynamic_array<DrawBuffersRange> heapRanges(MemoryLabel::TempAlloc);
    DrawBuffersRange* ranges = stackRanges;
    // Up to 70 ranges stay on the stack; 71 or more use temporary heap memory.
    if (paramCount > kStackDrawRanges)
    {
        heapRanges.resize_uninitialized(static_cast<size_t>(paramCount));
        ranges = heapRanges.data();
    }
    for (int32_t i = 0; i < paramCount; ++i)
    {
        DrawBuffersRange range;
        range.topology = desc->primitiveType;
        range.vertexCount = params[i].vertexCount;
        // With indices, vertexOffset is the base vertex and indexOffset is passed on as a byte
        // position; without them, vertexOffset is simply the first vertex to draw.
        if (desc->hasIndices != 0)
        {
            range.firstIndexByte = params[i].indexOffset;
            range.indexCount = params[i].indexCount;
            range.baseVertex = params[i].vertexOffset;
        }
        else
            range.firstVertex = params[i].vertexOffset;
        ranges[i] = range;
    }
    // The first entry's stride serves the whole call, so all entries must share one vertex layout.
    DrawChunkInternal(handle, assignments, availableChannels, declaration, ranges, paramCount, params[0].vertexStride);
}

void DynamicVBO::EndFrame(uint16_t)
{
    // Only off-thread ids restart here; the main-thread counter restarts in
    // AdvanceDynamicVBOFrame.
    s_OffThreadChunkCounter = 0;
}

// Yields no descriptor, which makes GetChunk fail and ReleaseChunk and DrawChunk return without
// doing anything.
DynamicVBOChunkDesc* DynamicVBO::GetChunkDesc(const DynamicVBOChunkHandle&, bool)
{
    return nullptr;
}
