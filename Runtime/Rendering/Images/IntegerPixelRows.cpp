// Row functions of the integer formats: direct converters (every pair of the matrix meets the
// others at ARGB32), nearest-sample scalers by pixel size and bilinear scalers by channel layout.
// Narrowing keeps a channel's high bits, widening replicates them, a missing alpha is opaque.

#include "Runtime/GraphicsDevice/Formats/PixelConversion.h"

#include <algorithm>
#include <cstring>

namespace
{
// The common form between formats: ConvertRow decodes each source pixel to this and encodes it
// again, so a format needs one Decode and one Encode instead of code per pair.
struct Pixel8
{
    uint8_t r, g, b, a;
};

uint16_t Read16(const uint8_t* p)
{
    // Built from single bytes, so the low byte comes first on any CPU and p needs no alignment:
    // bytes 0x34, 0x12 read as 0x1234.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

void Write16(uint8_t* p, uint32_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

uint8_t Widen4(uint32_t v)
{
    // 17 is 0x11, so the nibble is repeated: 10 becomes 0xAA and 15 becomes 255.
    return static_cast<uint8_t>(v * 17);
}
uint8_t Widen5(uint32_t v)
{
    // The top bits refill the low ones so that full scale stays full: 31 gives 248 | 7 = 255,
    // where a bare shift would stop at 248.
    return static_cast<uint8_t>((v << 3) | (v >> 2));
}
uint8_t Widen6(uint32_t v)
{
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

// Entry i: the red, green and blue weights of byte value i, truncated in single precision.
struct LuminanceWeightTable
{
    uint8_t weights[256][3];
    LuminanceWeightTable()
    {
        for (int i = 0; i < 256; ++i)
        {
            weights[i][0] = static_cast<uint8_t>(static_cast<float>(i) * 0.299f);
            weights[i][1] = static_cast<uint8_t>(static_cast<float>(i) * 0.587f);
            weights[i][2] = static_cast<uint8_t>(static_cast<float>(i) * 0.114f);
        }
    }
};

const LuminanceWeightTable& GetLuminanceWeights()
{
    static const LuminanceWeightTable table;
    return table;
}

struct Luminance8
{
    static constexpr int kBytes = 1;
    static Pixel8 Decode(const uint8_t* p) { return {p[0], p[0], p[0], 255}; }
    static void Encode(uint8_t* p, Pixel8 c)
    {
        const auto& w = GetLuminanceWeights().weights;
        // The three weights were truncated before they are added: white gives 76 + 149 + 29 = 254,
        // the largest possible sum, so the result fits a byte.
        p[0] = static_cast<uint8_t>(w[c.r][0] + w[c.g][1] + w[c.b][2]);
    }
};
struct Alpha8
{
    static constexpr int kBytes = 1;
    // Colour decodes as black, so an Alpha8 image converted to a colour format through ARGB32
    // comes out black, with its alpha kept where the format has one.
    static Pixel8 Decode(const uint8_t* p) { return {0, 0, 0, p[0]}; }
    static void Encode(uint8_t* p, Pixel8 c) { p[0] = c.a; }
};
struct RGB565
{
    static constexpr int kBytes = 2;
    static Pixel8 Decode(const uint8_t* p)
    {
        const uint32_t v = Read16(p);
        return {Widen5(v >> 11), Widen6((v >> 5) & 63), Widen5(v & 31), 255};
    }
    // (255, 128, 0) packs to 31, 32 and 0, or 0xFC00. Decoding that gives (255, 130, 0), since
    // green's two low bits were dropped and then refilled from its high ones.
    static void Encode(uint8_t* p, Pixel8 c) { Write16(p, ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }
};
// Byte orders of the 24- and 32-bit formats: the byte index of each channel.
template<int R, int G, int B>
struct Bytes24
{
    static constexpr int kBytes = 3;
    static Pixel8 Decode(const uint8_t* p) { return {p[R], p[G], p[B], 255}; }
    static void Encode(uint8_t* p, Pixel8 c)
    {
        p[R] = c.r;
        p[G] = c.g;
        p[B] = c.b;
    }
};
template<int R, int G, int B, int A>
struct Bytes32
{
    static constexpr int kBytes = 4;
    static Pixel8 Decode(const uint8_t* p) { return {p[R], p[G], p[B], p[A]}; }
    static void Encode(uint8_t* p, Pixel8 c)
    {
        p[R] = c.r;
        p[G] = c.g;
        p[B] = c.b;
        p[A] = c.a;
    }
};
// 16-bit words with four nibbles: the shift of each channel.
template<int R, int G, int B, int A>
struct Nibbles16
{
    static constexpr int kBytes = 2;
    static Pixel8 Decode(const uint8_t* p)
    {
        const uint32_t v = Read16(p);
        return {Widen4((v >> R) & 15), Widen4((v >> G) & 15), Widen4((v >> B) & 15), Widen4((v >> A) & 15)};
    }
    static void Encode(uint8_t* p, Pixel8 c)
    {
        Write16(p, ((c.r >> 4) << R) | ((c.g >> 4) << G) | ((c.b >> 4) << B) | ((c.a >> 4) << A));
    }
};
// The numbers are byte positions of red, green, blue and alpha, in that order: ARGB32 has alpha at
// byte 0 and red at byte 1.
typedef Bytes24<0, 1, 2> RGB24;
typedef Bytes24<2, 1, 0> BGR24;
typedef Bytes32<1, 2, 3, 0> ARGB32;
typedef Bytes32<3, 2, 1, 0> ABGR32;
typedef Bytes32<2, 1, 0, 3> BGRA32;
typedef Bytes32<0, 1, 2, 3> RGBA32;
// Here they are bit shifts in the word Read16 builds, so ARGB4444 has blue and green in its first
// byte, red and alpha in its second.
typedef Nibbles16<8, 4, 0, 12> ARGB4444;
typedef Nibbles16<12, 8, 4, 0> RGBA4444;

// Reads just the input, output and count of the record, which is why callers that only convert can
// leave the scaling fields zero.
template<class Source, class Destination>
void ConvertRow(const PixelRowRecord& record)
{
    const uint8_t* in = static_cast<const uint8_t*>(record.input);
    uint8_t* out = static_cast<uint8_t*>(record.output);
    for (int32_t i = 0; i < record.count; ++i)
        Destination::Encode(out + i * Destination::kBytes, Source::Decode(in + i * Source::kBytes));
}

// The formats of the integer matrix, in its order; the two empty positions are kept.
constexpr TextureFormat kMatrixFormats[13] = {
    kTexFormatNone,     kTexFormatLuminance8, kTexFormatAlpha8, kTexFormatRGB565, kTexFormatRGB24,
    kTexFormatNone,     kTexFormatARGB4444,   kTexFormatARGB32, kTexFormatBGR24,  kTexFormatABGR32,
    kTexFormatRGBA4444, kTexFormatBGRA32,     kTexFormatRGBA32,
};

int MatrixIndex(TextureFormat format)
{
    // kTexFormatNone also fills the two empty positions of the list, so without this test it would
    // be found at index 0.
    if (format == kTexFormatNone)
        return -1;
    for (int i = 0; i < 13; ++i)
        if (kMatrixFormats[i] == format)
            return i;
    return -1;
}

struct ConverterEntry
{
    TextureFormat source;
    TextureFormat destination;
    PixelRowFunction function;
};

// One name serves as both the enum suffix and the codec type, so the types above must be named
// exactly like the formats.
#define KS_CONVERTER(S, D)                                                                                             \
    {                                                                                                                  \
        kTexFormat##S, kTexFormat##D, &ConvertRow<S, D>                                                                \
    }
// Each matrix format but ARGB32 has an entry to ARGB32 and one from it, which lets
// MakePixelConverterPair join any two different formats in at most two steps. A new format needs
// both entries and a position in kMatrixFormats.
constexpr ConverterEntry kDirectConverters[] = {
    KS_CONVERTER(Luminance8, RGB565), KS_CONVERTER(Luminance8, RGB24),  KS_CONVERTER(Luminance8, ARGB4444),
    KS_CONVERTER(Luminance8, ARGB32), KS_CONVERTER(Alpha8, ARGB32),     KS_CONVERTER(RGB565, Luminance8),
    KS_CONVERTER(RGB565, RGB24),      KS_CONVERTER(RGB565, ARGB4444),   KS_CONVERTER(RGB565, ARGB32),
    KS_CONVERTER(RGB565, BGR24),      KS_CONVERTER(RGB24, Luminance8),  KS_CONVERTER(RGB24, RGB565),
    KS_CONVERTER(RGB24, ARGB4444),    KS_CONVERTER(RGB24, ARGB32),      KS_CONVERTER(ARGB4444, Luminance8),
    KS_CONVERTER(ARGB4444, RGB565),   KS_CONVERTER(ARGB4444, RGB24),    KS_CONVERTER(ARGB4444, ARGB32),
    KS_CONVERTER(ARGB4444, ABGR32),   KS_CONVERTER(ARGB32, Luminance8), KS_CONVERTER(ARGB32, Alpha8),
    KS_CONVERTER(ARGB32, RGB565),     KS_CONVERTER(ARGB32, RGB24),      KS_CONVERTER(ARGB32, ARGB4444),
    KS_CONVERTER(ARGB32, BGR24),      KS_CONVERTER(ARGB32, ABGR32),     KS_CONVERTER(ARGB32, RGBA4444),
    KS_CONVERTER(ARGB32, BGRA32),     KS_CONVERTER(ARGB32, RGBA32),     KS_CONVERTER(BGR24, ARGB32),
    KS_CONVERTER(ABGR32, ARGB32),     KS_CONVERTER(RGBA4444, ARGB32),   KS_CONVERTER(RGBA4444, ABGR32),
    KS_CONVERTER(BGRA32, ARGB32),     KS_CONVERTER(BGRA32, ABGR32),     KS_CONVERTER(RGBA32, ARGB32),
    KS_CONVERTER(RGBA32, ABGR32),
};
#undef KS_CONVERTER

// Turns the list into a table indexed by source, then destination, at compile time, so a lookup
// does not search the pairs. Pairs not listed stay null.
struct ConverterMatrix
{
    PixelRowFunction entries[13][13] = {};
    constexpr ConverterMatrix()
    {
        for (const ConverterEntry& entry : kDirectConverters)
        {
            // RGB24 to ARGB32 lands in entries[4][7]. A format absent from kMatrixFormats would
            // leave its index at 0, a position that MatrixIndex never returns.
            int from = 0, to = 0;
            for (int i = 0; i < 13; ++i)
            {
                if (kMatrixFormats[i] == entry.source && entry.source != kTexFormatNone)
                    from = i;
                if (kMatrixFormats[i] == entry.destination && entry.destination != kTexFormatNone)
                    to = i;
            }
            entries[from][to] = entry.function;
        }
    }
};
constexpr ConverterMatrix kConverterMatrix;

// The source column right of x, clamped to the last column so that no read passes the row.
int32_t RightNeighbour(int32_t column, int32_t sourceWidth)
{
    return std::min(column + 1, sourceWidth - 1);
}

// Copies whole pixels without looking at their channels, so one instance serves all formats of
// that pixel size.
template<int Bytes>
void NearestRow(const PixelRowRecord& record)
{
    const uint8_t* in = static_cast<const uint8_t*>(record.input);
    uint8_t* out = static_cast<uint8_t*>(record.output);
    uint32_t x = record.start;
    for (int32_t i = 0; i < record.count; ++i, x += record.step)
    {
        const int32_t column = std::min(static_cast<int32_t>(x >> 16), record.sourceWidth - 1);
        std::memcpy(out + i * Bytes, in + column * Bytes, Bytes);
    }
}

// Walks one destination row of a bilinear scaler: per pixel the four source pixels around the
// sample (the right-hand neighbour clamped to the row) and the horizontal and vertical weights of
// WeightBits bits, handed to the format's blend.
template<int Bytes, int WeightBits, class Blend>
void BilinearRow(const PixelRowRecord& record, Blend blend)
{
    const uint8_t* row0 = static_cast<const uint8_t*>(record.input);
    const uint8_t* row1 = static_cast<const uint8_t*>(record.input2);
    uint8_t* out = static_cast<uint8_t*>(record.output);
    constexpr uint32_t kWeightMask = (1u << WeightBits) - 1;
    // Keeps the top WeightBits of the 16-bit fraction: one half, 0x8000, becomes 128 of 256 at 8
    // bits, 16 of 32 at 5 and 8 of 16 at 4.
    const uint32_t fy = (record.fraction >> (16 - WeightBits)) & kWeightMask;
    uint32_t x = record.start;
    for (int32_t i = 0; i < record.count; ++i, x += record.step)
    {
        // A byte offset, not clamped: start and step must keep each position inside the row, as
        // those CalculateScaleSteps gives for bilinear mode do.
        const int32_t c0 = static_cast<int32_t>(x >> 16) * Bytes;
        const int32_t c1 = RightNeighbour(c0 / Bytes, record.sourceWidth) * Bytes;
        const uint32_t fx = (x >> (16 - WeightBits)) & kWeightMask;
        blend(out + i * Bytes, row0 + c0, row0 + c1, row1 + c0, row1 + c1, fx, fy);
    }
}

void BilinearRow8(const PixelRowRecord& record)
{
    BilinearRow<1, 8>(record, [](uint8_t* out, const uint8_t* p00, const uint8_t* p01, const uint8_t* p10,
                                 const uint8_t* p11, uint32_t fx, uint32_t fy) {
        // Both sums hold the blend times 256. Masking their low byte later truncates them to whole
        // values before the vertical pass: 100 and 201 at fx 128 give 38528, masked to 38400,
        // which ends as 150 when fy is 0.
        const uint32_t top = *p00 * (256 - fx) + *p01 * fx;
        const uint32_t bottom = *p10 * (256 - fx) + *p11 * fx;
        *out = static_cast<uint8_t>(((bottom & ~0xFFu) * fy + (top & ~0xFFu) * (256 - fy)) >> 16);
    });
}

// Two 8-bit lanes of a word (bits 0-7 and 16-23) blended with 8-bit weights, truncated.
uint32_t BlendLanes(uint32_t a, uint32_t b, uint32_t weight)
{
    // One multiplication serves two channels. The weights add up to 256, so a lane reaches at most
    // 255 * 256 = 65280 and cannot carry into the other; the mask drops the fraction bits that the
    // shift leaves between the lanes. 0x00C80064 blended with 0 at weight 128 gives 0x00640032.
    return ((a * (256 - weight) + b * weight) >> 8) & 0x00FF00FFu;
}

uint32_t BilinearLanes(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t fx, uint32_t fy)
{
    return BlendLanes(BlendLanes(p00, p01, fx), BlendLanes(p10, p11, fx), fy);
}

// The four bytes are treated alike, so channel order does not matter and one function serves all
// the 32-bit layouts of the matrix.
void BilinearRow32(const PixelRowRecord& record)
{
    BilinearRow<4, 8>(record, [](uint8_t* out, const uint8_t* p00, const uint8_t* p01, const uint8_t* p10,
                                 const uint8_t* p11, uint32_t fx, uint32_t fy) {
        uint32_t w[4];
        std::memcpy(&w[0], p00, 4);
        std::memcpy(&w[1], p01, 4);
        std::memcpy(&w[2], p10, 4);
        std::memcpy(&w[3], p11, 4);
        constexpr uint32_t kLanes = 0x00FF00FFu;
        const uint32_t even = BilinearLanes(w[0] & kLanes, w[1] & kLanes, w[2] & kLanes, w[3] & kLanes, fx, fy);
        // Moves the other two bytes down into the lanes, which leaves room for the products; they
        // are shifted back when the halves are joined.
        const uint32_t odd = BilinearLanes((w[0] >> 8) & kLanes, (w[1] >> 8) & kLanes, (w[2] >> 8) & kLanes,
                                           (w[3] >> 8) & kLanes, fx, fy);
        const uint32_t result = even | (odd << 8);
        std::memcpy(out, &result, 4);
    });
}

// Channels 0 and 2 blend as one pair of lanes, channel 1 alone in the low lane.
void BilinearRow24(const PixelRowRecord& record)
{
    BilinearRow<3, 8>(record, [](uint8_t* out, const uint8_t* p00, const uint8_t* p01, const uint8_t* p10,
                                 const uint8_t* p11, uint32_t fx, uint32_t fy) {
        // Reads single bytes rather than a 32-bit word, which at the last pixel of a row would
        // reach past its three bytes.
        auto pair = [](const uint8_t* p) { return static_cast<uint32_t>(p[0] | (p[2] << 16)); };
        const uint32_t outer = BilinearLanes(pair(p00), pair(p01), pair(p10), pair(p11), fx, fy);
        const uint32_t middle = BilinearLanes(p00[1], p01[1], p10[1], p11[1], fx, fy);
        out[0] = static_cast<uint8_t>(outer);
        out[1] = static_cast<uint8_t>(middle);
        out[2] = static_cast<uint8_t>(outer >> 16);
    });
}

// Each channel (shift, width) of a 16-bit word blended in place with weights of WeightBits bits.
template<int WeightBits, int ChannelCount>
void BilinearRowPacked16(const PixelRowRecord& record, const int (&shifts)[ChannelCount],
                         const int (&widths)[ChannelCount])
{
    BilinearRow<2, WeightBits>(record, [&](uint8_t* out, const uint8_t* p00, const uint8_t* p01, const uint8_t* p10,
                                           const uint8_t* p11, uint32_t fx, uint32_t fy) {
        constexpr uint32_t kOne = 1u << WeightBits;
        const uint32_t w00 = Read16(p00), w01 = Read16(p01), w10 = Read16(p10), w11 = Read16(p11);
        uint32_t result = 0;
        for (int c = 0; c < ChannelCount; ++c)
        {
            const uint32_t mask = (1u << widths[c]) - 1;
            auto channel = [&](uint32_t word) { return (word >> shifts[c]) & mask; };
            const uint32_t top = (channel(w00) * (kOne - fx) + channel(w01) * fx) >> WeightBits;
            const uint32_t bottom = (channel(w10) * (kOne - fx) + channel(w11) * fx) >> WeightBits;
            // A truncated blend never exceeds the larger input, so each channel stays within its
            // width and can be ORed in without touching its neighbours. Red 31 beside 0 at weight
            // 16 of 32 gives 15.
            result |= ((top * (kOne - fy) + bottom * fy) >> WeightBits) << shifts[c];
        }
        Write16(out, result);
    });
}

void BilinearRow565(const PixelRowRecord& record)
{
    static const int kShifts[3] = {11, 5, 0};
    static const int kWidths[3] = {5, 6, 5};
    BilinearRowPacked16<5, 3>(record, kShifts, kWidths);
}

void BilinearRow4444(const PixelRowRecord& record)
{
    // The nibbles are blended alike whatever channel they hold, so the same shifts serve ARGB4444
    // and RGBA4444.
    static const int kShifts[4] = {12, 8, 4, 0};
    static const int kWidths[4] = {4, 4, 4, 4};
    BilinearRowPacked16<4, 4>(record, kShifts, kWidths);
}
} // namespace

// Has to agree with kBytes of the row codecs: it selects the nearest scaler, and the blitter sizes
// its working rows and copies with it.
int32_t GetConversionBytesPerPixel(TextureFormat format)
{
    if (format == kTexFormatABGR32)
        return 4;
    if (format == kTexFormatLuminance8)
        return 1;
    return GetBytesPerPixel(format);
}

// Null is an ordinary answer, given for a format outside the matrix, a pair without a direct
// converter or an unknown kind; the blitter then tries ARGB32. The second format matters only for
// conversion.
PixelRowFunction GetIntegerPixelRowFunction(TextureFormat format, TextureFormat format2, int32_t kind)
{
    const int from = MatrixIndex(format);
    if (from < 0)
        return nullptr;
    switch (kind)
    {
    case kPixelRowConvert:
    {
        const int to = MatrixIndex(format2);
        return to < 0 ? nullptr : kConverterMatrix.entries[from][to];
    }
    case kPixelRowNearest:
        switch (GetConversionBytesPerPixel(format))
        {
        case 1: return &NearestRow<1>;
        case 2: return &NearestRow<2>;
        case 3: return &NearestRow<3>;
        case 4: return &NearestRow<4>;
        default: return nullptr;
        }
    case kPixelRowBilinear:
        switch (format)
        {
        case kTexFormatLuminance8:
        case kTexFormatAlpha8: return &BilinearRow8;
        case kTexFormatRGB565: return &BilinearRow565;
        case kTexFormatRGB24:
        case kTexFormatBGR24: return &BilinearRow24;
        case kTexFormatARGB4444:
        case kTexFormatRGBA4444: return &BilinearRow4444;
        // MatrixIndex has already turned away formats outside the matrix, so only the four 32-bit
        // layouts get here.
        default: return &BilinearRow32;
        }
    default: return nullptr;
    }
}
