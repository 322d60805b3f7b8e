/*
 * Keeps the device buffers of a mesh in a reference-counted record and turns such records into the
 * set of streams for a draw. Each device buffer sits in a SharedGfxBuffer holder, so copies of a
 * record can share buffers, and the last release deletes the buffer on the device. A buffer is
 * written in place only while one holder reference exists; otherwise a new one takes its slot.
 * Render nodes hold references to mesh and rendering records from FillMeshRenderNodeData until
 * ReleaseMeshRenderNodeData, and BuildMeshDrawStreams reads them in between. Vertex normals are
 * also computed here, on plain memory.
 */
#include "Runtime/Rendering/Mesh/SharedMeshRenderingData.h"

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace
{
// Takes the pointer by reference and clears it, so that the same reference cannot be released
// twice.
void LetGo(SharedGfxBuffer*& buffer)
{
    if (buffer != nullptr)
        buffer->Release(SharedMeshRenderingData::kMemoryLabel);
    buffer = nullptr;
}

SharedGfxBuffer* Share(GfxBuffer* buffer)
{
    // A null device buffer gets no holder, so a slot filled through here is either empty or has a
    // real buffer.
    return buffer != nullptr ? KS_NEW(SharedGfxBuffer, SharedMeshRenderingData::kMemoryLabel)(buffer) : nullptr;
}

// Copies the record's streams after those already in the set, stopping at the first unused one.
// False when they would not fit.
bool AppendStreams(const SharedMeshRenderingData& data, MeshDrawStreams& streams, uint32_t& appended)
{
    appended = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const VertexStreamSource source = data.GetStream(stream);
        if (source.buffer == nullptr)
            break;
        // The streams copied so far stay in the set when this fails; BuildMeshDrawStreams then
        // resets the whole set.
        if (streams.streamCount >= kMaxMeshDrawStreams)
            return false;
        streams.streams[streams.streamCount++] = source;
        ++appended;
    }
    return true;
}

// How many default streams the missing channels need: one per group that has a missing channel.
uint32_t DefaultStreamsNeeded(uint32_t requested, uint32_t available)
{
    // Only channels in the device's extra mask count. If normal, tangent and one other such
    // channel are missing, the result is 2; if only normal and tangent are missing, they share one
    // stream and the result is 1.
    const uint32_t missing = requested & ~available & GetGraphicsCaps().extraVertexChannelMask;
    constexpr uint32_t kGroupOne = ChannelMask(kShaderChannelNormal) | ChannelMask(kShaderChannelTangent);
    return ((missing & kGroupOne) != 0 ? 1u : 0u) + ((missing & ~kGroupOne) != 0 ? 1u : 0u);
}
}

SharedGfxBuffer::~SharedGfxBuffer()
{
    // Without a device there is nothing left to delete the buffer on.
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteBuffer(m_Buffer);
}

SharedMeshRenderingData::SharedMeshRenderingData() : m_IndexBuffer(nullptr), m_Format(nullptr) {}

SharedMeshRenderingData::SharedMeshRenderingData(const SharedMeshRenderingData& source)
    : ThreadSharedObject(),
      m_IndexBuffer(source.m_IndexBuffer),
      m_Format(source.m_Format)
{
    if (m_IndexBuffer != nullptr)
        m_IndexBuffer->AddRef();
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        m_Streams[stream] = source.m_Streams[stream];
        if (m_Streams[stream].buffer != nullptr)
            m_Streams[stream].buffer->AddRef();
    }
}

SharedMeshRenderingData::~SharedMeshRenderingData()
{
    ReleaseBuffers();
}

VertexStreamSource SharedMeshRenderingData::GetStream(int stream) const
{
    // The index is not checked and must lie below kMaxVertexStreams. The returned buffer pointer
    // carries no reference, so it is good only while the record holds the buffer.
    const Stream& entry = m_Streams[stream];
    return VertexStreamSource{entry.buffer != nullptr ? entry.buffer->Get() : nullptr, entry.stride};
}

GfxBuffer* SharedMeshRenderingData::CreateIndexBuffer()
{
    LetGo(m_IndexBuffer);
    GfxDevice* device = GetGfxDevice();
    m_IndexBuffer = Share(device != nullptr ? device->CreateIndexBuffer() : nullptr);
    return GetIndexBuffer();
}

GfxBuffer* SharedMeshRenderingData::AcquireWritableIndexBuffer()
{
    // A buffer shared with a copy of this record must not be written, as that would change what
    // the other holder draws. In that case only this record's reference is dropped and a new
    // buffer is created.
    if (m_IndexBuffer != nullptr && m_IndexBuffer->IsUnique() && m_IndexBuffer->Get() != nullptr)
        return m_IndexBuffer->Get();
    return CreateIndexBuffer();
}

GfxBuffer* SharedMeshRenderingData::AcquireWritableVertexBuffer(int stream, uint32_t stride)
{
    Stream& entry = m_Streams[stream];
    if (entry.buffer != nullptr && entry.buffer->IsUnique() && entry.buffer->Get() != nullptr)
    {
        // The stride may have changed with the vertex layout even though the buffer is reused.
        entry.stride = stride;
        return entry.buffer->Get();
    }
    GfxDevice* device = GetGfxDevice();
    SetVertexStream(stream, device != nullptr ? device->CreateVertexBuffer() : nullptr, stride);
    // entry refers to the slot that SetVertexStream has just filled, so this reads the new buffer,
    // or null if none could be made.
    return entry.buffer != nullptr ? entry.buffer->Get() : nullptr;
}

void SharedMeshRenderingData::DeleteIndexBuffer()
{
    LetGo(m_IndexBuffer);
}

// Takes over the buffer, which is deleted with its holder. It must not already belong to another
// holder, or it would be deleted twice.
void SharedMeshRenderingData::SetVertexStream(int stream, GfxBuffer* buffer, uint32_t stride)
{
    LetGo(m_Streams[stream].buffer);
    m_Streams[stream].buffer = Share(buffer);
    m_Streams[stream].stride = buffer != nullptr ? stride : 0;
}

void SharedMeshRenderingData::DeleteVertexStream(int stream)
{
    LetGo(m_Streams[stream].buffer);
    m_Streams[stream].stride = 0;
}

void SharedMeshRenderingData::ReleaseBuffers()
{
    DeleteIndexBuffer();
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        DeleteVertexStream(stream);
    // The format is simply forgotten, because the record never took a reference on it.
    m_Format = nullptr;
}

void FillMeshRenderNodeData(MeshRenderNodeData& node, SharedMeshData& meshData, SharedMeshRenderingData& renderingData,
                            SharedMeshData* extraMeshData, SharedMeshRenderingData* extraRenderingData,
                            int32_t rendererInstanceID, GfxBuffer* overrideVertexBuffer)
{
    // The references taken here keep the records alive while the node exists, even if the mesh
    // moves on to new ones. ReleaseMeshRenderNodeData must be called once to balance them.
    meshData.AddRef();
    renderingData.AddRef();
    node.meshData = &meshData;
    node.renderingData = &renderingData;
    node.extraMeshData = nullptr;
    node.extraRenderingData = nullptr;
    // The extra records go in as a pair or not at all, since their streams are of use only
    // together with their channel mask.
    if (extraMeshData != nullptr && extraRenderingData != nullptr)
    {
        extraMeshData->AddRef();
        extraRenderingData->AddRef();
        node.extraMeshData = extraMeshData;
        node.extraRenderingData = extraRenderingData;
    }
    node.rendererInstanceID = rendererInstanceID;
    // No reference is taken on the override buffer, so the caller has to keep it alive as long as
    // the node is used.
    node.overrideVertexBuffer = overrideVertexBuffer;
}

void ReleaseMeshRenderNodeData(MeshRenderNodeData& node)
{
    if (node.meshData != nullptr)
        node.meshData->Release(MemoryLabel::VertexData);
    if (node.extraMeshData != nullptr)
        node.extraMeshData->Release(MemoryLabel::VertexData);
    if (node.renderingData != nullptr)
        node.renderingData->Release(SharedMeshRenderingData::kMemoryLabel);
    if (node.extraRenderingData != nullptr)
        node.extraRenderingData->Release(SharedMeshRenderingData::kMemoryLabel);
    // Resetting the node makes a second release harmless.
    node = MeshRenderNodeData();
}

// Gathers the streams in a fixed order: the mesh's own, then those of the extra mesh, then
// defaults for channels still missing. The result is false, with no streams set, when the mesh has
// no format, no vertices or no device, or when the set would overflow.
bool BuildMeshDrawStreams(const MeshRenderNodeData& node, uint32_t requestedChannels, MeshDrawStreams& streams,
                          bool withDefaults)
{
    streams = MeshDrawStreams();
    const SharedMeshRenderingData* rendering = node.renderingData;
    GfxDevice* device = GetGfxDevice();
    if (rendering == nullptr || rendering->GetFormat() == nullptr || node.meshData == nullptr ||
        node.meshData->m_VertexData.GetVertexCount() == 0 || device == nullptr)
        return false;
    streams.indexBuffer = rendering->GetIndexBuffer();
    uint32_t appended = 0;
    bool fits = AppendStreams(*rendering, streams, appended);
    if (node.overrideVertexBuffer != nullptr)
    {
        // Replaces only the buffer of stream 0 and keeps its stride, so the override needs the
        // same vertex layout as the stream it stands in for.
        streams.streams[0].buffer = node.overrideVertexBuffer;
        if (streams.streamCount == 0)
            streams.streamCount = 1;
    }
    uint32_t available = node.meshData->m_VertexData.GetChannelMask();
    const MeshVertexFormat* extraFormat = nullptr;
    if (fits && node.extraRenderingData != nullptr)
    {
        fits = AppendStreams(*node.extraRenderingData, streams, appended);
        // The extra channels count as available only if streams really came with them; otherwise
        // their defaults would be left out with nothing to read instead.
        if (fits && appended != 0)
        {
            if (node.extraMeshData != nullptr)
                available |= node.extraMeshData->m_VertexData.GetChannelMask();
            extraFormat = node.extraRenderingData->GetFormat();
        }
    }
    // Refused rather than drawn with streams the set cannot hold.
    if (!fits || streams.streamCount + DefaultStreamsNeeded(requestedChannels, available) > kMaxMeshDrawStreams)
    {
        streams = MeshDrawStreams();
        return false;
    }
    if (withDefaults)
    {
        const uint32_t vertexCount = node.meshData->m_VertexData.GetVertexCount();
        AddDefaultVertexStreams(*device, streams, vertexCount, requestedChannels, available);
        streams.declaration = rendering->GetFormat()->GetVertexDeclaration(*device, requestedChannels, extraFormat);
    }
    return streams.indexBuffer != nullptr || streams.streamCount != 0;
}

// Works in three passes: clear the normals, add each triangle's normal to its three corners, then
// scale the sums to unit length. Vertices are reached through byte strides and memcpy, so both
// arrays may be interleaved with other data and need no alignment.
void CalculateVertexNormals(const uint8_t* positions, uint32_t positionStride, const uint32_t* triangles,
                            uint32_t vertexCount, uint32_t triangleCount, uint8_t* normals, uint32_t normalStride)
{
    auto position = [&](uint32_t i) {
        Vector3f p;
        memcpy(&p, positions + uint64_t(i) * positionStride, sizeof(p));
        return p;
    };
    auto normalAt = [&](uint32_t i) { return normals + uint64_t(i) * normalStride; };
    const Vector3f zero(0, 0, 0);
    for (uint32_t i = 0; i < vertexCount; ++i)
        memcpy(normalAt(i), &zero, sizeof(zero));
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t* corner = triangles + uint64_t(t) * 3;
        // One index out of range drops the whole triangle, which keeps all reads and writes inside
        // the vertex arrays.
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount)
            continue;
        const Vector3f p0 = position(corner[0]);
        // Not normalised: larger triangles weigh more.
        const Vector3f n = Cross(position(corner[1]) - p0, position(corner[2]) - p0);
        for (int k = 0; k < 3; ++k)
        {
            Vector3f sum;
            memcpy(&sum, normalAt(corner[k]), sizeof(sum));
            sum += n;
            memcpy(normalAt(corner[k]), &sum, sizeof(sum));
        }
    }
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        Vector3f n;
        memcpy(&n, normalAt(i), sizeof(n));
        const float squared = SqrMagnitude(n);
        // A vertex without triangles, or whose normals cancel out, keeps a zero normal instead of
        // being divided by zero.
        if (squared != 0.0f)
            n *= 1.0f / std::sqrt(squared);
        memcpy(normalAt(i), &n, sizeof(n));
    }
}
