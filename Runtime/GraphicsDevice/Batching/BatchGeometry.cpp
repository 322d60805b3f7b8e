/*
 * Appends mesh and sprite geometry to the vertex and index buffers of a dynamic batch, rebasing
 * indices and writing transformed vertices as one interleaved stream. For meshes,
 * CanAppendBatchVertices decides whether the source layout can be read; the size, layout and
 * append functions then rely on the same channel tests, so they agree on where each attribute
 * lands. The vertex arithmetic itself is left to TransformBatchVertices and the sprite kernels.
 * Nothing is kept between calls: the caller owns the buffers and must have made them large enough.
 */
#include "Runtime/GraphicsDevice/Batching/BatchGeometry.h"

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/VertexKernels.h"
#include "Runtime/GraphicsDevice/Batching/TransformBatchVertices.h"
#include "Runtime/GraphicsDevice/Formats/VertexData.h"

#include <cstring>

namespace
{
constexpr uint32_t kNormalBit = 1u << kShaderChannelNormal;
constexpr uint32_t kTangentBit = 1u << kShaderChannelTangent;
// Colour and texture coordinates: copied unchanged as one block.
constexpr uint32_t kCopiedChannels = 0x7C;

struct CopiedBlock
{
    uint32_t offset;
    uint32_t size;
};

// The colour and texture-coordinate channels asked for, as one contiguous block of the stream;
// size 0 when none is asked for, false when they are not contiguous.
bool FindCopiedBlock(const VertexData& data, uint32_t channels, CopiedBlock& block)
{
    block = CopiedBlock{0, 0};
    uint32_t end = 0;
    for (int32_t channel = kShaderChannelColor; channel <= kShaderChannelTexCoord3; ++channel)
    {
        if ((channels & kCopiedChannels & ChannelMask(channel)) == 0)
            continue;
        const ChannelInfo& info = data.GetChannel(channel);
        if (!info.IsValid() || info.stream != 0)
            return false;
        // Size 0 means no channel has been taken yet. Colour at 24 (4 bytes) followed by a uv at
        // 28 (8 bytes) gives offset 24 and size 12; with the uv at 32 the gap makes the search
        // fail.
        if (block.size == 0)
            block.offset = info.offset;
        else if (info.offset != end)
            return false;
        end = info.offset + info.GetSize();
        block.size = end - block.offset;
    }
    return true;
}

// The tangent kernels write the normal too, so asking for tangents asks for normals.
bool WritesNormals(uint32_t channels)
{
    return (channels & (kNormalBit | kTangentBit)) != 0;
}

bool IsFloat3At(const ChannelInfo& info, uint32_t offset)
{
    return info.IsValid() && info.stream == 0 && info.format == kChannelFormatFloat && info.dimension >= 3 &&
           info.offset == offset;
}
}

size_t AppendBatchIndices(uint16_t* destination, const uint16_t* source, size_t count, uint32_t baseVertex,
                          uint32_t firstVertex, size_t indicesSoFar, bool strip)
{
    if (count == 0)
        return 0;
    // The difference may be negative and relies on 16-bit wrap-around. With base vertex 10 and
    // first vertex 100 the offset is 65446, and source index 103 becomes 65549, which wraps to 13,
    // the same as 10 + (103 - 100).
    const uint16_t offset = static_cast<uint16_t>(baseVertex - firstVertex);
    size_t written = 0;
    if (strip && indicesSoFar > 0)
    {
        // Reads the index just before the destination, so a strip piece must directly follow the
        // previous one in the same buffer.
        destination[0] = destination[-1];
        destination[1] = static_cast<uint16_t>(source[0] + offset);
        written = 2;
    }
    for (size_t i = 0; i < count; ++i)
        destination[written++] = static_cast<uint16_t>(source[i] + offset);
    // Every strip piece thus writes an even number of indices. Pieces 0 1 2 and 4 5 6 become 0 1 2
    // 2, then 2 4 4 5 6 6. A piece can need up to three indices more than its count.
    if (strip && (count & 1) != 0)
    {
        destination[written] = destination[written - 1];
        ++written;
    }
    return written;
}

bool CanAppendBatchVertices(const VertexData& data, uint32_t channels)
{
    if (data.GetDataPtr() == nullptr || !IsFloat3At(data.GetChannel(kShaderChannelVertex), 0))
        return false;
    // The normal has to sit at exactly 12, as the vector kernels are given no normal offset. The
    // tangent below may lie elsewhere in the stream, because its address is passed on.
    if (WritesNormals(channels) && !IsFloat3At(data.GetChannel(kShaderChannelNormal), 12))
        return false;
    if ((channels & kTangentBit) != 0)
    {
        const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
        if (!tangent.IsValid() || tangent.stream != 0 || tangent.format != kChannelFormatFloat ||
            tangent.dimension != 4)
            return false;
    }
    CopiedBlock block;
    return FindCopiedBlock(data, channels, block) && block.size <= kTransformVerticesMaxExtraBytes &&
           block.size % 4 == 0;
}

uint32_t GetBatchVertexSize(const VertexData& data, uint32_t channels)
{
    // The search result is not checked here, so the size holds only for layouts that
    // CanAppendBatchVertices accepts.
    CopiedBlock block;
    FindCopiedBlock(data, channels, block);
    // Position, normal, 12 copied bytes and a tangent make 12 + 12 + 12 + 16 = 52.
    return 12 + (WritesNormals(channels) ? 12 : 0) + block.size + ((channels & kTangentBit) != 0 ? 16 : 0);
}

VertexChannelsLayout GetBatchVertexLayout(const VertexData& data, uint32_t channels)
{
    VertexChannelsLayout layout = {};
    layout.channels[kShaderChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    uint32_t offset = 12;
    if (WritesNormals(channels))
    {
        layout.channels[kShaderChannelNormal] = ChannelInfo{0, 12, kChannelFormatFloat, 3};
        offset = 24;
    }
    CopiedBlock block;
    if (FindCopiedBlock(data, channels, block))
    {
        for (int32_t channel = kShaderChannelColor; channel <= kShaderChannelTexCoord3; ++channel)
        {
            if ((channels & kCopiedChannels & ChannelMask(channel)) == 0)
                continue;
            ChannelInfo info = data.GetChannel(channel);
            // Moves the channel from its place in the source block to its place in the batch
            // vertex. With a block starting at 24 and no normals asked for, a uv at 28 lands at 12
            // + 28 - 24 = 16.
            info.offset = static_cast<uint8_t>(offset + info.offset - block.offset);
            layout.channels[channel] = info;
        }
        offset += block.size;
    }
    if ((channels & kTangentBit) != 0)
        layout.channels[kShaderChannelTangent] = ChannelInfo{0, static_cast<uint8_t>(offset), kChannelFormatFloat, 4};
    return layout;
}

size_t AppendBatchVertices(uint8_t* destination, const Matrix4x4f& matrix, const VertexData& data, uint32_t firstVertex,
                           uint32_t vertexCount, uint32_t channels, uint32_t)
{
    // The sum is taken in 64 bits so that a large firstVertex cannot wrap past the range check.
    if (!CanAppendBatchVertices(data, channels) || vertexCount == 0 ||
        static_cast<uint64_t>(firstVertex) + vertexCount > data.GetVertexCount())
        return 0;
    // Normals are not normalised, so every transform kind writes the same vertices here.
    CopiedBlock block;
    FindCopiedBlock(data, channels, block);
    const uint32_t stride = data.GetStream(0).stride;
    const uint8_t* first = data.GetDataPtr() + data.GetStream(0).offset + static_cast<size_t>(firstVertex) * stride;
    const bool tangents = (channels & kTangentBit) != 0;
    BatchVertexSource source;
    source.source = first;
    source.normalOffset = WritesNormals(channels) ? 12 : -1;
    source.tangentOffset = tangents ? static_cast<int32_t>(data.GetChannel(kShaderChannelTangent).offset) : -1;
    source.stride = stride;
    source.extra = block.size != 0 ? first + block.offset : nullptr;
    source.extraStride = stride;
    source.extraSize = block.size;
    // With flags 0 and the layout checked above, this meets the conditions of the vector kernels.
    TransformBatchVertices(destination, matrix, vertexCount, source, 0);
    return vertexCount;
}

void AppendSpriteGeometry(uint8_t*& vertexCursor, uint16_t*& indexCursor, uint32_t layoutFlags,
                          const Matrix4x4f& matrix, const void* sourceVertices, size_t vertexCount,
                          const uint16_t* sourceIndices, size_t indexCount, uint32_t color, uint16_t indexOffset)
{
    const uint8_t* source = static_cast<const uint8_t*>(sourceVertices);
    const uint8_t* sourceEnd = source + vertexCount * 20;
    // Both bits are tested first, since the normals-only test below would match these flags too.
    if ((layoutFlags & 0x82) == 0x82)
    {
        TransformSpriteVerticesPosNormalColorUVTangent(source, sourceEnd, matrix, vertexCursor, color);
        vertexCursor += vertexCount * 52;
    }
    else if ((layoutFlags & 0x2) != 0)
    {
        TransformSpriteVerticesPosNormalColorUV(source, sourceEnd, matrix, vertexCursor, color);
        vertexCursor += vertexCount * 36;
    }
    else
    {
        TransformSpriteVerticesPosColorUV(source, sourceEnd, matrix, vertexCursor, color);
        vertexCursor += vertexCount * 24;
    }
    // Without an offset the indices can be copied as they are; otherwise each sum is cut to 16
    // bits.
    if (indexOffset == 0)
        memcpy(indexCursor, sourceIndices, indexCount * sizeof(uint16_t));
    else
    {
        for (size_t i = 0; i < indexCount; ++i)
            indexCursor[i] = static_cast<uint16_t>(sourceIndices[i] + indexOffset);
    }
    indexCursor += indexCount;
}
