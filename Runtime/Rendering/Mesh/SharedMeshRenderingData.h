#pragma once

#include "Runtime/CoreServices/Threads/ThreadSharedObject.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxBuffer;
class MeshVertexFormat;
class SharedMeshData;
struct MeshDrawStreams;

// A device buffer held by every rendering record that uses it: a record replaced while render
// nodes still hold it shares its buffers with its successor, and the last holder deletes each
// buffer once, through the current device.
class SharedGfxBuffer : public ThreadSharedObject
{
public:
    explicit SharedGfxBuffer(GfxBuffer* buffer) : m_Buffer(buffer) {}
    ~SharedGfxBuffer() override;

    GfxBuffer* Get() const { return m_Buffer; }

private:
    GfxBuffer* m_Buffer;
};

// A mesh's device buffers (one index buffer, one vertex buffer per stream) and the format of its
// channel layout. Owned by the mesh and retained by the render nodes drawing from it.
class SharedMeshRenderingData : public ThreadSharedObject
{
public:
    static constexpr MemoryLabel kMemoryLabel = MemoryLabel::VertexData;

    SharedMeshRenderingData();
    // A fresh record over the same buffers, stream strides and format (for a mesh that changes its
    // data while render nodes still hold the old record).
    SharedMeshRenderingData(const SharedMeshRenderingData& source);
    ~SharedMeshRenderingData() override;

    GfxBuffer* GetIndexBuffer() const { return m_IndexBuffer != nullptr ? m_IndexBuffer->Get() : nullptr; }
    VertexStreamSource GetStream(int stream) const;
    MeshVertexFormat* GetFormat() const { return m_Format; }
    void SetFormat(MeshVertexFormat* format) { m_Format = format; }

    // Takes a new index buffer from the device (the old one is let go) and returns it.
    GfxBuffer* CreateIndexBuffer();
    // The buffer an upload may overwrite: the current one while no other record shares it, else
    // a new one from the device (the shared one stays with the records still drawing from it).
    GfxBuffer* AcquireWritableIndexBuffer();
    GfxBuffer* AcquireWritableVertexBuffer(int stream, uint32_t stride);
    void DeleteIndexBuffer();
    // Takes the buffer for the stream (the old one is let go).
    void SetVertexStream(int stream, GfxBuffer* buffer, uint32_t stride);
    void DeleteVertexStream(int stream);
    // Lets go of every buffer and forgets the format.
    void ReleaseBuffers();

private:
    struct Stream
    {
        SharedGfxBuffer* buffer = nullptr;
        uint32_t stride = 0;
    };

    SharedGfxBuffer* m_IndexBuffer;
    Stream m_Streams[kMaxVertexStreams];
    MeshVertexFormat* m_Format;
};

// What a mesh render node draws from. Each record is retained while the node holds it.
struct MeshRenderNodeData
{
    SharedMeshData* meshData = nullptr;
    SharedMeshData* extraMeshData = nullptr;
    SharedMeshRenderingData* renderingData = nullptr;
    SharedMeshRenderingData* extraRenderingData = nullptr;
    int32_t rendererInstanceID = 0;
    // Skinned meshes draw stream 0 from their skinned vertices instead.
    GfxBuffer* overrideVertexBuffer = nullptr;
};

// Retains the mesh's records (and those of the additional-streams mesh, when given).
void FillMeshRenderNodeData(MeshRenderNodeData& node, SharedMeshData& meshData, SharedMeshRenderingData& renderingData,
                            SharedMeshData* extraMeshData, SharedMeshRenderingData* extraRenderingData,
                            int32_t rendererInstanceID, GfxBuffer* overrideVertexBuffer);
// Gives every retained record back and empties the node.
void ReleaseMeshRenderNodeData(MeshRenderNodeData& node);

// The most vertex streams one mesh draw binds.
constexpr uint32_t kMaxMeshDrawStreams = 4;

// The streams and declaration of one draw of the node to a shader reading the requested channels:
// the mesh's streams, the additional mesh's, then default streams for missing channels. False,
// with an empty set, when the mesh has no vertices or no format, when the draw would need more
// than kMaxMeshDrawStreams streams, and when there is nothing to draw from. Without withDefaults
// the default streams and the declaration are left to the caller.
bool BuildMeshDrawStreams(const MeshRenderNodeData& node, uint32_t requestedChannels, MeshDrawStreams& streams,
                          bool withDefaults = true);

// Area-weighted vertex normals of the triangles; a vertex no triangle reaches gets (0, 0, 0).
// Triangles naming a vertex at or past the count are skipped.
// Positions and normals are float triples at the given byte strides.
void CalculateVertexNormals(const uint8_t* positions, uint32_t positionStride, const uint32_t* triangles,
                            uint32_t vertexCount, uint32_t triangleCount, uint8_t* normals, uint32_t normalStride);
