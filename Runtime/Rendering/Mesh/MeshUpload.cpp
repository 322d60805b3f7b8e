// The device side of a mesh: its buffers, their upload and the draw ranges of its sub-meshes.

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/Batching/MeshBatching.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Mesh/SharedMeshRenderingData.h"
#include "Runtime/Rendering/Mesh/TriangleListForm.h"

#include <algorithm>
#include <cstring>

namespace
{
// Buffer update flags: the memory stays valid after the call (it lives in a retained record), and
// the second usage hint of text meshes.
constexpr uint32_t kBufferUpdateDataRetained = 0x1;
constexpr uint32_t kBufferUpdateSecondHint = 0x2;
constexpr int32_t kBufferUsageStatic = 0;
constexpr int32_t kBufferUsageDynamic = 1;

// Strips and quads get a second copy of their indices as a triangle list when uploaded; other
// topologies are drawn from their stored indices alone.
bool NeedsTriangleListForm(const SubMesh& subMesh)
{
    return subMesh.topology == kPrimitiveTriangleStrip || subMesh.topology == kPrimitiveQuads;
}

bool SubMeshIndicesInside(const SubMesh& subMesh, size_t indexBytes)
{
    // Indices are 16 bits wide, so a sub-mesh has to start on an even byte for the casts to
    // uint16_t. The sum is made in 64 bits so that a huge indexCount cannot wrap and pass:
    // firstByte 12 with 6 indices needs 24 bytes.
    return subMesh.firstByte % 2 == 0 && uint64_t(subMesh.firstByte) + 2 * uint64_t(subMesh.indexCount) <= indexBytes;
}
}

SharedMeshRenderingData* Mesh::AcquireRenderingData()
{
    // The reference belongs to the caller, who has to release it.
    m_RenderingData->AddRef();
    return m_RenderingData;
}

void Mesh::UnshareRenderingData()
{
    // The copy holds its own references to every buffer; the old record keeps its own.
    MakeThreadSharedObjectUnique(m_RenderingData, SharedMeshRenderingData::kMemoryLabel);
}

// Brings the vertex data into a form the device can take: half floats are widened where the device
// lacks them, and channels are regrouped into the streams the mesh wants. It has to run before the
// change flags are tested for an upload, because it may raise kVertexDataChanged itself.
void Mesh::PrepareVertexFormatsForDevice()
{
    const VertexData& current = m_SharedData->m_VertexData;
    VertexChannelFormats formats = current.GetChannelFormats();
    uint32_t converted = 0;
    const bool halves = GetGraphicsCaps().hasHalfVertexFormat;
    for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = current.GetChannel(channel);
        if (!info.IsValid() || info.format != kChannelFormatFloat16 || halves)
            continue;
        formats.channels[channel].format = kChannelFormatFloat;
        // A widened normal is declared with three components, whatever its half form had.
        if (channel == kShaderChannelNormal)
            formats.channels[channel].dimension = 3;
        converted |= ChannelMask(channel);
    }
    const VertexStreamsLayout layout = GetStreamsLayout();
    const VertexStreamsLayout currentStreams = current.GetStreamMasks();
    bool streamsDiffer = false;
    // The wanted masks are cut to the channels the mesh has. Without that, a layout naming an
    // absent channel would differ on each call and force a rebuild: wanted 0b111, present 0b011
    // and stored 0b011 count as equal.
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        streamsDiffer |=
            (layout.channelMasks[stream] & current.GetChannelMask()) != currentStreams.channelMasks[stream];
    if (converted != 0 || streamsDiffer)
    {
        // The record is fetched again after this call, since current refers to the one held before
        // it.
        UnshareMeshData();
        VertexData& data = m_SharedData->m_VertexData;
        if (data.Resize(data.GetVertexCount(), converted, 0, layout, formats))
            m_MeshFlags |= kVertexDataChanged;
    }
    SwizzleVertexColors();
}

// Uploads pending changes and then, for a mesh that is not readable, frees the CPU copies that no
// keep flag protects. m_IsReadable is only ever cleared here, so passing false later does not make
// the mesh readable again.
void Mesh::UploadMeshData(bool markNotReadable)
{
    if (markNotReadable)
        m_IsReadable = 0;
    ClearSkinCache();
    PrepareVertexFormatsForDevice();
    if ((m_MeshFlags & (kVertexDataChanged | kIndexDataChanged)) != 0)
        CreateDeviceBuffers();
    // Skinned meshes keep their CPU copy even when they are not readable.
    if (m_IsReadable != 0 || !m_SharedData->m_Skin.empty())
        return;
    // Without a device nothing was uploaded: the CPU copy is all there is and stays.
    if ((m_MeshFlags & (kVertexDataChanged | kIndexDataChanged)) != 0)
        return;
    // Unsharing comes before freeing, so that other holders of the record keep their bytes.
    UnshareMeshData();
    if (m_KeepVertices == 0)
        m_SharedData->m_VertexData.FreeData();
    // The swap hands the storage to a temporary, which frees it at the end of the statement.
    if (m_KeepIndices == 0)
        SharedMeshData::IndexBuffer().swap(m_SharedData->m_IndexBuffer);
}

// Uploads the parts marked in m_MeshFlags and clears the marks at the end. Without a device it
// returns with the marks still set, so a later call can do the work and UploadMeshData knows not
// to free the CPU copy.
void Mesh::CreateDeviceBuffers()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const int32_t usage = (m_MeshFlags & kDynamicGeometry) != 0 ? kBufferUsageDynamic : kBufferUsageStatic;
    const uint32_t hints = (m_MeshFlags & kSecondBufferHint) != 0 ? kBufferUpdateSecondHint : 0;
    // The device may read the retained record's memory after the calls return.
    SharedMeshData* retained = AcquireSharedMeshData();
    // Others may still draw from the old record. After this the new buffers go into a record of
    // this mesh's own, and the AcquireWritable calls replace any buffer that the two records still
    // share.
    UnshareRenderingData();
    SharedMeshRenderingData& rendering = *m_RenderingData;

    if ((m_MeshFlags & kVertexDataChanged) != 0)
    {
        ClearSkinBuffers();
        const VertexData& vertexData = retained->m_VertexData;
        const uint32_t vertexCount = vertexData.GetVertexCount();
        for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        {
            const StreamInfo& info = vertexData.GetStream(stream);
            // A stream without channels, vertices or data loses its buffer, so that no draw picks
            // up stale contents.
            if (info.channelMask == 0 || vertexCount == 0 || vertexData.GetDataPtr() == nullptr)
            {
                rendering.DeleteVertexStream(stream);
                continue;
            }
            GfxBuffer* buffer = rendering.AcquireWritableVertexBuffer(stream, info.stride);
            device->UpdateBuffer(buffer, usage, 0, uint64_t(info.stride) * vertexCount,
                                 vertexData.GetDataPtr() + info.offset, kBufferUpdateDataRetained | hints);
        }
        VertexChannelsLayout layout{};
        for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
            layout.channels[channel] = vertexData.GetChannel(channel);
        // BuildMeshDrawStreams refuses a record without a format, so a mesh becomes drawable only
        // once its vertices have passed through here.
        rendering.SetFormat(GetMeshVertexFormatManager().GetFormat(layout));
    }

    if ((m_MeshFlags & kIndexDataChanged) != 0)
    {
        const SharedMeshData::IndexBuffer& indices = retained->m_IndexBuffer;
        SharedMeshData::SubMeshes& subMeshes = retained->m_SubMeshes;
        if (indices.size() < 2)
            rendering.DeleteIndexBuffer();
        else
        {
            GfxBuffer* buffer = rendering.AcquireWritableIndexBuffer();
            const bool convert = std::any_of(subMeshes.begin(), subMeshes.end(), NeedsTriangleListForm);
            if (!convert)
                device->UpdateBuffer(buffer, usage, 0, indices.size(), indices.data(),
                                     kBufferUpdateDataRetained | hints);
            else
            {
                // The original indices stay in front, so each firstByte remains valid, and the
                // triangle lists follow them. With 200 bytes of indices, the first converted
                // sub-mesh starts at index 100, which is convertedFirstByte 200.
                dynamic_array<uint16_t> all(MemoryLabel::TempAlloc);
                all.resize_uninitialized(indices.size() / 2);
                memcpy(all.data(), indices.data(), all.size() * 2);
                for (SubMesh& subMesh : subMeshes)
                {
                    if (!NeedsTriangleListForm(subMesh))
                        continue;
                    const size_t first = all.size();
                    // A sub-mesh reaching outside the index buffer appends nothing and ends with
                    // convertedIndexCount 0, so its converted form draws nothing.
                    if (SubMeshIndicesInside(subMesh, indices.size()))
                        AppendTriangleListForm(subMesh.topology,
                                               reinterpret_cast<const uint16_t*>(indices.data() + subMesh.firstByte),
                                               subMesh.indexCount, all);
                    subMesh.convertedFirstByte = static_cast<uint32_t>(first * 2);
                    subMesh.convertedIndexCount = static_cast<uint32_t>(all.size() - first);
                }
                // A temporary array: the device copies it at once.
                device->UpdateBuffer(buffer, usage, 0, all.size() * 2, all.data(), hints);
            }
        }
    }

    device->ReleaseSharedMeshData(retained);
    // Cleared only after both parts are done, since each part tests its own flag above.
    m_MeshFlags &= static_cast<uint8_t>(~(kVertexDataChanged | kIndexDataChanged));
    ClearSkinBuffers();
}

bool Mesh::GetMeshBuffers(MeshDrawStreams& streams, uint32_t requestedChannels, Mesh* additionalStreams, bool append)
{
    streams = MeshDrawStreams();
    const bool hasCPUData = m_IsReadable != 0 || m_KeepVertices != 0;
    // Once the CPU vertices are freed, an upload would find no data and delete the streams, so
    // pending changes are uploaded only while a CPU copy is expected.
    if ((m_MeshFlags & (kVertexDataChanged | kIndexDataChanged)) != 0 && hasCPUData)
        CreateDeviceBuffers();
    // When the additional mesh is this one, its changes were handled just above.
    if (additionalStreams != nullptr && additionalStreams != this &&
        (additionalStreams->m_MeshFlags & (kVertexDataChanged | kIndexDataChanged)) != 0 &&
        (additionalStreams->m_IsReadable != 0 || additionalStreams->m_KeepVertices != 0))
        additionalStreams->CreateDeviceBuffers();
    // A view of the records for the stream builder; the mesh keeps them alive for the call.
    MeshRenderNodeData view;
    // These pointers are stored without AddRef, so the view must not go to
    // ReleaseMeshRenderNodeData, which would drop references never taken.
    view.meshData = m_SharedData;
    view.renderingData = m_RenderingData;
    if (additionalStreams != nullptr && additionalStreams->m_RenderingData != nullptr)
    {
        view.extraMeshData = additionalStreams->m_SharedData;
        view.extraRenderingData = additionalStreams->m_RenderingData;
    }
    // The last argument asks for defaults, hence the negation: with append, the set gets neither
    // default streams nor a vertex declaration.
    return BuildMeshDrawStreams(view, requestedChannels, streams, !append);
}

uint32_t Mesh::GetSubMeshCount() const
{
    return static_cast<uint32_t>(m_SharedData->m_SubMeshes.size());
}

const uint16_t* Mesh::GetSubMeshIndexPointer(uint32_t subMesh) const
{
    const SharedMeshData::SubMeshes& subMeshes = m_SharedData->m_SubMeshes;
    // The test for an empty buffer is needed on its own, because a sub-mesh with firstByte 0 and
    // no indices passes the range check even then. Indices freed by UploadMeshData therefore also
    // give null.
    if (subMesh >= subMeshes.size() || !SubMeshIndicesInside(subMeshes[subMesh], m_SharedData->m_IndexBuffer.size()) ||
        m_SharedData->m_IndexBuffer.empty())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_SharedData->m_IndexBuffer.data() + subMeshes[subMesh].firstByte);
}

DrawBuffersRange GetSubMeshDrawRange(const SubMesh& subMesh, bool convertStrips)
{
    DrawBuffersRange range;
    range.topology = subMesh.topology;
    range.firstIndexByte = subMesh.firstByte;
    range.indexCount = subMesh.indexCount;
    range.baseVertex = subMesh.baseVertex;
    range.firstVertex = subMesh.firstVertex;
    range.vertexCount = subMesh.vertexCount;
    const bool strip = subMesh.topology == kPrimitiveTriangleStrip;
    const bool quads = subMesh.topology == kPrimitiveQuads;
    if ((convertStrips && strip) || (!convertStrips && quads))
    {
        // Only the topology and the index span change; the vertex range and baseVertex serve both
        // forms. CreateDeviceBuffers fills in the converted fields.
        range.topology = kPrimitiveTriangles;
        range.firstIndexByte = subMesh.convertedFirstByte;
        range.indexCount = subMesh.convertedIndexCount;
    }
    return range;
}

DrawBuffersRange Mesh::GetSubMeshDrawRange(uint32_t subMesh, bool convertStrips) const
{
    KS_ASSERT(subMesh < GetSubMeshCount());
    // The leading :: picks the free function, which this member would otherwise hide.
    return ::GetSubMeshDrawRange(m_SharedData->m_SubMeshes[subMesh], convertStrips);
}

// Counts from the stored topology and indices, not from the converted triangle lists.
uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t count = 0;
    for (const SubMesh& subMesh : m_SharedData->m_SubMeshes)
        count += ::GetPrimitiveCount(subMesh.topology, subMesh.indexCount);
    return count;
}
