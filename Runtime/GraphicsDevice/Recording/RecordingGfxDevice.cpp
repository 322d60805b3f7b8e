/*
 * Turns intercepted device calls into entries appended to one list, copying caller memory such as
 * upload bytes, streams and ranges so that an entry outlives the call. Buffers are objects that
 * hold their bytes in a vector: updates and mapped writes change those bytes, and a draw copies
 * them into its entry. Buffer, surface and declaration pointers in entries are not owned and can
 * outlast their objects, so they serve for comparison.
 */
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GenericDynamicVBO.h"

#include <cstring>

RecordingGfxDevice::~RecordingGfxDevice()
{
    // Called here because virtual calls made during the release still reach this class's
    // overrides, and m_Calls still exists. In the base destructor neither would hold.
    ReleaseBaseResources();
}

// The reference points into m_Calls and is valid only until the next entry is added or the list is
// cleared, so a caller fills in its fields before anything else records.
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
    // The caller's bytes may be gone after the call, so the copied shape must not keep pointing at
    // them. An upload with null data leaves the entry's data empty while upload.size keeps the
    // size that was passed.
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

std::vector<RecordingGfxDevice::Call> RecordingGfxDevice::GetCallsOfKind(CallKind kind) const
{
    // The entries are copied whole, so the result survives ClearCalls and later recording.
    std::vector<Call> calls;
    for (const Call& call : m_Calls)
    {
        if (call.kind == kind)
            calls.push_back(call);
    }
    return calls;
}

void RecordingGfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, uint32_t transformType)
{
    Call& call = Record(CallKind::kSetWorldMatrix);
    memcpy(call.matrix, matrix.m_Data, sizeof(call.matrix));
    call.transformFlags = transformType;
    // The null device still receives the call, so recording adds to its handling instead of
    // replacing it.
    NullGfxDevice::SetWorldMatrixAndType(matrix, transformType);
}

void RecordingGfxDevice::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                     const ShaderChannelAssignments& assignments)
{
    Call& call = Record(CallKind::kDrawBuffers);
    call.indexBuffer = indexBuffer;
    call.streams.assign(streams, streams + streamCount);
    call.ranges.assign(ranges, ranges + rangeCount);
    call.declaration = declaration;
    call.assignments = assignments;
    // The downcast relies on both create methods going through MakeBuffer, which makes only Buffer
    // objects; a buffer from another device must not be passed in. With three streams, all three
    // descriptions are kept but only the bytes of streams[0].
    if (streamCount > 0 && streams[0].buffer != nullptr)
        call.vertexBytes = static_cast<Buffer*>(streams[0].buffer)->bytes;
    if (indexBuffer != nullptr)
        call.indexBytes = static_cast<Buffer*>(indexBuffer)->bytes;
}

void RecordingGfxDevice::AddBatchingStats(int32_t primitives, int32_t vertices, int32_t objects)
{
    Call& call = Record(CallKind::kAddBatchingStats);
    call.primitives = primitives;
    call.vertices = vertices;
    // The object count is stored in the field named instances, by both statistics calls.
    call.instances = objects;
    NullGfxDevice::AddBatchingStats(primitives, vertices, objects);
}

void RecordingGfxDevice::AddBatchingStatsB(int32_t primitives, int32_t vertices, int32_t objects)
{
    Call& call = Record(CallKind::kAddBatchingStatsB);
    call.primitives = primitives;
    call.vertices = vertices;
    call.instances = objects;
    NullGfxDevice::AddBatchingStatsB(primitives, vertices, objects);
}

VertexDeclaration* RecordingGfxDevice::GetVertexDeclaration(const VertexChannelsLayout& layout)
{
    // Declarations come from this device's own cache, and asking for one leaves no entry in the
    // list.
    return m_Declarations.GetVertexDeclaration(layout);
}

VertexDeclaration* RecordingGfxDevice::DeclarationCache::CreateVertexDeclaration(const VertexChannelsLayout& layout)
{
    return KS_NEW(Declaration, MemoryLabel::GfxDevice)(layout);
}

void RecordingGfxDevice::DeclarationCache::DestroyVertexDeclaration(VertexDeclaration* declaration)
{
    KS_DELETE(declaration, MemoryLabel::GfxDevice);
}

bool RecordingGfxDevice::IsShaderActive(ShaderStage stage) const
{
    // The one flag answers for both the hull and the domain stage; for other stages, vertex
    // included, the answer is false.
    return m_HullOrDomainStage && (stage == kShaderStageHull || stage == kShaderStageDomain);
}

GfxBuffer* RecordingGfxDevice::MakeBuffer(GfxBuffer::Kind kind)
{
    Buffer* buffer = KS_NEW(Buffer, MemoryLabel::GfxDevice)(kind);
    // Registration with the base class is undone by UnregisterBuffer in DeleteBuffer. A new buffer
    // has no bytes until its first update.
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
    // An update replaces the whole contents. With null data and size 64, call.data is empty, so
    // the old bytes are dropped and resize fills the buffer with 64 zeros, while the entry records
    // no bytes.
    stored = call.data;
    stored.resize(size);
    // Keeps GetSize equal to the length of the byte vector, which the bounds check in
    // BeginBufferWrite depends on.
    buffer->SetSize(size);
}

void* RecordingGfxDevice::BeginBufferWrite(GfxBuffer* buffer, uint64_t offset, uint64_t size)
{
    // Recorded before the checks, so refused writes appear in the list as well.
    Call& call = Record(CallKind::kBeginBufferWrite);
    call.buffer = buffer;
    call.offset = offset;
    call.size = size;
    // The offset is tested first so that the subtraction cannot wrap, and offset + size is never
    // formed because it could overflow. In a buffer of 100 bytes at offset 80, a size of 20 is
    // accepted and 21 is refused.
    if (buffer == nullptr || m_BufferWritesFail || offset > buffer->GetSize() || size > buffer->GetSize() - offset)
        return nullptr;
    // The caller writes straight into the stored bytes, which leaves EndBufferWrite nothing to
    // copy. An update or delete of the buffer can invalidate the pointer.
    return static_cast<Buffer*>(buffer)->bytes.data() + offset;
}

void RecordingGfxDevice::EndBufferWrite(GfxBuffer* buffer, uint64_t bytesWritten)
{
    Call& call = Record(CallKind::kEndBufferWrite);
    call.buffer = buffer;
    call.size = bytesWritten;
}

DynamicVBO* RecordingGfxDevice::CreateDynamicVBO()
{
    return KS_NEW(GenericDynamicVBO, MemoryLabel::GfxDevice)(
        *this, static_cast<GenericDynamicVBO::BufferMode>(m_DynamicVBOMode), m_MinVertexBytes, m_MinIndexBytes);
}

void RecordingGfxDevice::SetDynamicVBOConfiguration(int32_t mode, uint32_t minVertexBytes, uint32_t minIndexBytes)
{
    // A dynamic buffer receives its mode and sizes when it is constructed, so the current one is
    // released and the new values apply to the next one created.
    ReleaseDynamicVBO();
    m_DynamicVBOMode = mode;
    m_MinVertexBytes = minVertexBytes;
    m_MinIndexBytes = minIndexBytes;
}

void RecordingGfxDevice::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    Record(CallKind::kDeleteBuffer).buffer = buffer;
    // Must come before the delete, since it takes a reference to the live buffer.
    UnregisterBuffer(*buffer);
    KS_DELETE(static_cast<Buffer*>(buffer), MemoryLabel::GfxDevice);
}

bool RecordingGfxDevice::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int32_t)
{
    // Colour and depth surfaces share one call kind, and the format is not recorded; the surface
    // pointer is what tells entries apart.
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

uint32_t RecordingGfxDevice::InsertCPUFence()
{
    // The counter holds the last id handed out, and ClearCalls does not restart it.
    Record(CallKind::kInsertCPUFence).fence = ++m_LastCPUFence;
    return m_LastCPUFence;
}

void RecordingGfxDevice::WaitOnCPUFence(uint32_t fence)
{
    // Returns at once: the wait is only noted, whether or not the fence was ever inserted.
    Record(CallKind::kWaitOnCPUFence).fence = fence;
}
