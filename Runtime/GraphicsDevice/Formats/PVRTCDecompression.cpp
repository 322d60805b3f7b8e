// PVRTC decoding, 2 and 4 bits per pixel. Each block holds two low-precision colours and per-pixel
// modulation; a pixel's colours A and B are interpolated bilinearly from the four blocks around it and then
// blended by its modulation weight. Sides are powers of two, so coordinates wrap by masking.

#include "Runtime/GraphicsDevice/Formats/BlockDecoders.h"

namespace
{
struct PvrtcLayout
{
    const uint8_t* data;
    int32_t width, height;
    int32_t blockWidth; // 8 at 2 bits per pixel, 4 at 4
    int32_t blocksX, blocksY;
};

struct PvrtcBlock
{
    uint32_t modulation;
    uint32_t colours;
};

// Colours unpacked to 5:5:5:4 bits.
struct PvrtcColour
{
    int r, g, b, a;
};

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

// Block row bits go to even positions and block column bits to odd ones while both have bits; the larger
// count's remaining high bits follow above.
uint32_t TwiddledBlockAddress(const PvrtcLayout& layout, uint32_t x, uint32_t y)
{
    const uint32_t smaller = static_cast<uint32_t>(layout.blocksX < layout.blocksY ? layout.blocksX : layout.blocksY);
    uint32_t address = 0;
    int shift = 0;
    for (uint32_t bit = 1; bit < smaller; bit <<= 1, shift += 2)
    {
        address |= (y & bit ? 1u : 0u) << shift;
        address |= (x & bit ? 1u : 0u) << (shift + 1);
    }
    const uint32_t rest = layout.blocksX > layout.blocksY ? x : y;
    return address | (rest / smaller) << shift;
}

PvrtcBlock ReadBlock(const PvrtcLayout& layout, int32_t bx, int32_t by)
{
    const uint8_t* bytes = layout.data + static_cast<size_t>(TwiddledBlockAddress(layout, bx, by)) * 8;
    return {ReadLittleEndian32(bytes), ReadLittleEndian32(bytes + 4)};
}

// Colour A sits in the low half of the colour word (opaque 5:5:4, translucent 3:4:4:3), colour B in the high
// half (opaque 5:5:5, translucent 3:4:4:4); both are widened to 5:5:5:4.
PvrtcColour UnpackColourA(uint32_t word)
{
    if (word & 0x8000)
        return {int((word >> 10) & 0x1F), int((word >> 5) & 0x1F), int((word & 0x1E) | ((word & 0x1E) >> 4)), 0xF};
    return {int(((word & 0xF00) >> 7) | ((word & 0xF00) >> 11)), int(((word & 0xF0) >> 3) | ((word & 0xF0) >> 7)),
            int(((word & 0xE) << 1) | ((word & 0xE) >> 2)), int((word & 0x7000) >> 11)};
}

PvrtcColour UnpackColourB(uint32_t word)
{
    if (word & 0x80000000u)
        return {int((word >> 26) & 0x1F), int((word >> 21) & 0x1F), int((word >> 16) & 0x1F), 0xF};
    return {int(((word & 0xF000000) >> 23) | ((word & 0xF000000) >> 27)),
            int(((word & 0xF00000) >> 19) | ((word & 0xF00000) >> 23)),
            int(((word & 0xF0000) >> 15) | ((word & 0xF0000) >> 19)), int((word & 0x70000000) >> 27)};
}

const int kPvrtcStandardWeights[4] = {0, 3, 5, 8};
const int kPvrtcPunchThroughWeights[4] = {0, 4, 4, 8};

struct PvrtcModulation
{
    int weight;
    bool punchThrough;
};

// The stored weight of a 2 bits per pixel pixel: one bit per pixel in plain blocks; in interpolating blocks
// 2-bit values of the pixels with an even x + y, whose first value and eleventh value each lend a bit to
// the interpolation-mode flags.
int StoredWeight2bpp(const PvrtcLayout& layout, int32_t x, int32_t y)
{
    x &= layout.width - 1;
    y &= layout.height - 1;
    const PvrtcBlock block = ReadBlock(layout, x / 8, y / 4);
    const int lx = x % 8, ly = y % 4;
    if ((block.colours & 1) == 0)
        return (block.modulation >> (ly * 8 + lx)) & 1 ? 8 : 0;
    uint32_t values = block.modulation;
    if (values & 1)
        values = (values & ~(1u << 20)) | ((values >> 1) & (1u << 20));
    values = (values & ~1u) | ((values >> 1) & 1u);
    return kPvrtcStandardWeights[(values >> (2 * (ly * 4 + lx / 2))) & 3];
}

PvrtcModulation ModulationAt(const PvrtcLayout& layout, int32_t x, int32_t y)
{
    const PvrtcBlock block = ReadBlock(layout, x / layout.blockWidth, y / 4);
    const bool modeBit = (block.colours & 1) != 0;
    if (layout.blockWidth == 4)
    {
        const int index = (block.modulation >> (2 * ((y % 4) * 4 + x % 4))) & 3;
        return {modeBit ? kPvrtcPunchThroughWeights[index] : kPvrtcStandardWeights[index], modeBit && index == 2};
    }
    if (!modeBit || ((x + y) & 1) == 0)
        return {StoredWeight2bpp(layout, x, y), false};
    const int left = StoredWeight2bpp(layout, x - 1, y), right = StoredWeight2bpp(layout, x + 1, y);
    const int up = StoredWeight2bpp(layout, x, y - 1), down = StoredWeight2bpp(layout, x, y + 1);
    if ((block.modulation & 1) == 0)
        return {(left + right + up + down + 2) / 4, false};
    if (block.modulation & (1u << 20))
        return {(up + down + 1) / 2, false};
    return {(left + right + 1) / 2, false};
}

int Bilinear(int p, int q, int r, int s, int u, int v, int blockWidth)
{
    // P top-left, Q top-right, R bottom-left, S bottom-right; the result is scaled by blockWidth x 4.
    const int top = p * 4 + v * (r - p), bottom = q * 4 + v * (s - q);
    return top * blockWidth + u * (bottom - top);
}

int WidenColourChannel(int value, int shift)
{
    value >>= shift;
    return value + (value >> 5);
}

int WidenAlpha(int value, int shift)
{
    value >>= shift;
    return value + (value >> 4);
}
} // namespace

void DecompressPVRTC(bool twoBitsPerPixel, int32_t width, int32_t height, const uint8_t* source,
                     const BlockDecodeTarget& target)
{
    const int32_t blockWidth = twoBitsPerPixel ? 8 : 4;
    const PvrtcLayout layout{source,
                             width,
                             height,
                             blockWidth,
                             width / blockWidth > 2 ? width / blockWidth : 2,
                             height / 4 > 2 ? height / 4 : 2};
    const int colourShift = twoBitsPerPixel ? 2 : 1, alphaShift = twoBitsPerPixel ? 1 : 0;
    const int32_t columns = width < target.width ? width : target.width;
    const int32_t rows = height < target.rows ? height : target.rows;

    int32_t cachedKey[4] = {-1, -1, -1, -1};
    PvrtcColour a[4] = {}, b[4] = {};
    for (int32_t y = 0; y < rows; ++y)
    {
        const int32_t shiftedY = (y - 2) & (height - 1);
        const int32_t by0 = shiftedY / 4, by1 = (by0 + 1) % layout.blocksY, v = shiftedY % 4;
        uint8_t* line = target.pixels + static_cast<size_t>(y) * target.width * 4;
        for (int32_t x = 0; x < columns; ++x)
        {
            const int32_t shiftedX = (x - blockWidth / 2) & (width - 1);
            const int32_t bx0 = shiftedX / blockWidth, bx1 = (bx0 + 1) % layout.blocksX, u = shiftedX % blockWidth;
            const int32_t keys[4] = {by0 * layout.blocksX + bx0, by0 * layout.blocksX + bx1, by1 * layout.blocksX + bx0,
                                     by1 * layout.blocksX + bx1};
            const int32_t columnsOf[4] = {bx0, bx1, bx0, bx1}, rowsOf[4] = {by0, by0, by1, by1};
            for (int i = 0; i < 4; ++i)
            {
                if (keys[i] == cachedKey[i])
                    continue;
                const PvrtcBlock block = ReadBlock(layout, columnsOf[i], rowsOf[i]);
                a[i] = UnpackColourA(block.colours);
                b[i] = UnpackColourB(block.colours);
                cachedKey[i] = keys[i];
            }
            const int colourA[4] = {
                WidenColourChannel(Bilinear(a[0].r, a[1].r, a[2].r, a[3].r, u, v, blockWidth), colourShift),
                WidenColourChannel(Bilinear(a[0].g, a[1].g, a[2].g, a[3].g, u, v, blockWidth), colourShift),
                WidenColourChannel(Bilinear(a[0].b, a[1].b, a[2].b, a[3].b, u, v, blockWidth), colourShift),
                WidenAlpha(Bilinear(a[0].a, a[1].a, a[2].a, a[3].a, u, v, blockWidth), alphaShift)};
            const int colourB[4] = {
                WidenColourChannel(Bilinear(b[0].r, b[1].r, b[2].r, b[3].r, u, v, blockWidth), colourShift),
                WidenColourChannel(Bilinear(b[0].g, b[1].g, b[2].g, b[3].g, u, v, blockWidth), colourShift),
                WidenColourChannel(Bilinear(b[0].b, b[1].b, b[2].b, b[3].b, u, v, blockWidth), colourShift),
                WidenAlpha(Bilinear(b[0].a, b[1].a, b[2].a, b[3].a, u, v, blockWidth), alphaShift)};
            const PvrtcModulation modulation = ModulationAt(layout, x, y);
            for (int c = 0; c < 4; ++c)
                line[x * 4 + c] =
                    static_cast<uint8_t>((colourA[c] * 8 + (colourB[c] - colourA[c]) * modulation.weight) / 8);
            if (modulation.punchThrough)
                line[x * 4 + 3] = 0;
        }
    }
}
