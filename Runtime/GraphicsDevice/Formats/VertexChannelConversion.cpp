/*
 * Copies vertex channels between two memory layouts, changing component format and count where
 * they differ. CopyVertexChannels picks the channels that are requested and valid on both sides
 * and passes each to ConvertChannel. That copies bytes when the formats match and otherwise sends
 * each component through a float. Layouts are described by views that point at the vertex memory,
 * built from a VertexData or from a bare array holding one channel.
 */
#include "Runtime/GraphicsDevice/Formats/VertexChannelConversion.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/FloatToHalfConverter.h"

#include <cmath>
#include <cstring>

namespace
{
// Exact: signed zeros, subnormals, infinities and NaN keep their meaning.
float HalfToFloat(uint16_t half)
{
    const uint32_t sign = static_cast<uint32_t>(half & 0x8000u) << 16;
    const uint32_t exponent = (half >> 10) & 0x1Fu;
    uint32_t mantissa = half & 0x3FFu;
    uint32_t bits;
    if (exponent == 0x1F)
    {
        // Infinity and NaN keep the all-ones exponent, and the mantissa moves up 13 bits, so a NaN
        // stays a NaN.
        bits = sign | 0x7F800000u | (mantissa << 13);
    }
    else if (exponent != 0)
    {
        // 112 is the difference of the exponent biases, 127 - 15. Half 0x3C00 has exponent 15,
        // which becomes 127 and gives 1.0.
        bits = sign | ((exponent + 112) << 23) | (mantissa << 13);
    }
    else if (mantissa == 0)
    {
        bits = sign;
    }
    else
    {
        // A subnormal half is a normal float: shift the mantissa up to its leading one.
        uint32_t shift = 0;
        // Ends because the mantissa is known to be nonzero here. For half 0x0001 it shifts 10
        // times, so the exponent is 113 - 10 = 103 and the result 2^-24.
        while ((mantissa & 0x400u) == 0)
        {
            mantissa <<= 1;
            ++shift;
        }
        bits = sign | ((113 - shift) << 23) | ((mantissa & 0x3FFu) << 13);
    }
    float value;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

float ReadComponent(const uint8_t* source, uint32_t format)
{
    switch (format)
    {
    case kChannelFormatFloat:
    {
        // Copied bytewise because a component's address need not be aligned for a float.
        float value;
        memcpy(&value, source, sizeof(value));
        return value;
    }
    case kChannelFormatFloat16:
    {
        uint16_t half;
        memcpy(&half, source, sizeof(half));
        return HalfToFloat(half);
    }
    case kChannelFormatColor: return static_cast<float>(*source) / 255.0f;
    default: // kChannelFormatByte
        // The byte is read as signed: 127 gives 1.0, and -128 gives slightly less than -1.
        return static_cast<float>(static_cast<int8_t>(*source)) * (1.0f / 127.0f);
    }
}

void WriteComponent(uint8_t* destination, uint32_t format, float value)
{
    switch (format)
    {
    case kChannelFormatFloat: memcpy(destination, &value, sizeof(value)); break;
    case kChannelFormatFloat16:
    {
        const uint16_t half = FloatToHalfConverter::Convert(value);
        memcpy(destination, &half, sizeof(half));
        break;
    }
    case kChannelFormatColor: *destination = ColorChannelToByte(value); break;
    default: // kChannelFormatByte
    {
        int32_t result = 0;
        // Values are clamped to -1..1 and rounded by floor(x + 0.5): 0.5 gives floor(64.0) = 64,
        // and -1 gives floor(-126.5) = -127, so -128 is never written.
        if (value > 1.0f)
            result = 127;
        else if (value == value) // NaN stays 0
            result = static_cast<int32_t>(std::floor((value < -1.0f ? -1.0f : value) * 127.0f + 0.5f));
        *destination = static_cast<uint8_t>(static_cast<int8_t>(result));
        break;
    }
    }
}

// Must hold before ReadComponent or WriteComponent is called, since their default branches treat
// any other format as a signed byte.
bool IsConvertible(uint32_t format)
{
    return format == kChannelFormatFloat || format == kChannelFormatFloat16 || format == kChannelFormatColor ||
           format == kChannelFormatByte;
}

struct ChannelWalk
{
    uint8_t* pointer;
    uint32_t stride;
};

// The address of vertex 0 is the base plus the stream's offset plus the channel's offset within
// it; later vertices follow at the stream's stride.
ChannelWalk WalkOf(const VertexLayoutView& view, int32_t channel)
{
    const ChannelInfo& info = view.channels[channel];
    const StreamInfo& stream = view.streams[info.stream];
    return {view.data + stream.offset + info.offset, stream.stride};
}

void ConvertChannel(uint32_t vertexCount, int32_t channel, const VertexLayoutView& source,
                    const VertexLayoutView& destination)
{
    const ChannelInfo& from = source.channels[channel];
    const ChannelInfo& to = destination.channels[channel];
    ChannelWalk in = WalkOf(source, channel);
    ChannelWalk out = WalkOf(destination, channel);
    const uint32_t fromSize = GetChannelFormatSize(from.format);
    const uint32_t toSize = GetChannelFormatSize(to.format);
    const uint32_t shared = from.dimension < to.dimension ? from.dimension : to.dimension;

    // Comes before the convertibility test, so equal formats can be copied even when they have no
    // float conversion. Extra source components are dropped and extra destination components
    // zeroed.
    if (from.format == to.format)
    {
        for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
        {
            memcpy(out.pointer, in.pointer, shared * fromSize);
            memset(out.pointer + shared * toSize, 0, (to.dimension - shared) * toSize);
            in.pointer += in.stride;
            out.pointer += out.stride;
        }
        return;
    }
    if (!IsConvertible(from.format) || !IsConvertible(to.format))
    {
        // The channel's destination bytes stay as they were, and the caller goes on with the next
        // channel.
        ErrorStringF("Unsupported conversion of vertex formats");
        return;
    }
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
    {
        for (uint32_t component = 0; component < to.dimension; ++component)
        {
            float value = 0.0f;
            if (component < shared)
                value = ReadComponent(in.pointer + component * fromSize, from.format);
            else if (component == 3 && channel == kShaderChannelVertex)
                value = 1.0f;
            WriteComponent(out.pointer + component * toSize, to.format, value);
        }
        in.pointer += in.stride;
        out.pointer += out.stride;
    }
}
}

VertexLayoutView GetLayoutView(VertexData& data)
{
    // The view borrows pointers into data, so it must not outlive that object or a change of its
    // storage.
    return {&data.GetChannel(0), &data.GetStream(0), data.GetDataPtr()};
}

// Describes a tightly packed array as stream 0 with no offsets; three floats give a stride of 12.
// The other channels are zero-initialised, and the array stays the caller's.
SingleChannelView::SingleChannelView(void* array, int32_t channel, uint8_t format, uint8_t dimension)
    : channels{},
      streams{},
      data(static_cast<uint8_t*>(array))
{
    channels[channel] = ChannelInfo{0, 0, format, dimension};
    streams[0].channelMask = ChannelMask(channel);
    streams[0].stride = static_cast<uint8_t>(GetChannelFormatSize(format) * dimension);
}

void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const VertexLayoutView& source,
                        const VertexLayoutView& destination)
{
    // A view without data makes the whole call a silent no-op.
    if (source.data == nullptr || destination.data == nullptr)
        return;
    for (int32_t channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((channelMask & ChannelMask(channel)) == 0)
            continue;
        // A requested channel that either side lacks is skipped, leaving the destination unchanged
        // for it.
        if (!source.channels[channel].IsValid() || !destination.channels[channel].IsValid())
            continue;
        ConvertChannel(vertexCount, channel, source, destination);
    }
}
