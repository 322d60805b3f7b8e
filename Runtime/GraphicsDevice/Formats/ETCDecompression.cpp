// ETC1 and ETC2 block decoding: individual, differential, T, H and planar colour blocks, the punch-through
// alpha variant and the EAC alpha block of the RGBA8 format. Blocks are 64-bit big-endian words; the 16
// pixel indices run down the columns (pixel n = 4 x column + row).

#include "Runtime/GraphicsDevice/Formats/BlockDecoders.h"

#include <algorithm>

namespace
{
// The row is a sub-block's 3-bit table number and the column is the pixel index. Columns run small
// plus, large plus, small minus, large minus, so the high index bit acts as the sign and the low
// bit picks the size.
const int kEtcModifierTable[8][4] = {{2, 8, -2, -8},       {5, 17, -5, -17},    {9, 29, -9, -29},
                                     {13, 42, -13, -42},   {18, 60, -18, -60},  {24, 80, -24, -80},
                                     {33, 106, -33, -106}, {47, 183, -47, -183}};
const int kEtcDistanceTable[8] = {3, 6, 11, 16, 23, 32, 41, 64};
// The row comes from the alpha block's 4-bit table number and the column from a pixel's 3-bit
// index. Columns 0 to 3 lower the alpha; 4 to 7 raise it or, for one entry, leave it unchanged.
const int kEacModifierTable[16][8] = {
    {-3, -6, -9, -15, 2, 5, 8, 14}, {-3, -7, -10, -13, 2, 6, 9, 12}, {-2, -5, -8, -13, 1, 4, 7, 12},
    {-2, -4, -6, -13, 1, 3, 5, 12}, {-3, -6, -8, -12, 2, 5, 7, 11},  {-3, -7, -9, -11, 2, 6, 8, 10},
    {-4, -7, -8, -11, 3, 6, 7, 10}, {-3, -5, -8, -11, 2, 4, 7, 10},  {-2, -6, -8, -10, 1, 5, 7, 9},
    {-2, -5, -8, -10, 1, 4, 7, 9},  {-2, -4, -8, -10, 1, 3, 7, 9},   {-2, -5, -7, -10, 1, 4, 6, 9},
    {-3, -4, -7, -10, 2, 3, 6, 9},  {-1, -2, -3, -10, 0, 1, 2, 9},   {-4, -6, -8, -9, 3, 5, 7, 8},
    {-3, -5, -7, -9, 2, 4, 6, 8}};

// One decoded 4 x 4 block, pixel n = 4 x column + row, RGBA.
struct EtcBlockPixels
{
    uint8_t rgba[16][4];
};

// Built by shifts, so the result does not depend on the host's byte order or on the alignment of
// the source. The first byte ends up in bits 63..56.
uint64_t ReadBigEndian64(const uint8_t* bytes)
{
    uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = (word << 8) | bytes[i];
    return word;
}

// Both ends are inclusive: Bits(word, 39, 37) shifts right by 37 and masks with 7. The range must
// be at most 32 bits wide to fit the result.
uint32_t Bits(uint64_t word, int high, int low)
{
    return static_cast<uint32_t>((word >> low) & ((uint64_t(1) << (high - low + 1)) - 1));
}

uint8_t ClampByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// The Extend functions widen a channel to 8 bits by repeating its top bits in the low end, so zero
// stays 0 and the largest value becomes 255. Here 10 (binary 1010) becomes 170 (binary 10101010).
int Extend4(uint32_t v)
{
    return static_cast<int>(v * 17);
}
// 16 becomes 128 | 4 = 132, and 31 becomes 248 | 7 = 255.
int Extend5(uint32_t v)
{
    return static_cast<int>((v << 3) | (v >> 2));
}
int Extend6(uint32_t v)
{
    return static_cast<int>((v << 2) | (v >> 4));
}
int Extend7(uint32_t v)
{
    return static_cast<int>((v << 1) | (v >> 6));
}

// 2-bit index of pixel n: most significant bit in bits 16..31, least in bits 0..15.
int PixelIndex(uint64_t word, int n)
{
    return static_cast<int>(((word >> (16 + n)) & 1) << 1 | ((word >> n) & 1));
}

void SetColour(EtcBlockPixels& out, int n, int r, int g, int b)
{
    out.rgba[n][0] = ClampByte(r);
    out.rgba[n][1] = ClampByte(g);
    out.rgba[n][2] = ClampByte(b);
    out.rgba[n][3] = 255;
}

void SetTransparent(EtcBlockPixels& out, int n)
{
    out.rgba[n][0] = out.rgba[n][1] = out.rgba[n][2] = out.rgba[n][3] = 0;
}

// Splits the block into two halves, each with its own base colour and modifier table, and adds one
// modifier to all three channels of a pixel. With table 0, a base of 100 and index 3 give 100 - 8
// = 92.
void DecodeSubBlockColours(uint64_t word, const int base[2][3], bool punchThrough, bool opaque, EtcBlockPixels& out)
{
    const bool flip = Bits(word, 32, 32) != 0;
    const int tables[2] = {static_cast<int>(Bits(word, 39, 37)), static_cast<int>(Bits(word, 36, 34))};
    for (int n = 0; n < 16; ++n)
    {
        const int column = n / 4, row = n % 4;
        // Without flip the halves are the left and right column pairs; with flip they are the
        // upper and lower row pairs in block order.
        const int sub = flip ? (row >= 2) : (column >= 2);
        const int index = PixelIndex(word, n);
        int modifier = kEtcModifierTable[tables[sub]][index];
        // A punch-through block that is not opaque gives up two of its four shades: index 2
        // becomes transparent black and index 0 the unmodified base colour. Indices 1 and 3 keep
        // their large modifiers.
        if (punchThrough && !opaque)
        {
            if (index == 2)
            {
                SetTransparent(out, n);
                continue;
            }
            if (index == 0)
                modifier = 0;
        }
        SetColour(out, n, base[sub][0] + modifier, base[sub][1] + modifier, base[sub][2] + modifier);
    }
}

// T and H modes: four paint colours chosen directly by the pixel index.
void DecodePaintColours(uint64_t word, const int paint[4][3], bool punchThrough, bool opaque, EtcBlockPixels& out)
{
    for (int n = 0; n < 16; ++n)
    {
        const int index = PixelIndex(word, n);
        if (punchThrough && !opaque && index == 2)
            SetTransparent(out, n);
        else
            SetColour(out, n, paint[index][0], paint[index][1], paint[index][2]);
    }
}

void DecodeTMode(uint64_t word, bool punchThrough, bool opaque, EtcBlockPixels& out)
{
    // The first red value is split around bit 58, which is skipped here because it belongs to the
    // bits that push the red sum out of range and so select this mode.
    const int first[3] = {Extend4(Bits(word, 60, 59) << 2 | Bits(word, 57, 56)), Extend4(Bits(word, 55, 52)),
                          Extend4(Bits(word, 51, 48))};
    const int second[3] = {Extend4(Bits(word, 47, 44)), Extend4(Bits(word, 43, 40)), Extend4(Bits(word, 39, 36))};
    // Bit 33 is left out because it is the differential or opaque bit. Bits 35..34 equal to 2 with
    // bit 32 set give index 5, a distance of 32.
    const int distance = kEtcDistanceTable[Bits(word, 35, 34) << 1 | Bits(word, 32, 32)];
    int paint[4][3];
    for (int c = 0; c < 3; ++c)
    {
        // The first colour stands alone as paint 0, while paints 1 to 3 are the second colour plus
        // the distance, unchanged, and minus the distance.
        paint[0][c] = first[c];
        paint[1][c] = std::clamp(second[c] + distance, 0, 255);
        paint[2][c] = second[c];
        paint[3][c] = std::clamp(second[c] - distance, 0, 255);
    }
    DecodePaintColours(word, paint, punchThrough, opaque, out);
}

// Here both colours are spread by the distance, giving two pairs of paints. As in T mode, the bits
// that force the overflow, in green this time, are skipped when the colours are gathered.
void DecodeHMode(uint64_t word, bool punchThrough, bool opaque, EtcBlockPixels& out)
{
    const int first[3] = {Extend4(Bits(word, 62, 59)), Extend4(Bits(word, 58, 56) << 1 | Bits(word, 52, 52)),
                          Extend4(Bits(word, 51, 51) << 3 | Bits(word, 49, 47))};
    const int second[3] = {Extend4(Bits(word, 46, 43)), Extend4(Bits(word, 42, 39)), Extend4(Bits(word, 38, 35))};
    const int firstValue = first[0] << 16 | first[1] << 8 | first[2];
    const int secondValue = second[0] << 16 | second[1] << 8 | second[2];
    // The lowest bit of the distance index is not stored but follows from the order of the two
    // colours. Bit 34 set, bit 32 clear and a first colour not below the second give 4 + 0 + 1 =
    // 5, a distance of 32.
    const uint32_t distanceIndex = Bits(word, 34, 34) << 2 | Bits(word, 32, 32) << 1 | (firstValue >= secondValue);
    const int distance = kEtcDistanceTable[distanceIndex];
    int paint[4][3];
    for (int c = 0; c < 3; ++c)
    {
        paint[0][c] = std::clamp(first[c] + distance, 0, 255);
        paint[1][c] = std::clamp(first[c] - distance, 0, 255);
        paint[2][c] = std::clamp(second[c] + distance, 0, 255);
        paint[3][c] = std::clamp(second[c] - distance, 0, 255);
    }
    DecodePaintColours(word, paint, punchThrough, opaque, out);
}

// Reads three colours, at the block's origin and four pixels away along each axis, and blends
// between them. Bits 31..0 hold colour data here instead of pixel indices, so no pixel can be
// transparent.
void DecodePlanarMode(uint64_t word, EtcBlockPixels& out)
{
    const int origin[3] = {Extend6(Bits(word, 62, 57)), Extend7(Bits(word, 56, 56) << 6 | Bits(word, 54, 49)),
                           Extend6(Bits(word, 48, 48) << 5 | Bits(word, 44, 43) << 3 | Bits(word, 41, 39))};
    const int horizontal[3] = {Extend6(Bits(word, 38, 34) << 1 | Bits(word, 32, 32)), Extend7(Bits(word, 31, 25)),
                               Extend6(Bits(word, 24, 19))};
    const int vertical[3] = {Extend6(Bits(word, 18, 13)), Extend7(Bits(word, 12, 6)), Extend6(Bits(word, 5, 0))};
    for (int n = 0; n < 16; ++n)
    {
        const int x = n / 4, y = n % 4;
        int colour[3];
        // Adding 2 before the shift rounds to nearest. With origin 0, horizontal 255 and vertical
        // 0, x = 3 gives (765 + 2) >> 2 = 191. A steep slope can leave the byte range, which
        // SetColour clamps.
        for (int c = 0; c < 3; ++c)
            colour[c] = (x * (horizontal[c] - origin[c]) + y * (vertical[c] - origin[c]) + 4 * origin[c] + 2) >> 2;
        SetColour(out, n, colour[0], colour[1], colour[2]);
    }
}

// Three-bit two's complement: 3 stays 3, while 5 becomes -3.
int SignExtend3(uint32_t v)
{
    return v >= 4 ? static_cast<int>(v) - 8 : static_cast<int>(v);
}

// Decodes the colour block; in punch-through blocks the differential bit is the opaque bit.
void DecodeEtcColourBlock(uint64_t word, bool punchThrough, EtcBlockPixels& out)
{
    const bool differentialBit = Bits(word, 33, 33) != 0;
    const bool opaque = punchThrough ? differentialBit : true;
    // Individual mode stores two independent 4-bit colours. Punch-through blocks cannot use it,
    // because their bit 33 carries opacity, so they go on to the differential path.
    if (!punchThrough && !differentialBit)
    {
        const int base[2][3] = {
            {Extend4(Bits(word, 63, 60)), Extend4(Bits(word, 55, 52)), Extend4(Bits(word, 47, 44))},
            {Extend4(Bits(word, 59, 56)), Extend4(Bits(word, 51, 48)), Extend4(Bits(word, 43, 40))}};
        DecodeSubBlockColours(word, base, false, true, out);
        return;
    }
    const int red = static_cast<int>(Bits(word, 63, 59)), green = static_cast<int>(Bits(word, 55, 51)),
              blue = static_cast<int>(Bits(word, 47, 43));
    // The second colour is the first plus a signed step from -4 to 3, and its sum is tested before
    // widening. Red 30 with step 3 gives 33, so the block is T mode. The tests must run red,
    // green, blue, since the first channel out of range decides the mode.
    const int red2 = red + SignExtend3(Bits(word, 58, 56)), green2 = green + SignExtend3(Bits(word, 50, 48)),
              blue2 = blue + SignExtend3(Bits(word, 42, 40));
    // An out-of-range second colour selects one of the ETC2 modes.
    if (red2 < 0 || red2 > 31)
        DecodeTMode(word, punchThrough, opaque, out);
    else if (green2 < 0 || green2 > 31)
        DecodeHMode(word, punchThrough, opaque, out);
    else if (blue2 < 0 || blue2 > 31)
        DecodePlanarMode(word, out);
    else
    {
        const int base[2][3] = {{Extend5(red), Extend5(green), Extend5(blue)},
                                {Extend5(red2), Extend5(green2), Extend5(blue2)}};
        DecodeSubBlockColours(word, base, punchThrough, opaque, out);
    }
}

// Writes alpha alone, as base plus modifier times multiplier. Base 128, multiplier 2, table 0 and
// index 7 give 128 + 14 * 2 = 156. Pixel 0 has its index in bits 47..45 and pixel 15 in bits 2..0;
// a zero multiplier gives the whole block the base alpha.
void DecodeEacAlphaBlock(uint64_t word, EtcBlockPixels& out)
{
    const int base = static_cast<int>(Bits(word, 63, 56));
    const int multiplier = static_cast<int>(Bits(word, 55, 52));
    const int* modifiers = kEacModifierTable[Bits(word, 51, 48)];
    for (int n = 0; n < 16; ++n)
        out.rgba[n][3] = ClampByte(base + modifiers[(word >> (45 - 3 * n)) & 7] * multiplier);
}
} // namespace

void DecompressETC(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
                   const BlockDecodeTarget& target)
{
    const bool withAlphaBlock = format == kTexFormatETC2_RGBA8;
    const bool punchThrough = format == kTexFormatETC2_RGBA1;
    // Rounded up so that a partial block at the edge is still read: width 5 gives 2 block columns.
    const int32_t blockColumns = (width + 3) / 4, blockRows = (height + 3) / 4;
    const size_t pitch = static_cast<size_t>(target.width) * 4;
    EtcBlockPixels block;
    for (int32_t by = 0; by < blockRows; ++by)
    {
        for (int32_t bx = 0; bx < blockColumns; ++bx)
        {
            // In RGBA8 the alpha word comes before the colour word, making 16 bytes a block
            // instead of 8. It is kept until the colours are decoded, because the colour decoder
            // sets alpha itself and would overwrite it.
            uint64_t alphaWord = 0;
            if (withAlphaBlock)
            {
                alphaWord = ReadBigEndian64(source);
                source += 8;
            }
            DecodeEtcColourBlock(ReadBigEndian64(source), punchThrough, block);
            source += 8;
            if (withAlphaBlock)
                DecodeEacAlphaBlock(alphaWord, block);

            // Edge blocks are cut to the target: with a width of 6, the second block writes 2
            // columns. Blocks wholly outside give zero or negative counts and write nothing, but
            // they are still decoded so that source stays in step.
            const int columns = std::min(4, target.width - 4 * bx), rows = std::min(4, target.rows - 4 * by);
            for (int row = 0; row < rows; ++row)
            {
                uint8_t* line =
                    target.pixels + static_cast<size_t>(4 * by + row) * pitch + static_cast<size_t>(4 * bx) * 4;
                for (int column = 0; column < columns; ++column)
                    std::copy_n(block.rgba[4 * column + row], 4, line + column * 4);
            }
        }
    }
}
