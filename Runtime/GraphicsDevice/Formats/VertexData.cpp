/*
 * Keeps a mesh's vertices in one block and rearranges that block when channels, formats, streams
 * or the vertex count change. UpdateLayout does the arithmetic for offsets, strides and sizes
 * without touching memory. Resize calls it first and then reallocates the block or copies the
 * surviving channels into a new one. Reading goes through ApplyStoredLayout, which checks the
 * stored description before a block is allocated for its bytes. The layout can outlive the block,
 * so code that touches vertices tests m_Data and not the vertex count or data size.
 */
#include "Runtime/GraphicsDevice/Formats/VertexData.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/Formats/VertexChannelConversion.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace
{
// Indexed by the ChannelFormat codes, so the order must follow that enum and a new format needs
// its size at the matching position.
constexpr uint32_t kFormatSizes[kChannelFormatCount] = {4, 2, 1, 1, 4};
constexpr int kBlockAlignment = 32;
// The block is this much longer than its data, so that wide loads at the end stay inside it.
constexpr uint64_t kBlockPadding = 16;

// Rounds up to the next multiple of 16 and leaves multiples alone: 120 becomes 128, and 128 stays
// 128. The mask is 64-bit so that the upper half of a large total survives.
uint64_t AlignTo16(uint64_t value)
{
    return (value + 15) & ~uint64_t(15);
}

// Compares field by field because StreamInfo ends in padding bytes after its stride, which memcmp
// would compare too.
bool SameStreams(const StreamInfo* a, const StreamInfo* b)
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        if (a[stream].channelMask != b[stream].channelMask || a[stream].offset != b[stream].offset ||
            a[stream].stride != b[stream].stride)
            return false;
    }
    return true;
}
}

// Entries stand in ShaderChannel order. A vertex with all eight channels takes 12 + 12 + 4 + 4 * 8
// + 16 = 76 bytes.
const VertexChannelFormats kDefaultVertexChannelFormats = {{
    {kChannelFormatFloat, 3},
    {kChannelFormatFloat, 3},
    {kChannelFormatColor, 4},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 2},
    {kChannelFormatFloat, 4},
}};

const VertexStreamsLayout kVertexStreamsDefault = {{kShaderChannelsAll, 0, 0, 0}};
// 0x83 is bits 0, 1 and 7; 0x7C is bits 2 to 6. With the default formats the strides are 40 and 36
// bytes.
const VertexStreamsLayout kVertexStreamsSkinnedHotColdSplit = {{0x83, 0x7C, 0, 0}};

uint32_t GetChannelFormatSize(uint32_t format)
{
    return format < kChannelFormatCount ? kFormatSizes[format] : 0;
}

// Offsets of channels outside the mask are not written, so the caller must not read them. With the
// default formats, mask 0x0D (position, colour, first texture coordinate) gives offsets 0, 12 and
// 16 and returns 24.
uint32_t CalculateChannelOffsets(uint32_t channelMask, const VertexChannelFormats& formats, uint8_t* offsets)
{
    uint32_t size = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & ChannelMask(channel)) == 0)
            continue;
        if (offsets != nullptr)
            offsets[channel] = static_cast<uint8_t>(size);
        const VertexChannelFormat& format = formats.channels[channel];
        size += GetChannelFormatSize(format.format) * format.dimension;
    }
    return size;
}

// A channel in both masks is placed once, with its format from the first list. With default
// formats in both lists, masks 0x01 and 0x05 put the position at 0 and the colour at 12, for a
// stride of 16.
uint32_t BuildSingleStreamLayout(uint32_t firstMask, const VertexChannelFormats& firstFormats, uint32_t secondMask,
                                 const VertexChannelFormats& secondFormats, ChannelInfo channels[kShaderChannelCount])
{
    uint32_t stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        ChannelInfo& entry = channels[channel];
        entry = ChannelInfo{};
        const bool first = (firstMask & ChannelMask(channel)) != 0;
        if (!first && (secondMask & ChannelMask(channel)) == 0)
            continue;
        const VertexChannelFormat& format = (first ? firstFormats : secondFormats).channels[channel];
        entry.offset = static_cast<uint8_t>(stride);
        entry.format = format.format;
        entry.dimension = format.dimension;
        stride += entry.GetSize();
    }
    return stride;
}

uint32_t BuildSingleStreamLayout(uint32_t channelMask, const VertexChannelFormats& formats,
                                 ChannelInfo channels[kShaderChannelCount])
{
    return BuildSingleStreamLayout(channelMask, formats, 0, formats, channels);
}

VertexData::VertexData()
    : m_Channels{},
      m_Streams{},
      m_VertexSize(0),
      m_Data(nullptr),
      m_CurrentChannels(0),
      m_VertexCount(0),
      m_DataSize(0)
{
}

// Delegating to the default constructor leaves m_Data null, which is how the copy of a source
// without a block stays. Otherwise the data bytes are copied and the padding keeps the zeros from
// AllocateBlock.
VertexData::VertexData(const VertexData& source) : VertexData()
{
    memcpy(m_Channels, source.m_Channels, sizeof(m_Channels));
    memcpy(m_Streams, source.m_Streams, sizeof(m_Streams));
    m_VertexSize = source.m_VertexSize;
    m_CurrentChannels = source.m_CurrentChannels;
    m_VertexCount = source.m_VertexCount;
    m_DataSize = source.m_DataSize;
    if (source.m_Data != nullptr)
    {
        m_Data = AllocateBlock(m_DataSize);
        memcpy(m_Data, source.m_Data, m_DataSize);
    }
}

VertexData::~VertexData()
{
    FreeData();
}

void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// Resize counts on the zero fill: vertices and channels it does not copy into a new block are
// never written afterwards.
uint8_t* VertexData::AllocateBlock(uint64_t size)
{
    void* block =
        KS_MALLOC_ALIGNED(static_cast<size_t>(size + kBlockPadding), kBlockAlignment, MemoryLabel::VertexData);
    memset(block, 0, static_cast<size_t>(size + kBlockPadding));
    return static_cast<uint8_t*>(block);
}

// The vertex count and data size keep their values here, so a null m_Data is the sign that there
// is nothing to read.
void VertexData::FreeData()
{
    KS_FREE(m_Data, MemoryLabel::VertexData);
    m_Data = nullptr;
}

// Adding wins over removing: a channel named in both masks stays and takes its format from the
// list. The stream masks must not overlap, since a shared channel would count in both strides
// while its entry named the later stream. For example, three vertices with all default channels in
// the skinned split put stream 0 at 0 with 120 bytes and stream 1 at 128 with 108 bytes, for a
// total of 236.
uint64_t VertexData::UpdateLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                                  const VertexStreamsLayout& streams, const VertexChannelFormats& formats)
{
    const uint32_t wanted = ((m_CurrentChannels & ~removeChannels) | addChannels) & kShaderChannelsAll;
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    uint64_t total = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        StreamInfo& info = m_Streams[stream];
        info = StreamInfo{};
        info.channelMask = wanted & streams.channelMasks[stream];
        if (info.channelMask == 0)
            continue;
        // Built up from what the streams accept, so a wanted channel that no stream lists drops
        // out of the mask here.
        m_CurrentChannels |= info.channelMask;
        uint32_t stride = 0;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            if ((info.channelMask & ChannelMask(channel)) == 0)
                continue;
            ChannelInfo& entry = m_Channels[channel];
            entry.stream = static_cast<uint8_t>(stream);
            entry.offset = static_cast<uint8_t>(stride);
            // A channel that was already present and is not being added keeps its format and
            // dimension; its stream and offset are still recomputed.
            if ((addChannels & ChannelMask(channel)) != 0)
            {
                entry.format = formats.channels[channel].format;
                entry.dimension = formats.channels[channel].dimension;
            }
            // With at most four components of 4 bytes each, eight channels reach 128 bytes, so
            // offsets and strides fit their 8-bit fields.
            stride += entry.GetSize();
        }
        info.stride = static_cast<uint8_t>(stride);
        info.offset = static_cast<uint32_t>(AlignTo16(total));
        m_VertexSize += stride;
        total = AlignTo16(total) + uint64_t(vertexCount) * stride;
    }
    // Clears the entries of dropped channels so that IsValid agrees with the channel mask;
    // MakeStrideIterator tests the entry and not the mask.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((m_CurrentChannels & ChannelMask(channel)) == 0)
            m_Channels[channel] = ChannelInfo{};
    }
    // The member is capped at the 32-bit maximum while the return value keeps the full size, so
    // callers must test the return value to detect an oversized layout.
    m_DataSize = total <= UINT32_MAX ? static_cast<uint32_t>(total) : UINT32_MAX;
    return total;
}

bool VertexData::Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                        const VertexStreamsLayout& streams, const VertexChannelFormats& formats)
{
    // UpdateLayout overwrites these members before the new size is known. The saved copies serve
    // to undo it when the size is refused, and to describe the old block while its channels are
    // copied.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    memcpy(oldChannels, m_Channels, sizeof(m_Channels));
    memcpy(oldStreams, m_Streams, sizeof(m_Streams));
    const uint64_t oldVertexSize = m_VertexSize;
    const uint32_t oldChannelMask = m_CurrentChannels;
    const uint32_t oldVertexCount = m_VertexCount;
    const uint32_t oldDataSize = m_DataSize;

    const uint64_t size = UpdateLayout(vertexCount, addChannels, removeChannels, streams, formats);
    if (size > UINT32_MAX)
    {
        memcpy(m_Channels, oldChannels, sizeof(m_Channels));
        memcpy(m_Streams, oldStreams, sizeof(m_Streams));
        m_VertexSize = oldVertexSize;
        m_CurrentChannels = oldChannelMask;
        m_VertexCount = oldVertexCount;
        m_DataSize = oldDataSize;
        return false;
    }
    // The new channels and streams remain in force without a block, so a later Resize can add
    // vertices to the same layout.
    if (vertexCount == 0)
    {
        FreeData();
        return true;
    }
    // ChannelInfo has no padding, so memcmp is exact for it. Stream offsets depend on the vertex
    // count: with strides 40 and 36, going from 3 to 4 vertices moves stream 1 from 128 to 160,
    // and the vertices must then be copied into a new block. A single stream starting at 0 can
    // stay in place for any count.
    if (m_Data != nullptr && memcmp(oldChannels, m_Channels, sizeof(m_Channels)) == 0 &&
        SameStreams(oldStreams, m_Streams))
    {
        // The same layout for another count: the block grows or shrinks in place.
        void* block = ReallocateWithLabel(m_Data, size + kBlockPadding, kBlockAlignment, MemoryLabel::VertexData,
                                          kAllocateOptionNone, __FILE__, __LINE__);
        m_Data = static_cast<uint8_t*>(block);
        // Clearing starts at the end of the old data, not of the old block, because an earlier
        // shrink can leave vertex bytes in the padding. At stride 32, growing from 10 to 12
        // vertices clears bytes 320 to 399: two new vertices and the padding.
        if (size + kBlockPadding > oldDataSize)
            memset(m_Data + oldDataSize, 0, static_cast<size_t>(size + kBlockPadding - oldDataSize));
        return true;
    }

    uint8_t* block = AllocateBlock(size);
    if (m_Data != nullptr)
    {
        const VertexLayoutView from = {oldChannels, oldStreams, m_Data};
        const VertexLayoutView to = {m_Channels, m_Streams, block};
        // Channels that are in both layouts are carried over, for the smaller of the two counts.
        // One whose format cannot be converted stays zero, as the new block began. The old block
        // must live until this returns, since the source view points into it.
        CopyVertexChannels(oldVertexCount < vertexCount ? oldVertexCount : vertexCount,
                           oldChannelMask & m_CurrentChannels, from, to);
        FreeData();
    }
    m_Data = block;
    return true;
}

void VertexData::InitChannelValues(uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask)
{
    if (m_Data == nullptr || firstVertex >= m_VertexCount)
        return;
    // Subtracting, rather than adding first and count, cannot overflow because the first vertex is
    // already known to be below the count. With 10 vertices, starting at 8 and asking for 5 gives
    // 2.
    const uint32_t count = vertexCount < m_VertexCount - firstVertex ? vertexCount : m_VertexCount - firstVertex;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & m_CurrentChannels & ChannelMask(channel)) == 0)
            continue;
        const uint8_t value = channel == kShaderChannelColor ? 0xFF : 0x00;
        StrideIterator<uint8_t> element = MakeStrideIterator(channel, firstVertex);
        const uint32_t size = m_Channels[channel].GetSize();
        // Writes the channel's own size and steps by the stride, so the other channels interleaved
        // in the stream are untouched.
        for (uint32_t i = 0; i < count; ++i, ++element)
            memset(element.pointer, value, size);
    }
}

void VertexData::SwapByteOrder()
{
    if (m_Data == nullptr)
        return;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& info = m_Streams[stream];
        if (info.channelMask == 0)
            continue;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            const ChannelInfo& entry = m_Channels[channel];
            if ((info.channelMask & ChannelMask(channel)) == 0 ||
                (entry.format != kChannelFormatFloat && entry.format != kChannelFormatFloat16))
                continue;
            // Components need not be aligned to their size (a float after three halves).
            const uint32_t width = GetChannelFormatSize(entry.format);
            uint8_t* element = m_Data + info.offset + entry.offset;
            for (uint32_t vertex = 0; vertex < m_VertexCount; ++vertex, element += info.stride)
            {
                // Each component is reversed on its own: a channel of three floats is three 4-byte
                // reversals, which keeps the component order. Going byte by byte also avoids
                // unaligned loads.
                for (uint32_t component = 0; component < entry.dimension; ++component)
                    std::reverse(element + component * width, element + (component + 1) * width);
            }
        }
    }
}

// The index is not checked against the vertex count. GetChannelEnd passes the count itself to get
// the position one past the last element, which must not be dereferenced.
StrideIterator<uint8_t> VertexData::MakeStrideIterator(int32_t channel, uint32_t vertexIndex) const
{
    if (channel < 0 || channel >= kShaderChannelCount || m_Data == nullptr || !m_Channels[channel].IsValid())
        return {nullptr, 1};
    const ChannelInfo& entry = m_Channels[channel];
    const StreamInfo& stream = m_Streams[entry.stream];
    // The index is widened first so that its product with the stride is computed in 64 bits.
    uint8_t* pointer = m_Data + uint64_t(vertexIndex) * stream.stride + stream.offset + entry.offset;
    return {pointer, stream.stride};
}

// Absent channels come back with zero components, so the list is of use only for adding channels
// that are present here. Together with GetStreamMasks it lets a caller ask for the same
// arrangement again.
VertexChannelFormats VertexData::GetChannelFormats() const
{
    VertexChannelFormats formats;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        formats.channels[channel] = {m_Channels[channel].format, m_Channels[channel].dimension};
    return formats;
}

VertexStreamsLayout VertexData::GetStreamMasks() const
{
    VertexStreamsLayout layout;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        layout.channelMasks[stream] = m_Streams[stream].channelMask;
    return layout;
}

// Turns each stored form into eight entries or a plain mask, then lets UpdateLayout compute the
// offsets; the stored offsets are not used. Members may already have changed when this returns
// false, so the caller has to reset them.
bool VertexData::ApplyStoredLayout(uint32_t storedChannels, uint32_t vertexCount, const ChannelInfo* channels,
                                   size_t channelCount, uint32_t storedDataSize)
{
    ChannelInfo layout[kShaderChannelCount] = {};
    uint32_t mask = storedChannels;
    if (channelCount == kShaderChannelCount)
    {
        memcpy(layout, channels, sizeof(layout));
    }
    else if (channelCount == 6)
    {
        // Files from before the third and fourth texture coordinates: the sixth entry is the tangent.
        memcpy(layout, channels, 5 * sizeof(ChannelInfo));
        layout[kShaderChannelTangent] = channels[5];
        if (layout[kShaderChannelColor].format == kChannelFormatColor)
            layout[kShaderChannelColor].dimension = 4;
    }
    else if (channelCount == 0)
    {
        // The oldest files name the channels in a six-channel mask only.
        mask = (storedChannels & 0x1Fu) | ((storedChannels & 0x20u) << 2);
    }
    else
    {
        ErrorStringF("Unknown shader channel count");
        mask = 0;
    }

    VertexStreamsLayout streams = {};
    uint32_t present = 0;
    VertexChannelFormats formats = kDefaultVertexChannelFormats;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& entry = layout[channel];
        if (!entry.IsValid())
            continue;
        // These checks must come before the entry is used, because its stream number indexes the
        // four stream masks just below.
        if (entry.stream >= kMaxVertexStreams || entry.format >= kChannelFormatCount ||
            entry.dimension > kMaxChannelDimension)
        {
            ErrorStringF("Corrupt vertex data: channel %d has stream %u, format %u and %u components", channel,
                         entry.stream, entry.format, entry.dimension);
            return false;
        }
        present |= ChannelMask(channel);
        streams.channelMasks[entry.stream] |= ChannelMask(channel);
        formats.channels[channel] = {entry.format, entry.dimension};
    }
    memcpy(m_Channels, layout, sizeof(m_Channels));
    uint64_t needed;
    // Entries with components take precedence over the stored mask. When there are none, the mask
    // alone chooses the channels, in one stream with the default formats.
    if (present != 0)
        needed = UpdateLayout(vertexCount, present, ~present, streams, formats);
    else
        needed = UpdateLayout(vertexCount, mask, ~mask, kVertexStreamsDefault, kDefaultVertexChannelFormats);
    // The comparison is made in 64 bits, so a layout that needs more than 4 GB fails for any
    // stored size.
    if (storedDataSize < needed)
    {
        ErrorStringF("Corrupt vertex data: %u vertices need %llu bytes, %u are stored", vertexCount,
                     static_cast<unsigned long long>(needed), storedDataSize);
        return false;
    }
    // A longer block than the layout needs is kept whole: the stored size wins.
    m_DataSize = storedDataSize;
    return true;
}

template<class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsReading)
    {
        // The count and mask are read into locals so that the members change only through the
        // check below. The fields are transferred in the same order as in the writing branch, and
        // the two must stay in step.
        uint32_t storedChannels = m_CurrentChannels;
        uint32_t vertexCount = m_VertexCount;
        transfer.Transfer(storedChannels, "m_CurrentChannels", kMetaHideInEditor);
        transfer.Transfer(vertexCount, "m_VertexCount", kMetaHideInEditor);
        // Starts as the current channels: a converting read that finds none keeps them.
        dynamic_array<ChannelInfo> channels(MemoryLabel::DynamicArray);
        channels.assign(m_Channels, m_Channels + kShaderChannelCount);
        transfer.Transfer(channels, "m_Channels", kMetaHideInEditor);
        uint32_t storedDataSize = 0;
        transfer.TransferTypelessData(storedDataSize, "m_DataSize", kMetaHideInEditor);

        FreeData();
        if (ApplyStoredLayout(storedChannels, vertexCount, channels.data(), channels.size(), storedDataSize))
        {
            if (m_DataSize != 0)
                m_Data = AllocateBlock(m_DataSize);
            transfer.TransferTypelessDataBytes(m_DataSize, m_Data);
        }
        else
        {
            // The bytes are passed over; the vertex data is left empty.
            transfer.TransferTypelessDataBytes(storedDataSize, nullptr);
            // ApplyStoredLayout can fail after filling in the layout, so channels and mask are
            // cleared first; UpdateLayout then sets the streams, count and sizes to zero.
            memset(m_Channels, 0, sizeof(m_Channels));
            m_CurrentChannels = 0;
            UpdateLayout(0, 0, kShaderChannelsAll, kVertexStreamsDefault, kDefaultVertexChannelFormats);
        }
    }
    else
    {
        transfer.Transfer(m_CurrentChannels, "m_CurrentChannels", kMetaHideInEditor);
        transfer.Transfer(m_VertexCount, "m_VertexCount", kMetaHideInEditor);
        dynamic_array<ChannelInfo> channels;
        channels.assign_external(m_Channels, kShaderChannelCount);
        transfer.Transfer(channels, "m_Channels", kMetaHideInEditor);
        // After FreeData the data size can still be nonzero, so without a block a size of 0 is
        // written to match the absent bytes.
        uint32_t dataSize = m_Data != nullptr ? m_DataSize : 0;
        transfer.TransferTypelessData(dataSize, "m_DataSize", kMetaHideInEditor);
        transfer.TransferTypelessDataBytes(dataSize, m_Data);
    }
}

// The template body is visible only in this source file, so each transfer type used elsewhere
// needs an instantiation here or linking fails.
template void VertexData::Transfer<StreamedWriter>(StreamedWriter&);
template void VertexData::Transfer<StreamedReader>(StreamedReader&);
template void VertexData::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);
template void VertexData::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);
template void VertexData::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);
