// Row functions of the half and float formats: converters between any two of them (channels matched
// by name, a missing channel becomes 1.0), to and from ARGB32, and the bilinear row scalers.

#include "Runtime/CoreServices/Math/FloatToHalfConverter.h"
#include "Runtime/GraphicsDevice/Formats/PixelConversion.h"
#include "Runtime/Rendering/Images/HalfConversion.h"

#include <cstring>
#include <utility>

namespace
{
// The element index of R, G, B and A (-1 when absent), the element count and whether elements are
// halves.
struct FloatLayout
{
    TextureFormat format;
    int elements;
    bool half;
    // Indexed by colour channel, not by position in memory: for ARGBFloat, channel[0] is 1 because
    // red is the second element.
    int channel[4];
};

// A row's position is the index that FloatIndex returns and that the function tables below are
// built on. A new format needs a row here, the 8s and the 64 raised, and an entry in each
// hand-written list.
constexpr FloatLayout kFloatLayouts[8] = {
    {kTexFormatRFloat, 1, false, {0, -1, -1, -1}}, {kTexFormatRGFloat, 2, false, {0, 1, -1, -1}},
    {kTexFormatRGBFloat, 3, false, {0, 1, 2, -1}}, {kTexFormatRGBAFloat, 4, false, {0, 1, 2, 3}},
    {kTexFormatARGBFloat, 4, false, {1, 2, 3, 0}}, {kTexFormatRHalf, 1, true, {0, -1, -1, -1}},
    {kTexFormatRGHalf, 2, true, {0, 1, -1, -1}},   {kTexFormatRGBAHalf, 4, true, {0, 1, 2, 3}},
};

// The getters turn -1 into a null function, which is how an unsupported format is reported to the
// blitter.
int FloatIndex(TextureFormat format)
{
    for (int i = 0; i < 8; ++i)
        if (kFloatLayouts[i].format == format)
            return i;
    return -1;
}

// Elements are read with memcpy, so the pixel pointer needs no alignment. The branch is settled at
// compile time from the layout, and halves are widened so that callers handle only floats.
template<int Index>
float ReadElement(const uint8_t* pixel, int element)
{
    if constexpr (kFloatLayouts[Index].half)
    {
        uint16_t half;
        std::memcpy(&half, pixel + element * 2, 2);
        return HalfToFloat(half);
    }
    else
    {
        float value;
        std::memcpy(&value, pixel + element * 4, 4);
        return value;
    }
}

// Half results of the converters are rounded; the bilinear scaler truncates.
template<int Index, bool Rounded>
void WriteElement(uint8_t* pixel, int element, float value)
{
    if constexpr (kFloatLayouts[Index].half)
    {
        const uint16_t half = Rounded ? FloatToHalf(value) : FloatToHalfFast(value);
        std::memcpy(pixel + element * 2, &half, 2);
    }
    else
        std::memcpy(pixel + element * 4, &value, 4);
}

// RGHalf gives 2 x 2 = 4 bytes and RGBAFloat 4 x 4 = 16. Pixels are taken as tightly packed within
// a row.
template<int Index>
constexpr int PixelBytes()
{
    return kFloatLayouts[Index].elements * (kFloatLayouts[Index].half ? 2 : 4);
}

// Goes through the colour channels in R, G, B, A order and lets the two layouts say where each one
// lives. ARGBFloat to RGHalf reads elements 1 and 2 and writes them to 0 and 1.
template<int Source, int Destination>
void ConvertFloatRow(const PixelRowRecord& record)
{
    const uint8_t* in = static_cast<const uint8_t*>(record.input);
    uint8_t* out = static_cast<uint8_t*>(record.output);
    constexpr FloatLayout from = kFloatLayouts[Source];
    constexpr FloatLayout to = kFloatLayouts[Destination];
    for (int32_t i = 0; i < record.count; ++i)
    {
        const uint8_t* pixel = in + i * PixelBytes<Source>();
        uint8_t* target = out + i * PixelBytes<Destination>();
        for (int c = 0; c < 4; ++c)
        {
            // A channel the destination lacks is dropped.
            if (to.channel[c] < 0)
                continue;
            // The fill is 1.0 for colour as well as alpha: an RFloat pixel of 0.3 becomes (0.3, 1,
            // 1, 1) in RGBAFloat, not a grey or a pure red.
            const float value = from.channel[c] < 0 ? 1.0f : ReadElement<Source>(pixel, from.channel[c]);
            WriteElement<Destination, true>(target, to.channel[c], value);
        }
    }
}

// ARGB32 byte order: A, R, G, B.
constexpr int kARGB32Byte[4] = {1, 2, 3, 0};

// No fill value is needed here, since ARGB32 has all four channels. A byte of 255 becomes 1.0 and
// 128 about 0.502.
template<int Destination>
void ConvertFromARGB32Row(const PixelRowRecord& record)
{
    const uint8_t* in = static_cast<const uint8_t*>(record.input);
    uint8_t* out = static_cast<uint8_t*>(record.output);
    constexpr FloatLayout to = kFloatLayouts[Destination];
    constexpr float kScale = 1.0f / 255.0f;
    for (int32_t i = 0; i < record.count; ++i)
        for (int c = 0; c < 4; ++c)
            if (to.channel[c] >= 0)
                WriteElement<Destination, true>(out + i * PixelBytes<Destination>(), to.channel[c],
                                                static_cast<float>(in[i * 4 + kARGB32Byte[c]]) * kScale);
}

// Clamped to [0, 1] (NaN to 0), then truncate(v x 255 + 0.5).
uint8_t FloatToByte(float value)
{
    // The order of the comparisons matters: NaN fails the first and so ends at 0. The clamp must
    // come before the cast, because converting a float outside the byte's range is undefined. 0.5
    // gives 127.5 + 0.5 = 128.
    const float clamped = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
    return static_cast<uint8_t>(clamped * 255.0f + 0.5f);
}

template<int Source>
void ConvertToARGB32Row(const PixelRowRecord& record)
{
    const uint8_t* in = static_cast<const uint8_t*>(record.input);
    uint8_t* out = static_cast<uint8_t*>(record.output);
    constexpr FloatLayout from = kFloatLayouts[Source];
    // All four bytes are written for each pixel; a channel missing from the source becomes 255,
    // the byte form of the 1.0 used between float formats.
    for (int32_t i = 0; i < record.count; ++i)
        for (int c = 0; c < 4; ++c)
            out[i * 4 + kARGB32Byte[c]] =
                from.channel[c] < 0 ? 255
                                    : FloatToByte(ReadElement<Source>(in + i * PixelBytes<Source>(), from.channel[c]));
}

// Unfolds 64 flat indices into an 8 by 8 table, source by row and destination by column. Index 10
// is 10 / 8 = 1 and 10 % 8 = 2, the converter from RGFloat to RGBFloat. The diagonal stays null,
// as equal formats need a copy and not a conversion.
template<size_t... Indices>
constexpr auto MakeFloatMatrix(std::index_sequence<Indices...>)
{
    struct Matrix
    {
        PixelRowFunction entries[8][8];
    };
    Matrix matrix{};
    ((matrix.entries[Indices / 8][Indices % 8] =
          Indices / 8 == Indices % 8 ? nullptr : &ConvertFloatRow<Indices / 8, Indices % 8>),
     ...);
    return matrix;
}

// Built at compile time, so it can be used during static initialisation too.
constexpr auto kFloatMatrix = MakeFloatMatrix(std::make_index_sequence<64>());
constexpr PixelRowFunction kFromARGB32[8] = {
    &ConvertFromARGB32Row<0>, &ConvertFromARGB32Row<1>, &ConvertFromARGB32Row<2>, &ConvertFromARGB32Row<3>,
    &ConvertFromARGB32Row<4>, &ConvertFromARGB32Row<5>, &ConvertFromARGB32Row<6>, &ConvertFromARGB32Row<7>,
};
constexpr PixelRowFunction kToARGB32[8] = {
    &ConvertToARGB32Row<0>, &ConvertToARGB32Row<1>, &ConvertToARGB32Row<2>, &ConvertToARGB32Row<3>,
    &ConvertToARGB32Row<4>, &ConvertToARGB32Row<5>, &ConvertToARGB32Row<6>, &ConvertToARGB32Row<7>,
};
} // namespace

// Null means either an unknown format or two equal ones; a caller that may have equal formats has
// to deal with them first.
PixelRowFunction GetFloatPixelConverter(TextureFormat source, TextureFormat destination)
{
    const int from = FloatIndex(source);
    const int to = FloatIndex(destination);
    return from < 0 || to < 0 ? nullptr : kFloatMatrix.entries[from][to];
}

PixelRowFunction GetFloatFromARGB32Converter(TextureFormat destination)
{
    const int to = FloatIndex(destination);
    return to < 0 ? nullptr : kFromARGB32[to];
}

PixelRowFunction GetFloatToARGB32Converter(TextureFormat source)
{
    const int from = FloatIndex(source);
    return from < 0 ? nullptr : kToARGB32[from];
}

namespace
{
// One bilinear output row of a float or half format: every element blended from the four source
// pixels around the sample; the right-hand neighbour is clamped to the last column.
template<int Index>
void BilinearFloatRow(const PixelRowRecord& record)
{
    // The two source rows come ready chosen in the record; nothing here clamps vertically, so
    // input2 must be readable even on the last row.
    const uint8_t* row0 = static_cast<const uint8_t*>(record.input);
    const uint8_t* row1 = static_cast<const uint8_t*>(record.input2);
    uint8_t* out = static_cast<uint8_t*>(record.output);
    constexpr int kBytes = PixelBytes<Index>();
    // The low 16 bits are the weight of the second row: 0x4000 gives 0.25, so three quarters come
    // from row0.
    const float fy = static_cast<float>(record.fraction & 0xFFFF) / 65536.0f;
    // Source position in 16.16 fixed point. With start 0x8000 and step 0x20000 the samples fall at
    // 0.5, 2.5, 4.5 and so on, the whole part choosing the column and the rest the blend.
    uint32_t x = record.start;
    for (int32_t i = 0; i < record.count; ++i, x += record.step)
    {
        const int32_t c0 = static_cast<int32_t>(x >> 16);
        // Only the right-hand column is clamped, so start and step must keep c0 inside the row.
        // With a width of 4 and c0 = 3, both columns are 3 and the blend returns that pixel's own
        // value.
        const int32_t c1 = c0 + 1 < record.sourceWidth ? c0 + 1 : record.sourceWidth - 1;
        const float fx = static_cast<float>(x & 0xFFFF) / 65536.0f;
        // Input and output share one layout, so elements are blended by position and no channel
        // mapping is needed.
        for (int e = 0; e < kFloatLayouts[Index].elements; ++e)
        {
            const float top = (1.0f - fx) * ReadElement<Index>(row0 + c0 * kBytes, e) +
                              fx * ReadElement<Index>(row0 + c1 * kBytes, e);
            const float bottom = (1.0f - fx) * ReadElement<Index>(row1 + c0 * kBytes, e) +
                                 fx * ReadElement<Index>(row1 + c1 * kBytes, e);
            WriteElement<Index, false>(out + i * kBytes, e, (1.0f - fy) * top + fy * bottom);
        }
    }
}

constexpr PixelRowFunction kBilinearFloat[8] = {
    &BilinearFloatRow<0>, &BilinearFloatRow<1>, &BilinearFloatRow<2>, &BilinearFloatRow<3>,
    &BilinearFloatRow<4>, &BilinearFloatRow<5>, &BilinearFloatRow<6>, &BilinearFloatRow<7>,
};
} // namespace

// The returned function expects input and output rows both in this format, which is why the
// blitter refuses mixed formats before asking for it.
PixelRowFunction GetFloatBilinearScaler(TextureFormat format)
{
    const int index = FloatIndex(format);
    return index < 0 ? nullptr : kBilinearFloat[index];
}
