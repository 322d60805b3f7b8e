/*
 * Draws a run of sprites in a few draw calls by moving their vertices into world space as they are
 * written. RenderSpriteBatch walks the nodes in order and feeds a GroupBuilder, which packs
 * sprites into heap blocks, one per job. Its Draw schedules the jobs into one chunk, waits for
 * them and issues the draw. The reference taken on a sprite's geometry travels with it into the
 * block, and SpriteBatchJob releases it. Sprites too big for a group bypass the jobs and are
 * written directly by DrawSpriteGeometry.
 */
#include "Runtime/Rendering/Sprites/SpriteBatch.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/DynamicVBO.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GeometryJobs.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/ShaderChannelAssignments.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Rendering/Sprites/SpriteGeometryWriter.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

#include <cstring>
#include <new>

namespace
{
// 16-bit indices reach this many vertices.
constexpr size_t kMaxIndexedVertices = 65536;

// One sprite's data, copied so that the job needs nothing from the renderer; geometry carries a
// reference.
struct SpriteJobEntry
{
    SharedSpriteRenderData* geometry;
    ColorRGBAf color;
    Matrix4x4f matrix;
};

// The sprites one job writes, with their references; freed by the job.
struct SpriteJobBlock
{
    uint32_t channels;
    ColorSpace colorSpace;
    // Vertices the group held before this block. It offsets the block's indices, which count from
    // the start of the shared chunk.
    uint32_t firstVertex;
    uint32_t vertexCount;
    uint32_t indexCount;
    int32_t count;
    SpriteJobEntry entries[kSpritesPerBatchJob];
};

// The job records of one group and the outputs the device fills for them.
struct GroupRecords
{
    GfxChunkJobRequest requests[kMaxBatchJobsPerGroup];
    GfxJobOutput outputs[kMaxBatchJobsPerGroup];
};

// Writes one block. WriteSpriteGeometry moves the vertex and index pointers forward, so each
// sprite lands right behind the previous one. With firstVertex 128 and 4-vertex sprites, the base
// vertices run 128, 132, 136.
void SpriteBatchJob(GfxJobOutput* output, const void* jobData)
{
    SpriteJobBlock* block = nullptr;
    std::memcpy(&block, jobData, sizeof(block));
    uint8_t* vertices = static_cast<uint8_t*>(output->vertexPointer);
    uint16_t* indices = output->indexPointer;
    uint32_t baseVertex = block->firstVertex;
    for (int32_t i = 0; i < block->count; ++i)
    {
        SpriteJobEntry& entry = block->entries[i];
        const SharedSpriteRenderData& geometry = *entry.geometry;
        // Without memory from the device the job writes nothing but still gives its references back.
        if (vertices != nullptr && indices != nullptr)
            WriteSpriteGeometry(vertices, indices, block->channels, entry.matrix, geometry.vertices.data(),
                                geometry.vertices.size(), geometry.indices.data(), geometry.indices.size(),
                                PackSpriteColor(entry.color, block->colorSpace), baseVertex);
        baseVertex += uint32_t(geometry.vertices.size());
        entry.geometry->Release(MemoryLabel::Sprites);
    }
    KS_FREE(block, MemoryLabel::TempJobAlloc);
}

// Negating column 0 or 1 mirrors the sprite in its own space, before the world transform, so it
// flips about its own origin. With an x translation of 10 and no rotation or scale, a vertex at x
// = 2 lands at 8 instead of 12.
Matrix4x4f FlippedMatrix(const Matrix4x4f& world, bool flipX, bool flipY)
{
    Matrix4x4f matrix = world;
    for (int row = 0; row < 4; ++row)
    {
        if (flipX)
            matrix.Get(row, 0) = -matrix.Get(row, 0);
        if (flipY)
            matrix.Get(row, 1) = -matrix.Get(row, 1);
    }
    return matrix;
}

void WarnSpriteTooLarge(size_t vertexCount)
{
    static bool warned = false;
    if (warned)
        return;
    warned = true;
    WarningStringF("A sprite of %zu vertices is beyond 16-bit indices and is not drawn.", vertexCount);
}

// Collects the sprites of one group. The records and the format are held by reference and must
// outlive the builder. The next group reuses the same records, which works because Draw waits for
// the jobs before it returns.
class GroupBuilder
{
public:
    GroupBuilder(GfxDevice& device, GroupRecords& records, const SpriteDrawFormat& format)
        : m_Device(device),
          m_Records(records),
          m_Format(format),
          m_JobId(device.AllocateGfxJobId())
    {
    }

    uint32_t GetVertexCount() const { return m_Vertices; }
    // At 128 closed blocks of 64 sprites a group tops out at 8192 sprites. Callers must test this
    // before Add, or CloseBlock would index past the records.
    bool IsFull() const { return m_RecordCount == kMaxBatchJobsPerGroup; }
    int32_t GetJobCount() const { return m_RecordCount; }

    // Takes over the geometry reference.
    void Add(SharedSpriteRenderData* geometry, const ColorRGBAf& color, const Matrix4x4f& matrix)
    {
        // The block is raw memory, so its header fields must all be set here. firstVertex has to
        // be taken before m_Vertices grows by this sprite.
        if (m_Block == nullptr)
        {
            m_Block = static_cast<SpriteJobBlock*>(KS_MALLOC(sizeof(SpriteJobBlock), MemoryLabel::TempJobAlloc));
            m_Block->channels = m_Format.channels;
            m_Block->colorSpace = GetActiveColorSpace();
            m_Block->firstVertex = m_Vertices;
            m_Block->vertexCount = 0;
            m_Block->indexCount = 0;
            m_Block->count = 0;
        }
        m_Block->entries[m_Block->count++] = SpriteJobEntry{geometry, color, matrix};
        m_Block->vertexCount += uint32_t(geometry->vertices.size());
        m_Block->indexCount += uint32_t(geometry->indices.size());
        m_Vertices += uint32_t(geometry->vertices.size());
        m_Indices += uint32_t(geometry->indices.size());
        if (m_Block->count == kSpritesPerBatchJob)
            CloseBlock();
    }

    void CloseBlock()
    {
        if (m_Block == nullptr)
            return;
        GfxChunkJobRequest& request = m_Records.requests[m_RecordCount];
        request = GfxChunkJobRequest();
        request.jobId = m_JobId;
        request.output = &m_Records.outputs[m_RecordCount];
        request.vertexStride = m_Format.stride;
        request.vertexCount = m_Block->vertexCount;
        request.indexCount = m_Block->indexCount;
        // The request carries only the pointer. From here the job owns the block and frees it; the
        // reset below makes a second CloseBlock do nothing.
        std::memcpy(request.jobData, &m_Block, sizeof(m_Block));
        ++m_RecordCount;
        m_Block = nullptr;
    }

    void Draw(const ShaderChannelAssignments& assignments, const ShaderPropertySheet* properties)
    {
        CloseBlock();
        if (m_RecordCount == 0)
            return;
        DynamicVBOChunkHandle chunk;
        m_Device.ScheduleGfxJobsWithDependency(&SpriteBatchJob, m_Records.requests, m_RecordCount, kPrimitiveTriangles,
                                               &chunk);
        // The requests share m_JobId, so one wait covers the group. After it the jobs have given
        // back their blocks and references, and the return below has nothing to release.
        m_Device.WaitForGfxJob(m_JobId);
        DynamicVBO* buffer = m_Device.GetDynamicVBO();
        if (buffer == nullptr || chunk.vertexPointer == nullptr || chunk.indexPointer == nullptr)
            return;
        if (properties != nullptr)
            m_Device.ApplyShaderParametersCopy(*properties);
        const DynamicVBODrawParams range{m_Format.stride, 0, m_Vertices, 0, m_Indices};
        buffer->DrawChunk(chunk, assignments, m_Format.availableChannels, m_Format.declaration, &range, 1);
    }

private:
    GfxDevice& m_Device;
    GroupRecords& m_Records;
    const SpriteDrawFormat& m_Format;
    uint32_t m_JobId;
    SpriteJobBlock* m_Block = nullptr;
    int32_t m_RecordCount = 0;
    uint32_t m_Vertices = 0;
    uint32_t m_Indices = 0;
};
}

SpriteDrawFormat MakeSpriteDrawFormat(const ShaderChannelAssignments& assignments)
{
    SpriteDrawFormat format;
    format.channels = GetSpriteChannelMask(assignments.sourceMask);
    format.stride = CalculateChannelOffsets(format.channels, kDefaultVertexChannelFormats);
    // Without a format the declaration stays null and no channels are available, while channels
    // and stride are still filled in.
    MeshVertexFormat* vertexFormat = GetMeshVertexFormatManager().GetFormatForChannelMask(format.channels);
    if (vertexFormat != nullptr)
    {
        format.availableChannels = vertexFormat->GetAvailableChannels();
        format.declaration = vertexFormat->GetVertexDeclaration(assignments.sourceMask, nullptr);
    }
    return format;
}

void DrawSpriteGeometry(GfxDevice& device, const SharedSpriteRenderData& geometry, const Matrix4x4f& matrix,
                        uint32_t color, const ShaderChannelAssignments& assignments, const SpriteDrawFormat& format,
                        const ShaderPropertySheet* properties)
{
    DynamicVBO* buffer = device.GetDynamicVBO();
    const uint32_t vertexCount = uint32_t(geometry.vertices.size());
    const uint32_t indexCount = uint32_t(geometry.indices.size());
    DynamicVBOChunkHandle chunk;
    if (buffer == nullptr || !buffer->GetChunk(format.stride, vertexCount, indexCount, kPrimitiveTriangles, chunk))
        return;
    // WriteSpriteGeometry advances the pointers it is given, so it gets copies and the chunk
    // handle keeps its start addresses.
    uint8_t* vertices = static_cast<uint8_t*>(chunk.vertexPointer);
    uint16_t* indices = chunk.indexPointer;
    WriteSpriteGeometry(vertices, indices, format.channels, matrix, geometry.vertices.data(), vertexCount,
                        geometry.indices.data(), indexCount, color, 0);
    buffer->ReleaseChunk(chunk, vertexCount, indexCount);
    if (properties != nullptr)
        device.ApplyShaderParametersCopy(*properties);
    buffer->DrawChunk(chunk, assignments, format.availableChannels, format.declaration, nullptr, 0);
}

SpriteBatchReport RenderSpriteBatch(GfxDevice& device, const SpriteBatchNode* nodes, size_t count,
                                    const ShaderChannelAssignments& assignments)
{
    SpriteBatchReport report;
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices are written in world space already, so the device must not transform them
    // again.
    device.SetWorldMatrix(identity);
    const SpriteDrawFormat format = MakeSpriteDrawFormat(assignments);
    // The first sprite's properties serve the whole batch, so callers must pass only runs whose
    // texture properties are equal.
    const ShaderPropertySheet* properties = count != 0 ? nodes[0].renderer->GetCustomProperties() : nullptr;
    auto* records = new (KS_MALLOC_ALIGNED(sizeof(GroupRecords), 16, MemoryLabel::TempAlloc)) GroupRecords();
    size_t node = 0;
    while (node < count)
    {
        GroupBuilder group(device, *records, format);
        for (; node < count && !group.IsFull(); ++node)
        {
            SpriteRenderer& renderer = *nodes[node].renderer;
            // Takes a reference that each path below must hand on or release.
            SharedSpriteRenderData* geometry = renderer.GetSpriteRenderData();
            if (geometry == nullptr)
                continue;
            const size_t vertexCount = geometry->vertices.size();
            const Matrix4x4f matrix = FlippedMatrix(nodes[node].worldMatrix, renderer.GetFlipX(), renderer.GetFlipY());
            // With 32760 vertices in the group, a 4-vertex sprite still fits (32764), but an
            // 8-vertex one would make 32768 and ends the group.
            if (group.GetVertexCount() + vertexCount > kMaxSpriteGroupVertices)
            {
                if (group.GetVertexCount() != 0)
                {
                    // The group is closed; this sprite starts the next one.
                    geometry->Release(MemoryLabel::Sprites);
                    // node has not moved, so the next group fetches this sprite again. This exit
                    // needs a group that already holds vertices, so the outer loop still advances.
                    break;
                }
                // Too large for any group: alone, when its indices can address it.
                if (vertexCount > kMaxIndexedVertices)
                {
                    WarnSpriteTooLarge(vertexCount);
                    ++report.skippedSprites;
                }
                else
                {
                    // The group has no vertices yet, so drawing at once keeps the sprites in
                    // order.
                    DrawSpriteGeometry(device, *geometry, matrix,
                                       PackSpriteColor(renderer.GetColor(), GetActiveColorSpace()), assignments, format,
                                       properties);
                    report.groupJobs.push_back(0);
                }
                geometry->Release(MemoryLabel::Sprites);
                continue;
            }
            group.Add(geometry, renderer.GetColor(), matrix);
        }
        // Closed before the count is read, so that a partly filled block is included: 130 small
        // sprites give blocks of 64, 64 and 2, a count of 3.
        group.CloseBlock();
        if (group.GetJobCount() != 0)
        {
            report.groupJobs.push_back(group.GetJobCount());
            group.Draw(assignments, properties);
        }
    }
    records->~GroupRecords();
    KS_FREE(records, MemoryLabel::TempAlloc);
    return report;
}
