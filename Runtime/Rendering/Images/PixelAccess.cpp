// Single-pixel reads and writes in every uncompressed layout, coordinate addressing and bilinear sampling.

#include "Runtime/Rendering/Images/PixelAccess.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/FloatToHalfConverter.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/Rendering/Images/HalfConversion.h"

#include <cmath>
#include <cstring>

namespace
{
const char kUnsupportedReadFormat[] = "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, "
                                      "Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";
const char kUnsupportedWriteFormat[] =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";

const ColorRGBAf kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Copying through memcpy allows pixels at odd addresses; the word is read in the machine's own
// byte order.
uint16_t Load16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
void Store16(uint8_t* p, uint32_t v)
{
    const uint16_t word = static_cast<uint16_t>(v);
    std::memcpy(p, &word, 2);
}
void LoadFloats(const uint8_t* p, float* out, int count)
{
    std::memcpy(out, p, sizeof(float) * static_cast<size_t>(count));
}
void StoreFloats(uint8_t* p, const float* values, int count)
{
    std::memcpy(p, values, sizeof(float) * static_cast<size_t>(count));
}

// Channel shifts of the two 4-bit layouts (red, green, blue, alpha).
void NibbleShifts(TextureFormat format, int shifts[4])
{
    // An ARGB4444 word of 0xF123 thus holds alpha 15, red 1, green 2 and blue 3.
    const int argb[4] = {8, 4, 0, 12}, rgba[4] = {12, 8, 4, 0};
    std::memcpy(shifts, format == kTexFormatARGB4444 ? argb : rgba, sizeof(argb));
}

// Byte index of red, green, blue and alpha (-1 when absent) for the 8-bit byte layouts.
bool ByteLayout(TextureFormat format, int order[4])
{
    // A format missing from this table returns false and leaves order unset, so callers use the
    // indices only after a true answer.
    static const struct
    {
        TextureFormat format;
        int order[4];
    } kLayouts[] = {{kTexFormatRGB24, {0, 1, 2, -1}}, {kTexFormatBGR24, {2, 1, 0, -1}},
                    {kTexFormatRGBA32, {0, 1, 2, 3}}, {kTexFormatARGB32, {1, 2, 3, 0}},
                    {kTexFormatBGRA32, {2, 1, 0, 3}}, {kTexFormatABGR32, {3, 2, 1, 0}}};
    for (const auto& layout : kLayouts)
        if (layout.format == format)
        {
            std::memcpy(order, layout.order, sizeof(layout.order));
            return true;
        }
    return false;
}

// Zero means the format is not a half layout, which lets callers use the count as the test.
int HalfChannelCount(TextureFormat format)
{
    return format == kTexFormatRHalf ? 1 : format == kTexFormatRGHalf ? 2 : format == kTexFormatRGBAHalf ? 4 : 0;
}

// ARGBFloat is left at zero because its alpha comes first; the readers and writers here that take
// a count assume red first.
int FloatChannelCount(TextureFormat format)
{
    switch (format)
    {
    case kTexFormatRFloat: return 1;
    case kTexFormatRGFloat: return 2;
    case kTexFormatRGBFloat: return 3;
    case kTexFormatRGBAFloat: return 4;
    default: return 0;
    }
}

// Maps 0 to 1 onto 0 to maximum, rounding to nearest: 0.5 with a maximum of 31 gives 16.
uint32_t QuantiseChannel(float value, float maximum)
{
    // Written as a negated comparison so that NaN also becomes 0 and never reaches the integer
    // cast.
    if (!(value >= 0.0f))
        return 0;
    if (value > 1.0f)
        value = 1.0f;
    return static_cast<uint32_t>(value * maximum + 0.5f);
}

// The texel at or before a sample position (in texels) and the position's weight towards the next
// texel. Beyond 2^24 every float is whole, so such a position (and an infinite one) carries no weight
// and its texel is brought into the int range where the addressing puts it: just outside the edge it
// lies beyond when clamping, the texel it wraps to when repeating. NaN samples texel 0.
struct SampleCell
{
    int32_t first;
    float weight;
};

SampleCell LocateSample(float position, int32_t size, bool clamp)
{
    constexpr float kWholeFloats = 16777216.0f;
    // NaN fails both comparisons and falls through. The bound also keeps the cast to int32_t
    // within range.
    if (position > -kWholeFloats && position < kWholeFloats)
    {
        // The cast truncates towards zero, so negative positions are first shifted down by almost
        // one. Position -0.25 becomes texel -1 with weight 0.75, and 2.4 becomes texel 2 with
        // weight 0.4.
        const int32_t first = static_cast<int32_t>(position < 0.0f ? position - 0.99999994f : position);
        return {first, position - static_cast<float>(first)};
    }
    // The size test also keeps a zero divisor away from fmod below.
    if (std::isnan(position) || size <= 0)
        return {0, 0.0f};
    if (clamp)
        return {position < 0.0f ? -1 : size, 0.0f};
    if (std::isinf(position))
        return {0, 0.0f};
    // fmod keeps the sign of the position, hence the correction: -33554432 with size 3 leaves -2,
    // which becomes texel 1.
    const double wrapped = std::fmod(static_cast<double>(position), static_cast<double>(size));
    return {static_cast<int32_t>(wrapped < 0.0 ? wrapped + size : wrapped), 0.0f};
}

bool IsSampledCompressedFormat(TextureFormat format)
{
    // The ASTC test is a range over enum values, so it depends on the order of the formats in
    // TextureFormat.
    return format == kTexFormatETC_RGB4 || format == kTexFormatETC2_RGB || format == kTexFormatETC2_RGBA1 ||
           format == kTexFormatETC2_RGBA8 || (format >= kTexFormatASTC_RGB_4x4 && format <= kTexFormatASTC_RGBA_12x12);
}
} // namespace

// Byte layouts and packed 16-bit formats are read directly, while half and float formats go
// through GetPixelInFormat. That function calls back here only for byte layouts and Alpha8, so the
// two never recurse endlessly.
ColorRGBA32 GetPixel32InFormat(const uint8_t* pixel, TextureFormat format)
{
    int order[4];
    // Layouts without alpha read as opaque.
    if (ByteLayout(format, order))
        return ColorRGBA32(pixel[order[0]], pixel[order[1]], pixel[order[2]], order[3] < 0 ? 255 : pixel[order[3]]);
    switch (format)
    {
    case kTexFormatAlpha8: return ColorRGBA32(255, 255, 255, pixel[0]);
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
    {
        int shifts[4];
        NibbleShifts(format, shifts);
        const uint32_t v = Load16(pixel);
        uint8_t c[4];
        // Multiplying by 17 repeats the nibble in both halves of the byte, so 8 becomes 136 and 15
        // becomes exactly 255.
        for (int i = 0; i < 4; ++i)
            c[i] = static_cast<uint8_t>(((v >> shifts[i]) & 15) * 17);
        return ColorRGBA32(c[0], c[1], c[2], c[3]);
    }
    case kTexFormatRGB565:
    {
        const uint32_t v = Load16(pixel);
        const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        // The top bits are repeated in the empty low bits so that full intensity reaches 255: red
        // 31 gives 248 | 7, and red 16 gives 132.
        return ColorRGBA32(static_cast<uint8_t>((r << 3) | (r >> 2)), static_cast<uint8_t>((g << 2) | (g >> 4)),
                           static_cast<uint8_t>((b << 3) | (b >> 2)), 255);
    }
    case kTexFormatARGBFloat:
    case kTexFormatRHalf:
    case kTexFormatRGHalf:
    case kTexFormatRGBAHalf:
    case kTexFormatRFloat:
    case kTexFormatRGFloat:
    case kTexFormatRGBAFloat:
    case kTexFormatRGBFloat: return ColorRGBAfToColorRGBA32(GetPixelInFormat(pixel, format));
    default: ErrorString(kUnsupportedReadFormat); return ColorRGBA32(255, 255, 255, 255);
    }
}

ColorRGBAf GetPixelInFormat(const uint8_t* pixel, TextureFormat format)
{
    int order[4];
    // Alpha8 joins the byte layouts here, so its colour channels read as 1 and only alpha varies.
    if (format == kTexFormatAlpha8 || ByteLayout(format, order))
    {
        const ColorRGBA32 c = GetPixel32InFormat(pixel, format);
        return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
    if (const int halves = HalfChannelCount(format))
    {
        // Channels the format lacks keep the value 1, so an RHalf pixel holding 0.5 reads as (0.5,
        // 1, 1, 1).
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        for (int i = 0; i < halves; ++i)
            c[i] = HalfToFloat(Load16(pixel + 2 * i));
        return ColorRGBAf(c[0], c[1], c[2], c[3]);
    }
    if (const int floats = FloatChannelCount(format))
    {
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        LoadFloats(pixel, c, floats);
        return ColorRGBAf(c[0], c[1], c[2], c[3]);
    }
    switch (format)
    {
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
    {
        int shifts[4];
        NibbleShifts(format, shifts);
        const uint32_t v = Load16(pixel);
        float c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = static_cast<float>((v >> shifts[i]) & 15) * (1.0f / 15.0f);
        return ColorRGBAf(c[0], c[1], c[2], c[3]);
    }
    case kTexFormatRGB565:
    {
        const uint32_t v = Load16(pixel);
        return ColorRGBAf(static_cast<float>(v >> 11) / 31.0f, static_cast<float>((v >> 5) & 63) / 63.0f,
                          static_cast<float>(v & 31) / 31.0f, 1.0f);
    }
    case kTexFormatARGBFloat:
    {
        float argb[4];
        LoadFloats(pixel, argb, 4);
        // Alpha is stored first, so the values are rotated into red, green, blue, alpha order.
        return ColorRGBAf(argb[1], argb[2], argb[3], argb[0]);
    }
    default: ErrorString(kUnsupportedReadFormat); return kWhite;
    }
}

void SetPixel32InFormat(uint8_t* pixel, ColorRGBA32 colour, TextureFormat format)
{
    int order[4];
    const uint8_t channels[4] = {colour.r, colour.g, colour.b, colour.a};
    if (ByteLayout(format, order))
    {
        // An index of -1 is skipped, so a three-byte pixel never touches the first byte of its
        // neighbour.
        for (int i = 0; i < 4; ++i)
            if (order[i] >= 0)
                pixel[order[i]] = channels[i];
        return;
    }
    if (const int halves = HalfChannelCount(format))
    {
        for (int i = 0; i < halves; ++i)
            Store16(pixel + 2 * i, FloatToHalfFast(channels[i] * (1.0f / 255.0f)));
        return;
    }
    if (const int floats = FloatChannelCount(format))
    {
        float values[4];
        // All four values are prepared, but only the channels the format has are copied, starting
        // from red.
        for (int i = 0; i < 4; ++i)
            values[i] = channels[i] * (1.0f / 255.0f);
        StoreFloats(pixel, values, floats);
        return;
    }
    switch (format)
    {
    case kTexFormatAlpha8: pixel[0] = colour.a; return;
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
    {
        int shifts[4];
        NibbleShifts(format, shifts);
        uint32_t v = 0;
        // Keeps the upper four bits without rounding: 200 is stored as 12 and reads back as 204.
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(channels[i] >> 4) << shifts[i];
        Store16(pixel, v);
        return;
    }
    // Low bits are cut off to fit 5, 6 and 5 bits: (255, 128, 0) becomes 31, 32 and 0, the word
    // 0xFC00.
    case kTexFormatRGB565: Store16(pixel, (colour.r >> 3) << 11 | (colour.g >> 2) << 5 | colour.b >> 3); return;
    default: ErrorString(kUnsupportedWriteFormat); return;
    }
}

// Half and float formats take the values without limiting them to 0 to 1, while Alpha8 and the
// packed 16-bit formats clamp and round through QuantiseChannel.
void SetPixelInFormat(uint8_t* pixel, const ColorRGBAf& colour, TextureFormat format)
{
    const float channels[4] = {colour.r, colour.g, colour.b, colour.a};
    int order[4];
    if (ByteLayout(format, order))
    {
        SetPixel32InFormat(pixel, ColorRGBAfToColorRGBA32(colour), format);
        return;
    }
    if (const int halves = HalfChannelCount(format))
    {
        for (int i = 0; i < halves; ++i)
            Store16(pixel + 2 * i, FloatToHalfFast(channels[i]));
        return;
    }
    if (const int floats = FloatChannelCount(format))
    {
        StoreFloats(pixel, channels, floats);
        return;
    }
    switch (format)
    {
    case kTexFormatAlpha8: pixel[0] = static_cast<uint8_t>(QuantiseChannel(colour.a, 255.0f)); return;
    case kTexFormatARGB4444:
    case kTexFormatRGBA4444:
    {
        int shifts[4];
        NibbleShifts(format, shifts);
        uint32_t v = 0;
        // The quantised value is at most 15, so a channel cannot spill into the nibble beside it.
        for (int i = 0; i < 4; ++i)
            v |= QuantiseChannel(channels[i], 15.0f) << shifts[i];
        Store16(pixel, v);
        return;
    }
    case kTexFormatRGB565:
        Store16(pixel, QuantiseChannel(colour.r, 31.0f) << 11 | QuantiseChannel(colour.g, 63.0f) << 5 |
                           QuantiseChannel(colour.b, 31.0f));
        return;
    case kTexFormatARGBFloat:
    {
        const float argb[4] = {colour.a, colour.r, colour.g, colour.b};
        StoreFloats(pixel, argb, 4);
        return;
    }
    default: ErrorString(kUnsupportedWriteFormat); return;
    }
}

// With size 4, wrapping takes -1 to 3 and 5 to 1, while clamping takes them to 0 and 3.
int32_t AddressPixelCoordinate(int32_t coordinate, int32_t size, bool clamp)
{
    // Without pixels there is no valid index; returning 0 also avoids a modulo by zero.
    if (size <= 0)
        return 0;
    if (clamp)
        return coordinate < 0 ? 0 : coordinate >= size ? size - 1 : coordinate;
    // Positive modulo computed in 64 bits so that extreme coordinates cannot overflow.
    int64_t wrapped = static_cast<int64_t>(coordinate) % size;
    // The remainder takes the sign of the coordinate, so a negative one is lifted by one size.
    return static_cast<int32_t>(wrapped < 0 ? wrapped + size : wrapped);
}

ColorRGBAf GetImagePixel(const ImageReference& image, int32_t x, int32_t y)
{
    // A reference in a format that is no image format holds no pixels.
    if (image.IsEmpty())
    {
        ErrorString(kUnsupportedReadFormat);
        return kWhite;
    }
    // The column is widened before the multiplication, so the byte offset is not limited to 32
    // bits on 64-bit targets.
    const uint8_t* pixel = image.GetRowPtr(y) + static_cast<intptr_t>(x) * GetBytesPerPixel(image.GetFormat());
    return GetPixelInFormat(pixel, image.GetFormat());
}

void SetImagePixel(const ImageReference& image, int32_t x, int32_t y, bool clamp, const ColorRGBAf& colour)
{
    if (image.IsEmpty())
    {
        ErrorString(kUnsupportedWriteFormat);
        return;
    }
    // Addressed only after the empty check, so both sizes belong to an image that has pixels.
    x = AddressPixelCoordinate(x, image.GetWidth(), clamp);
    y = AddressPixelCoordinate(y, image.GetHeight(), clamp);
    uint8_t* pixel = image.GetRowPtr(y) + static_cast<intptr_t>(x) * GetBytesPerPixel(image.GetFormat());
    SetPixelInFormat(pixel, colour, image.GetFormat());
}

ColorRGBAf GetCompressedImagePixel(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format,
                                   bool clamp, int32_t x, int32_t y)
{
    // Addressing comes first because GetImagePixel and the region offsets below expect coordinates
    // inside the image.
    x = AddressPixelCoordinate(x, width, clamp);
    y = AddressPixelCoordinate(y, height, clamp);
    if (!IsCompressedTextureFormat(format))
    {
        // The reference takes a mutable pointer, hence the cast, but the pixels are only read
        // through it.
        const ImageReference image(width, height, GetRowBytesFromWidthAndFormat(width, format), format,
                                   const_cast<uint8_t*>(pixels));
        return GetImagePixel(image, x, y);
    }
    if (!IsSampledCompressedFormat(format))
    {
        ErrorString(kUnsupportedReadFormat);
        return kWhite;
    }
    // Each call decodes a region for a single pixel, so reading many pixels this way is expensive.
    DecompressedRegion region = DecompressImageRegion(pixels, width, height, format, x, y, 1, 1);
    if (region.pixels == nullptr)
        return kWhite;
    // The buffer starts at a block corner, so the remainders locate the pixel. With blockSize 4
    // and rowWidth 4, pixel (6, 5) sits at column 2, row 1, which is byte 24.
    const uint8_t* p =
        region.pixels +
        (static_cast<size_t>(x % region.blockSize) + static_cast<size_t>(y % region.blockSize) * region.rowWidth) * 4;
    // The colour is copied out before the region is released.
    const ColorRGBAf colour(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    FreeDecompressedRegion(region);
    return colour;
}

ColorRGBAf GetPixelBilinear(const uint8_t* pixels, int32_t width, int32_t height, TextureFormat format, bool clamp,
                            float u, float v)
{
    // No half-texel offset is applied: with width 4, u = 0.5 lands exactly on texel 2 and u = 0.6
    // lies 0.4 of the way from texel 2 to 3.
    const float px = static_cast<float>(width) * u, py = static_cast<float>(height) * v;
    const SampleCell column = LocateSample(px, width, clamp), row = LocateSample(py, height, clamp);
    const int32_t x0 = column.first, y0 = row.first;
    // Bit 0 of the index selects the column and bit 1 the row: 0 and 1 are the pair on row y0, 2
    // and 3 the pair on the row after it.
    ColorRGBAf samples[4];
    if (IsCompressedTextureFormat(format))
    {
        if (!IsSampledCompressedFormat(format))
        {
            ErrorString(kUnsupportedReadFormat);
            return kWhite;
        }
        // Only a 2 x 2 square wholly inside can be fetched in one call; with width 4, x0 = 2
        // qualifies but x0 = 3 needs its neighbour clamped or wrapped.
        const bool inside = x0 >= 0 && y0 >= 0 && x0 + 2 <= width && y0 + 2 <= height;
        // If the block read refuses, all four texels are fetched one by one, each with its own
        // addressing.
        if (!inside || !GetImagePixels(pixels, width, height, format, x0, y0, 2, 2, samples))
            for (int i = 0; i < 4; ++i)
                samples[i] = GetCompressedImagePixel(pixels, width, height, format, clamp, x0 + (i & 1), y0 + (i >> 1));
    }
    else
    {
        const ImageReference image(width, height, GetRowBytesFromWidthAndFormat(width, format), format,
                                   const_cast<uint8_t*>(pixels));
        // GetImagePixel logs the error and answers white, so calling it once here avoids four
        // identical messages.
        if (image.IsEmpty())
            return GetImagePixel(image, 0, 0);
        for (int i = 0; i < 4; ++i)
            samples[i] = GetImagePixel(image, AddressPixelCoordinate(x0 + (i & 1), width, clamp),
                                       AddressPixelCoordinate(y0 + (i >> 1), height, clamp));
    }
    const float fx = column.weight, fy = row.weight;
    auto blend = [&](float ColorRGBAf::*channel) {
        // Blends along each row by fx, then between the rows by fy. With fx = 0.25 and fy = 0.5
        // the four samples weigh 0.375, 0.125, 0.375 and 0.125, which add up to 1.
        return ((1.0f - fx) * samples[0].*channel + fx * samples[1].*channel) * (1.0f - fy) +
               ((1.0f - fx) * samples[2].*channel + fx * samples[3].*channel) * fy;
    };
    return ColorRGBAf(blend(&ColorRGBAf::r), blend(&ColorRGBAf::g), blend(&ColorRGBAf::b), blend(&ColorRGBAf::a));
}
