/*
 * Converts mesh vertex channels to floats, vectors and colours by finding the vertex through the
 * channel's stride and decoding according to the stored format. The vector and colour readers
 * check that the channel is valid first, then go through the single-component reader, except for
 * colours already stored as four bytes.
 */
#include "Runtime/Particles/ParticleVertexReads.h"

#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/Rendering/Images/HalfConversion.h"

#include <algorithm>
#include <cstring>

float ReadVertexComponent(const VertexData& data, const ChannelInfo& info, int32_t channel, uint32_t v, int c)
{
    if (c >= info.dimension)
        return 0.0f;
    const uint8_t* at = data.MakeStrideIterator(channel, v).pointer + c * GetChannelFormatSize(info.format);
    switch (info.format)
    {
    case kChannelFormatFloat:
    {
        float value;
        // Copying the bytes avoids reading a float through a pointer that may not be aligned for
        // one.
        std::memcpy(&value, at, sizeof(value));
        return value;
    }
    case kChannelFormatFloat16:
    {
        uint16_t half;
        std::memcpy(&half, at, sizeof(half));
        return HalfToFloat(half);
    }
    case kChannelFormatColor: return float(*at) / 255.0f;
    // The byte is reinterpreted as signed, so 127 gives 1 and -127 gives -1.
    case kChannelFormatByte: return float(static_cast<int8_t>(*at)) / 127.0f;
    default: return 0.0f;
    }
}

Vector3f ReadVertexVector3(const VertexData& data, int32_t channel, uint32_t v)
{
    const ChannelInfo& info = data.GetChannel(channel);
    if (!info.IsValid())
        return Vector3f(0, 0, 0);
    return Vector3f(ReadVertexComponent(data, info, channel, v, 0), ReadVertexComponent(data, info, channel, v, 1),
                    ReadVertexComponent(data, info, channel, v, 2));
}

ColorRGBA32 ReadVertexColor(const VertexData& data, uint32_t v)
{
    const ChannelInfo& info = data.GetChannel(kShaderChannelColor);
    if (!info.IsValid())
        return ColorRGBA32(255, 255, 255, 255);
    if (info.format == kChannelFormatColor && info.dimension == 4)
    {
        const uint8_t* at = data.MakeStrideIterator(kShaderChannelColor, v).pointer;
        return ColorRGBA32(at[0], at[1], at[2], at[3]);
    }
    uint8_t bytes[4];
    // Adding 0.5 makes the cast round to nearest, so 0.5 becomes 128. Clamping comes before the
    // cast because a float outside the byte's range cannot be converted reliably.
    for (int c = 0; c < 4; ++c)
        bytes[c] = static_cast<uint8_t>(
            std::clamp(ReadVertexComponent(data, info, kShaderChannelColor, v, c) * 255.0f + 0.5f, 0.0f, 255.0f));
    return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
}
