#pragma once

#include "Runtime/GraphicsDevice/Formats/VertexData.h"

#include <cstdint>

// A vertex layout as channel conversion sees it: the eight channels, the four streams and the
// block they point into.
struct VertexLayoutView
{
    const ChannelInfo* channels;
    const StreamInfo* streams;
    uint8_t* data;
};

VertexLayoutView GetLayoutView(VertexData& data);

// One channel over an outside array of tightly packed elements (stream 0, offset 0, stride = the
// element size), for copying a channel in and out of a mesh.
struct SingleChannelView
{
    SingleChannelView(void* array, int32_t channel, uint8_t format, uint8_t dimension);
    VertexLayoutView View() { return {channels, streams, data}; }

    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    uint8_t* data;
};

// Converts the masked channels of the first vertexCount vertices from one layout to the other.
// Same format: the bytes are copied (missing components zeroed). Between float, half, colour and
// signed-byte formats each component goes through a float; components the source lacks become 0,
// except a position's w, which becomes 1. Integer channels convert to nothing else: the error
// "Unsupported conversion of vertex formats" is logged and that channel is left as it was.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const VertexLayoutView& source,
                        const VertexLayoutView& destination);
