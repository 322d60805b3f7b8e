#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include <cstddef>
#include <cstdint>

// The eight shader channels a vertex can carry; channel i has mask bit 1 << i.
enum ShaderChannel : int32_t
{
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTexCoord2 = 5,
    kShaderChannelTexCoord3 = 6,
    kShaderChannelTangent = 7,
    kShaderChannelCount = 8,
};

constexpr uint32_t kShaderChannelsAll = 0xFF;
constexpr uint32_t ChannelMask(int32_t channel)
{
    return 1u << channel;
}

// How one component of a channel is stored.
enum ChannelFormat : uint8_t
{
    kChannelFormatFloat = 0,
    // IEEE half.
    kChannelFormatFloat16 = 1,
    // Unsigned byte read as value / 255 (colours).
    kChannelFormatColor = 2,
    // Signed byte read as value / 127.
    kChannelFormatByte = 3,
    // Copied, never converted.
    kChannelFormatUInt32 = 4,
    kChannelFormatCount = 5,
};

constexpr int kMaxVertexStreams = 4;
constexpr int kMaxChannelDimension = 4;

// Bytes per component of a format; 0 for codes outside the table.
uint32_t GetChannelFormatSize(uint32_t format);

// Where a channel lives: its stream, its byte offset inside one vertex of that stream, its format
// and its number of components (0: the channel is absent). Serialized as "ChannelInfo", four "UInt8".
struct ChannelInfo
{
    uint8_t stream;
    uint8_t offset;
    uint8_t format;
    uint8_t dimension;

    bool IsValid() const { return dimension != 0; }
    uint32_t GetSize() const { return GetChannelFormatSize(format) * dimension; }

    static const char* GetTypeString() { return "ChannelInfo"; }
    static constexpr size_t kMinimumStreamedSize = 4;
    static constexpr bool kMemoryIsStreamLayout = true;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};
static_assert(sizeof(ChannelInfo) == 4);

// One interleaved stream of the data block (derived from the channels, never serialized).
struct StreamInfo
{
    uint32_t channelMask;
    uint32_t offset;
    uint8_t stride;
};

// {format, dimension} of every channel, in channel order.
struct VertexChannelFormat
{
    uint8_t format;
    uint8_t dimension;
};
struct VertexChannelFormats
{
    VertexChannelFormat channels[kShaderChannelCount];
};

// Position 3 floats, normal 3 floats, colour 4 bytes, texture coordinates 2 floats each, tangent 4
// floats.
extern const VertexChannelFormats kDefaultVertexChannelFormats;

// For the channels of the mask in ascending order: each one's offset in a single packed vertex
// (into offsets, indexed by channel, when given); returns the vertex size.
uint32_t CalculateChannelOffsets(uint32_t channelMask, const VertexChannelFormats& formats, uint8_t* offsets = nullptr);
// The eight channels of a single-stream layout holding the channels of the mask (stream 0, packed
// offsets, formats from the list; the others zero); returns the stride.
uint32_t BuildSingleStreamLayout(uint32_t channelMask, const VertexChannelFormats& formats,
                                 ChannelInfo channels[kShaderChannelCount]);
// The same for the union of two masks: channels of the first take the first list's formats, the
// remaining ones the second's.
uint32_t BuildSingleStreamLayout(uint32_t firstMask, const VertexChannelFormats& firstFormats, uint32_t secondMask,
                                 const VertexChannelFormats& secondFormats, ChannelInfo channels[kShaderChannelCount]);

// The channel mask of each stream.
struct VertexStreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};
// Every channel in stream 0.
extern const VertexStreamsLayout kVertexStreamsDefault;
// Position, normal and tangent in stream 0 (what skinning rewrites), colour and texture
// coordinates in stream 1.
extern const VertexStreamsLayout kVertexStreamsSkinnedHotColdSplit;

// A walk over one channel: the first element and the byte distance between vertices. A null
// pointer means the channel cannot be used.
template<class T>
struct StrideIterator
{
    T* pointer;
    int32_t stride;

    T& operator*() const { return *pointer; }
    StrideIterator& operator++()
    {
        pointer = reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(pointer) + stride);
        return *this;
    }
    bool operator==(const StrideIterator& other) const { return pointer == other.pointer; }
    bool operator!=(const StrideIterator& other) const { return pointer != other.pointer; }
};

// Every per-vertex attribute of a mesh in one block of up to four interleaved streams. Channels of
// a stream are packed in channel order from offset 0; used streams follow each other in stream
// order, each starting at a multiple of 16 bytes. The block is zero-filled when allocated and 16
// bytes longer than the data it holds (memory label VertexData, alignment 32).
class VertexData
{
public:
    VertexData();
    // A copy with the same channels and streams and a block of its own.
    VertexData(const VertexData& source);
    ~VertexData();
    VertexData& operator=(const VertexData&) = delete;

    // Exchanges every field, block ownership included.
    void Swap(VertexData& other);

    // Recomputes channels, streams, sizes and the vertex count for the channels
    // (current & ~remove) | add placed into the streams of the layout; channels in add take their
    // format from the list, the others keep theirs. Channels no stream takes are dropped. The block
    // is not touched. Returns the byte size the layout needs (64-bit: it may exceed what the
    // 32-bit data size can hold, which the callers refuse).
    uint64_t UpdateLayout(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels,
                          const VertexStreamsLayout& streams, const VertexChannelFormats& formats);
    // Changes the layout and keeps the contents of the channels that stay, converted to their new
    // format, for the vertices both counts share; new vertices and channels are zero. False, with
    // nothing changed, when the layout would not fit in 4 GB.
    bool Resize(uint32_t vertexCount, uint32_t addChannels, uint32_t removeChannels, const VertexStreamsLayout& streams,
                const VertexChannelFormats& formats);
    // Frees the block; the layout stays.
    void FreeData();

    // Sets the masked channels of the vertices to their initial value: opaque white (every byte
    // 0xFF) for the colour, zero for the others. Vertices past the count are left out.
    void InitChannelValues(uint32_t firstVertex, uint32_t vertexCount, uint32_t channelMask);

    // Reverses the byte order of every float and half component of every vertex.
    void SwapByteOrder();

    // The channel at a vertex: {null, 1} for channel -1, an absent channel or no block.
    StrideIterator<uint8_t> MakeStrideIterator(int32_t channel, uint32_t vertexIndex) const;

    VertexChannelFormats GetChannelFormats() const;
    VertexStreamsLayout GetStreamMasks() const;
    const ChannelInfo& GetChannel(int32_t channel) const { return m_Channels[channel]; }
    const StreamInfo& GetStream(int32_t stream) const { return m_Streams[stream]; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    bool HasChannel(int32_t channel) const { return (m_CurrentChannels & ChannelMask(channel)) != 0; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetDataSize() const { return m_DataSize; }
    uint64_t GetVertexSize() const { return m_VertexSize; }
    uint8_t* GetDataPtr() { return m_Data; }
    const uint8_t* GetDataPtr() const { return m_Data; }

    // "VertexData": "m_CurrentChannels", "m_VertexCount", "m_Channels" (always 8 when written) and
    // the block as "m_DataSize" ("TypelessData"). Readers check the stored channels and size
    // against the layout before they take the block.
    static const char* GetTypeString() { return "VertexData"; }
    static constexpr size_t kMinimumStreamedSize = 16;
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // Lays out the channels a reader found; false (with an error logged) when they or the stored
    // size do not describe a valid block.
    bool ApplyStoredLayout(uint32_t storedChannels, uint32_t vertexCount, const ChannelInfo* channels,
                           size_t channelCount, uint32_t storedDataSize);
    // An allocation of size + 16 zero bytes.
    static uint8_t* AllocateBlock(uint64_t size);

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint64_t m_VertexSize;
    uint8_t* m_Data;
    uint32_t m_CurrentChannels;
    uint32_t m_VertexCount;
    uint32_t m_DataSize;
};

// The channel's elements from vertex 0 (begin) or from the vertex count (end), when the channel
// has the format and at least the components asked for; otherwise {null, 0}.
template<class T>
StrideIterator<T> GetChannelBegin(VertexData& data, int32_t channel, uint32_t format, uint32_t minimumDimension)
{
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.format != format || info.dimension < minimumDimension)
        return {nullptr, 0};
    const StrideIterator<uint8_t> raw = data.MakeStrideIterator(channel, 0);
    return {reinterpret_cast<T*>(raw.pointer), raw.stride};
}

template<class T>
StrideIterator<T> GetChannelEnd(VertexData& data, int32_t channel, uint32_t format, uint32_t minimumDimension)
{
    const ChannelInfo& info = data.GetChannel(channel);
    if (info.format != format || info.dimension < minimumDimension)
        return {nullptr, 0};
    const StrideIterator<uint8_t> raw = data.MakeStrideIterator(channel, data.GetVertexCount());
    return {reinterpret_cast<T*>(raw.pointer), raw.stride};
}
