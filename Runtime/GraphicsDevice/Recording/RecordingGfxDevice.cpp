#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Batching/BatchGeometry.h"
#include "Runtime/Rendering/Mesh/SharedMeshData.h"

#include <cstring>

RecordingGfxDevice::~RecordingGfxDevice()
{
    ReleaseBaseResources();
}

RecordingGfxDevice::Call& RecordingGfxDevice::Record(CallKind kind, TextureID texture)
{
    m_Calls.emplace_back();
    m_Calls.back().kind = kind;
    m_Calls.back().texture = texture;
    return m_Calls.back();
}

void RecordingGfxDevice::RecordUpload(CallKind kind, TextureID texture, const GfxTextureUpload& upload)
{
    Call& call = Record(kind, texture);
    call.upload = upload;
    if (upload.data != nullptr)
        call.data.assign(upload.data, upload.data + upload.size);
    call.upload.data = nullptr;
}

bool RecordingGfxDevice::UploadTexture2D(TextureID texture, const GfxTextureUpload& upload)
{
    RecordUpload(CallKind::kUploadTexture2D, texture, upload);
    return true;
}

void RecordingGfxDevice::UploadTextureCube(TextureID texture, const GfxTextureUpload& upload)
{
    RecordUpload(CallKind::kUploadTextureCube, texture, upload);
}

void RecordingGfxDevice::SetTextureParams(TextureID texture, int32_t dimension, int32_t filterMode, int32_t wrapMode,
                                          int32_t anisoLevel, bool hasMipMap, int32_t colorSpace, float mipBias,
                                          int32_t shadowSamplingMode)
{
    Call& call = Record(CallKind::kSetTextureParams, texture);
    call.dimension = dimension;
    call.filterMode = filterMode;
    call.wrapMode = wrapMode;
    call.anisoLevel = anisoLevel;
    call.hasMipMap = hasMipMap;
    call.colorSpace = colorSpace;
    call.mipBias = mipBias;
    call.shadowSamplingMode = shadowSamplingMode;
}

void RecordingGfxDevice::SetTextureName(TextureID texture, const char* name)
{
    Record(CallKind::kSetTextureName, texture).name = name;
}

size_t RecordingGfxDevice::CountCalls(CallKind kind) const
{
    size_t count = 0;
    for (const Call& call : m_Calls)
        count += call.kind == kind ? 1 : 0;
    return count;
}

void RecordingGfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType)
{
    Call& call = Record(CallKind::kSetWorldMatrix);
    memcpy(call.matrix, matrix.m_Data, sizeof(call.matrix));
    call.transformFlags = transformType;
    NullGfxDevice::SetWorldMatrixAndType(matrix, transformType);
}

void RecordingGfxDevice::DrawBuffers(const GfxMeshBuffers& buffers, const DrawBuffersRange* ranges, int32_t rangeCount,
                                     uint32_t channels)
{
    Call& call = Record(CallKind::kDrawBuffers);
    call.buffers = buffers;
    call.ranges.assign(ranges, ranges + rangeCount);
    call.channels = channels;
}

void RecordingGfxDevice::AddBatchingStats(int32_t primitives, int32_t vertices, int32_t objects)
{
    Call& call = Record(CallKind::kAddBatchingStats);
    call.primitives = primitives;
    call.vertices = vertices;
    call.instances = objects;
    NullGfxDevice::AddBatchingStats(primitives, vertices, objects);
}

bool RecordingGfxDevice::BeginDynamicBatching(uint32_t channels, uint32_t vertexCount, uint32_t indexCount,
                                              int32_t topology)
{
    KS_ASSERT(!m_InDynamicBatch);
    m_InDynamicBatch = true;
    m_Batch = Call();
    m_Batch.kind = CallKind::kDynamicBatch;
    m_Batch.channels = channels;
    m_Batch.topology = topology;
    m_Batch.vertices = static_cast<int32_t>(vertexCount);
    m_Batch.batchIndices.reserve(indexCount);
    return true;
}

void RecordingGfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                                          uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                          uint32_t transformFlags)
{
    KS_ASSERT(m_InDynamicBatch);
    const uint32_t vertexSize = GetBatchVertexSize(vertices, m_Batch.channels);
    const size_t vertexStart = m_Batch.batchVertices.size();
    const uint32_t baseVertex = static_cast<uint32_t>(vertexStart / vertexSize);
    m_Batch.batchVertices.resize(vertexStart + static_cast<size_t>(vertexCount) * vertexSize);
    AppendBatchVertices(m_Batch.batchVertices.data() + vertexStart, matrix, vertices, firstVertex, vertexCount,
                        m_Batch.channels, transformFlags);

    std::vector<uint16_t>& batchIndices = m_Batch.batchIndices;
    const size_t indexStart = batchIndices.size();
    if (m_Batch.topology == kPrimitiveQuads)
    {
        static const int kQuadCorners[6] = {0, 1, 2, 0, 2, 3};
        for (uint32_t quad = 0; quad + 4 <= indexCount; quad += 4)
        {
            for (int corner : kQuadCorners)
                batchIndices.push_back(static_cast<uint16_t>(indices[quad + corner] - firstVertex + baseVertex));
        }
    }
    else
    {
        // Room for the joins of a strip and its repeated last index.
        batchIndices.resize(indexStart + indexCount + 3);
        const size_t written = AppendBatchIndices(batchIndices.data() + indexStart, indices, indexCount, baseVertex,
                                                  firstVertex, indexStart, m_Batch.topology == kPrimitiveTriangleStrip);
        batchIndices.resize(indexStart + written);
    }
    ++m_Batch.instances;
}

void RecordingGfxDevice::EndDynamicBatching()
{
    KS_ASSERT(m_InDynamicBatch);
    m_InDynamicBatch = false;
    m_Calls.push_back(std::move(m_Batch));
}

bool RecordingGfxDevice::IsShaderActive(ShaderStage stage) const
{
    return m_HullOrDomainStage && (stage == kShaderStageHull || stage == kShaderStageDomain);
}

GfxBuffer* RecordingGfxDevice::MakeBuffer(GfxBuffer::Kind kind)
{
    Buffer* buffer = KS_NEW(Buffer, MemoryLabel::GfxDevice)(kind);
    RegisterBuffer(*buffer);
    Record(CallKind::kCreateBuffer).buffer = buffer;
    return buffer;
}

GfxBuffer* RecordingGfxDevice::CreateIndexBuffer()
{
    return MakeBuffer(GfxBuffer::kIndexBufferKind);
}

GfxBuffer* RecordingGfxDevice::CreateVertexBuffer()
{
    return MakeBuffer(GfxBuffer::kVertexBufferKind);
}

void RecordingGfxDevice::UpdateBuffer(GfxBuffer* buffer, int32_t usage, int32_t mode, uint64_t size, const void* data,
                                      uint32_t flags)
{
    Call& call = Record(CallKind::kUpdateBuffer);
    call.buffer = buffer;
    call.usage = usage;
    call.mode = mode;
    call.flags = flags;
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (bytes != nullptr)
        call.data.assign(bytes, bytes + size);
    auto& stored = static_cast<Buffer*>(buffer)->bytes;
    stored = call.data;
    buffer->SetSize(size);
}

void RecordingGfxDevice::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    Record(CallKind::kDeleteBuffer).buffer = buffer;
    UnregisterBuffer(*buffer);
    KS_DELETE(static_cast<Buffer*>(buffer), MemoryLabel::GfxDevice);
}

bool RecordingGfxDevice::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t)
{
    Record(CallKind::kCreateRenderSurface, surface->textureID).surface = surface;
    return true;
}

bool RecordingGfxDevice::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t)
{
    Record(CallKind::kCreateRenderSurface, surface->textureID).surface = surface;
    return true;
}

void RecordingGfxDevice::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    Record(CallKind::kDestroyRenderSurface, surface->textureID).surface = surface;
}
