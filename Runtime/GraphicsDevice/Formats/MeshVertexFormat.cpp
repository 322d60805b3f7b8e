/*
 * Turns a mesh's channel layout and the channels a shader requests into a device vertex
 * declaration, and appends default streams for channels the data lacks. Equal layouts share one
 * format and so one cache of declarations. A request is masked and looked up in that cache; on a
 * miss a full layout is built and handed to the device. The layout builder and the code that
 * appends default streams use the same channel grouping, because stream numbers in a declaration
 * refer to positions in the draw's stream array.
 */
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <algorithm>

namespace
{
constexpr uint32_t kTexCoordChannels = 0x78;

// Normals and tangents read the second default stream, everything else the first.
int DefaultStreamGroup(int channel)
{
    // The result indexes two-element arrays in the callers, so it must stay 0 or 1.
    return channel == kShaderChannelNormal || channel == kShaderChannelTangent ? 1 : 0;
}

uint32_t AvailableChannelsOf(const VertexChannelsLayout& layout)
{
    uint32_t mask = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (layout.channels[channel].dimension != 0)
            mask |= ChannelMask(channel);
    }
    return mask;
}
}

// The mask is computed from the parameter because m_Layout is initialised after
// m_AvailableChannels.
MeshVertexFormat::MeshVertexFormat(uint32_t id, const VertexChannelsLayout& layout, bool useRealDevice)
    : m_Id(id),
      m_AvailableChannels(AvailableChannelsOf(layout)),
      m_Layout(layout),
      m_Declarations(MemoryLabel::Geometry),
      m_UseRealDevice(useRealDevice)
{
}

uint32_t MeshVertexFormat::GetStreamCount() const
{
    uint32_t highest = 0;
    // Stopping early relies on channel masks growing with the channel number.
    for (int channel = 0; channel < kShaderChannelCount && ChannelMask(channel) <= m_AvailableChannels; ++channel)
    {
        const ChannelInfo& info = m_Layout.channels[channel];
        if (info.dimension != 0)
            highest = std::max<uint32_t>(highest, info.stream);
    }
    // Streams are numbered from 0, so the count is the highest number plus one; a layout without
    // channels still counts as one stream.
    return highest + 1;
}

VertexChannelsLayout MeshVertexFormat::BuildDeclarationLayout(uint32_t mask, const MeshVertexFormat* extra) const
{
    // Stream numbers run through this format, then the extra one, then the defaults. With streams
    // 0 and 1 here and a single stream 0 in the extra format, that stream becomes 2 and the first
    // default stream 3.
    uint32_t nextStream = GetStreamCount();
    VertexChannelsLayout extraLayout = {};
    if (extra != nullptr)
    {
        extraLayout = extra->m_Layout;
        for (ChannelInfo& info : extraLayout.channels)
        {
            if (info.dimension != 0)
                info.stream = static_cast<uint8_t>(info.stream + nextStream);
        }
        nextStream += extra->GetStreamCount();
    }
    const uint32_t defaultChannels = GetGraphicsCaps().extraVertexChannelMask;
    VertexChannelsLayout output = {};
    int groupStream[2] = {-1, -1};
    const ChannelInfo* lastTexCoord = nullptr;
    for (int channel = 0; channel < kShaderChannelCount && ChannelMask(channel) <= mask; ++channel)
    {
        const uint32_t bit = ChannelMask(channel);
        // Where both formats have a channel, the extra format's wins.
        const ChannelInfo* candidate = extra != nullptr && extraLayout.channels[channel].dimension != 0
                                           ? &extraLayout.channels[channel]
                                           : &m_Layout.channels[channel];
        const bool present = candidate->dimension != 0;
        // Recorded before the request test below, so a set the shader did not ask for can still
        // stand in for a higher one: with only the first set present, a request for the second
        // alone reads the first.
        if ((bit & kTexCoordChannels) != 0 && present)
            lastTexCoord = candidate;
        if ((bit & mask) == 0)
            continue;
        if (present)
            output.channels[channel] = *candidate;
        else if ((bit & kTexCoordChannels) != 0 && lastTexCoord != nullptr)
            output.channels[channel] = *lastTexCoord;
        else if ((bit & defaultChannels) != 0)
        {
            // A group gets its stream number on first need, and its later channels reuse it.
            int& stream = groupStream[DefaultStreamGroup(channel)];
            if (stream < 0)
                stream = static_cast<int>(nextStream++);
            // Normal and tangent share one default stream at offsets 0 and 4; in the other, colour
            // is at 0 and the remaining channels at 4.
            const uint8_t offset = channel == kShaderChannelNormal || channel == kShaderChannelColor ? 0 : 4;
            output.channels[channel] = ChannelInfo{static_cast<uint8_t>(stream), offset, kChannelFormatColor, 4};
        }
    }
    return output;
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(uint32_t requestedChannels, const MeshVertexFormat* extra)
{
    GfxDevice* device = m_UseRealDevice ? GetRealGfxDevice() : GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    return GetVertexDeclaration(*device, requestedChannels, extra);
}

VertexDeclaration* MeshVertexFormat::GetVertexDeclaration(GfxDevice& device, uint32_t requestedChannels,
                                                          const MeshVertexFormat* extra)
{
    // Bits outside these three sets are dropped, so requests that differ only in them share a
    // cache entry.
    const uint32_t mask =
        requestedChannels & (m_AvailableChannels | GetGraphicsCaps().extraVertexChannelMask | kTexCoordChannels);
    // The extra format's id fills the high half: mask 0x9 with id 2 gives 0x200000009. The
    // manager's ids start at 1, so a zero high half means no extra format. The key holds no
    // device, so the cache must serve one device between clears.
    const uint64_t key = mask | (extra != nullptr ? uint64_t(extra->m_Id) << 32 : 0);
    CachedDeclaration* position =
        std::lower_bound(m_Declarations.begin(), m_Declarations.end(), key,
                         [](const CachedDeclaration& entry, uint64_t value) { return entry.key < value; });
    if (position != m_Declarations.end() && position->key == key)
        return position->declaration;
    VertexDeclaration* declaration = device.GetVertexDeclaration(BuildDeclarationLayout(mask, extra));
    // Inserting at the lower bound keeps the array sorted by key, which the binary search needs.
    const size_t index = static_cast<size_t>(position - m_Declarations.begin());
    *m_Declarations.insert_uninitialized(index, 1) = CachedDeclaration{key, declaration};
    return declaration;
}

MeshVertexFormatManager::~MeshVertexFormatManager()
{
    for (auto& entry : m_Formats)
        KS_DELETE(entry.second, MemoryLabel::Geometry);
}

MeshVertexFormat* MeshVertexFormatManager::GetFormat(const VertexChannelsLayout& layout)
{
    // The lower bound is not less than the layout, so one more comparison the other way settles
    // equality. On a miss the same position serves as the insertion hint.
    auto position = m_Formats.lower_bound(layout);
    if (position != m_Formats.end() && !VertexChannelsLayoutLess()(layout, position->first))
        return position->second;
    MeshVertexFormat* format = KS_NEW(MeshVertexFormat, MemoryLabel::Geometry)(++m_LastId, layout, false);
    m_Formats.emplace_hint(position, layout, format);
    return format;
}

MeshVertexFormat* MeshVertexFormatManager::GetFormatForChannelMask(uint32_t channelMask)
{
    VertexChannelsLayout layout;
    BuildSingleStreamLayout(channelMask, kDefaultVertexChannelFormats, layout.channels);
    return GetFormat(layout);
}

void MeshVertexFormatManager::ClearDeclarationCaches()
{
    // Formats and their ids survive, so pointers to them stay valid and declarations are made
    // again on demand.
    for (auto& entry : m_Formats)
        entry.second->ClearDeclarations();
}

MeshVertexFormatManager& GetMeshVertexFormatManager()
{
    // Formats live until the process ends; the manager is never destroyed.
    static MeshVertexFormatManager* manager = KS_NEW(MeshVertexFormatManager, MemoryLabel::Default)();
    return *manager;
}

void AddDefaultVertexStreams(GfxDevice& device, MeshDrawStreams& streams, uint32_t vertexCount,
                             uint32_t requestedChannels, uint32_t availableChannels)
{
    const uint32_t missing = requestedChannels & ~availableChannels & GetGraphicsCaps().extraVertexChannelMask;
    bool groupAdded[2] = {false, false};
    for (int channel = 0; channel < kShaderChannelCount && ChannelMask(channel) <= missing; ++channel)
    {
        if ((missing & ChannelMask(channel)) == 0)
            continue;
        const int group = DefaultStreamGroup(channel);
        // One stream serves the whole group, so a missing normal and tangent add a single entry.
        if (groupAdded[group] || streams.streamCount >= static_cast<uint32_t>(kMaxDrawStreams))
            continue;
        uint32_t stride = 0;
        GfxBuffer* buffer = device.GetDefaultVertexStream(group, static_cast<int32_t>(vertexCount), &stride);
        if (buffer == nullptr)
            continue;
        // Set only once a buffer was obtained, so after a null result a later channel of the group
        // asks again.
        groupAdded[group] = true;
        streams.streams[streams.streamCount++] = VertexStreamSource{buffer, stride};
    }
}

void AddDefaultVertexStreamsForRange(GfxDevice& device, MeshDrawStreams& streams, const DrawBuffersRange& range,
                                     uint32_t requestedChannels, uint32_t availableChannels)
{
    // Summed in 64 bits so a large range cannot wrap to a small one. Base 100, first 20 and count
    // 50 need 170 vertices, not 50.
    const uint64_t reach = uint64_t(range.baseVertex) + range.firstVertex + range.vertexCount;
    AddDefaultVertexStreams(device, streams, static_cast<uint32_t>(reach > UINT32_MAX ? UINT32_MAX : reach),
                            requestedChannels, availableChannels);
}
