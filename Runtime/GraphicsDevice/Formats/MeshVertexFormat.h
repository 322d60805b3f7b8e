#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/VertexDeclarationCache.h"

#include <cstdint>
#include <map>

class GfxDevice;

// The vertex streams of one draw as the device takes them: the index buffer, the streams in
// declaration order (the mesh's own, then default streams for channels it lacks) and the
// declaration matching them.
struct MeshDrawStreams
{
    GfxBuffer* indexBuffer = nullptr;
    uint32_t streamCount = 0;
    VertexStreamSource streams[kMaxDrawStreams] = {};
    VertexDeclaration* declaration = nullptr;
};

// One distinct channel layout of vertex data, with the device declarations made for it by the
// channels a shader requested (and an optional second format drawn with it), cached by key.
class MeshVertexFormat
{
public:
    MeshVertexFormat(uint32_t id, const VertexChannelsLayout& layout, bool useRealDevice);
    MeshVertexFormat(const MeshVertexFormat&) = delete;
    MeshVertexFormat& operator=(const MeshVertexFormat&) = delete;

    // The declaration for drawing this format's streams (then the extra format's) to a shader
    // reading the requested channels: missing texture coordinates read the highest lower set that
    // exists, other missing channels the device's default streams when it has them.
    VertexDeclaration* GetVertexDeclaration(uint32_t requestedChannels, const MeshVertexFormat* extra);
    // The same, asking the given device (a device's own format).
    VertexDeclaration* GetVertexDeclaration(GfxDevice& device, uint32_t requestedChannels,
                                            const MeshVertexFormat* extra);
    uint32_t GetStreamCount() const;

    uint32_t GetId() const { return m_Id; }
    uint32_t GetAvailableChannels() const { return m_AvailableChannels; }
    const VertexChannelsLayout& GetLayout() const { return m_Layout; }
    // Forgets the cached declarations (their device is going away).
    void ClearDeclarations() { m_Declarations.clear(); }

private:
    struct CachedDeclaration
    {
        uint64_t key;
        VertexDeclaration* declaration;
    };

    VertexChannelsLayout BuildDeclarationLayout(uint32_t mask, const MeshVertexFormat* extra) const;

    uint32_t m_Id;
    uint32_t m_AvailableChannels;
    VertexChannelsLayout m_Layout;
    dynamic_array<CachedDeclaration> m_Declarations;
    bool m_UseRealDevice;
};

// Interns each distinct channel layout once as a format; formats live until shutdown.
class MeshVertexFormatManager
{
public:
    MeshVertexFormatManager() = default;
    ~MeshVertexFormatManager();
    MeshVertexFormatManager(const MeshVertexFormatManager&) = delete;
    MeshVertexFormatManager& operator=(const MeshVertexFormatManager&) = delete;

    MeshVertexFormat* GetFormat(const VertexChannelsLayout& layout);
    // The format of the default single-stream layout of the channels (default formats, packed in
    // channel order in stream 0).
    MeshVertexFormat* GetFormatForChannelMask(uint32_t channelMask);
    // Every format's cached declarations are dropped: a device is destroyed with its declarations.
    void ClearDeclarationCaches();

private:
    std::map<VertexChannelsLayout, MeshVertexFormat*, VertexChannelsLayoutLess> m_Formats;
    uint32_t m_LastId = 0;
};

MeshVertexFormatManager& GetMeshVertexFormatManager();

// Appends to the streams the device's default streams for requested channels that the data
// lacks (group 1 serves normals and tangents, group 0 the rest), in order of first need.
void AddDefaultVertexStreams(GfxDevice& device, MeshDrawStreams& streams, uint32_t vertexCount,
                             uint32_t requestedChannels, uint32_t availableChannels);
// The same for a draw range: the streams must reach its base vertex + first vertex + vertex count.
void AddDefaultVertexStreamsForRange(GfxDevice& device, MeshDrawStreams& streams, const DrawBuffersRange& range,
                                     uint32_t requestedChannels, uint32_t availableChannels);
