// Software decoding of compressed texture images: warnings, refused formats, block vectors per mode and
// the guards that keep decoders inside the source and destination.

#include "Runtime/GraphicsDevice/Formats/TextureDecompression.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
using Rgba = std::array<uint8_t, 4>;

// A destination with guard bytes after the pixels the decoder may write.
struct GuardedPixels
{
    static constexpr uint8_t kGuard = 0xCD;
    // The buffer holds w * h * 4 pixel bytes plus 64 more, all preset to the guard value, so a 4 x
    // 4 image uses 64 of 128 bytes.
    GuardedPixels(int32_t w, int32_t h) : width(w), bytes(static_cast<size_t>(w) * h * 4 + 64, kGuard), used(w * h * 4)
    {
    }
    Rgba At(int32_t x, int32_t y) const
    {
        const uint8_t* p = bytes.data() + (static_cast<size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Checks from used to the end of the buffer. Tests that expect no write at all set used to 0
    // first, which makes the pixel area part of the guard.
    bool GuardIntact() const
    {
        for (size_t i = used; i < bytes.size(); ++i)
            if (bytes[i] != kGuard)
                return false;
        return true;
    }
    int32_t width;
    std::vector<uint8_t> bytes;
    size_t used;
};

// Replaces bits high down to low, both included, with bit 0 the lowest; value bits beyond the
// field are cut off. The field must be narrower than 64 bits, because shifting a 64-bit value by
// 64 is undefined.
void SetBits(uint64_t& word, int high, int low, uint64_t value)
{
    const uint64_t mask = ((uint64_t(1) << (high - low + 1)) - 1) << low;
    word = (word & ~mask) | ((value << low) & mask);
}

// Writes the top byte first, so bit 63 of the word becomes the highest bit of the block's first
// byte, the order ETC and EAC blocks use.
void AppendBigEndian(std::vector<uint8_t>& out, uint64_t word)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(word >> shift));
}

// An ETC pixel index is split: its high bit lies in bits 16 to 31 and its low bit in bits 0 to 15.
// Index 2 sets the former and clears the latter.
void SetAllPixelIndices(uint64_t& word, int index)
{
    for (int n = 0; n < 16; ++n)
    {
        SetBits(word, 16 + n, 16 + n, index >> 1);
        SetBits(word, n, n, index & 1);
    }
}

std::vector<uint8_t> RepeatBlock(const std::vector<uint8_t>& block, int count)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<uint8_t> AstcVoidExtentBlock(uint16_t r, uint16_t g, uint16_t b, uint16_t a)
{
    std::vector<uint8_t> block = {0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    for (uint16_t channel : {r, g, b, a})
    {
        block.push_back(static_cast<uint8_t>(channel));
        block.push_back(static_cast<uint8_t>(channel >> 8));
    }
    return block;
}

TEST(TextureDecompression, EachFamilyPrintsItsWarningLine)
{
    const struct
    {
        int format;
        const char* line;
    } cases[] = {
        {kTexFormatDXT5, "WARNING: DXT texture format is not supported, decompressing texture\n"},
        {kTexFormatPVRTC_RGBA2, "WARNING: PVRTC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC_RGB4, "WARNING: ETC texture format is not supported, decompressing texture\n"},
        {kTexFormatATC_RGBA8, "WARNING: ATC texture format is not supported, decompressing texture\n"},
        {kTexFormatEAC_RG_SIGNED, "WARNING: EAC texture format is not supported, decompressing texture\n"},
        {kTexFormatETC2_RGBA1, "WARNING: ETC2 texture format is not supported, decompressing texture\n"},
        {kTexFormatASTC_RGBA_12x12, "WARNING: ASTC texture format is not supported, decompressing texture\n"},
        {kTexFormatCrunched29, "WARNING: Crunch texture format is not supported, decompressing texture\n"},
        {99, "WARNING: Compressed texture format (99) is not supported, decompressing texture\n"},
        {kTexFormatRGBA32, "WARNING: Compressed texture format (4) is not supported, decompressing texture\n"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        kestrum::test::ConsoleCapture console;
        WarnTextureFormatNotSupported(static_cast<TextureFormat>(c.format));
        WarnTextureFormatNotSupported(static_cast<TextureFormat>(c.format));
        EXPECT_EQ(console.Text(), std::string(c.line) + c.line); // no once-only suppression
    }
}

TEST(TextureDecompression, OnlyCompressedFormatsTheDeviceLacksAreUnsupported)
{
    GraphicsCapabilities& caps = GetGraphicsCaps();
    // The capabilities are edited through a reference, so they are copied here and put back at the
    // end. The checks between use EXPECT, since a failed ASSERT would return before the restore.
    const GraphicsCapabilities saved = caps;
    caps.textureFormatSupport[kTexFormatETC2_RGB] = false;
    caps.textureFormatSupport[kTexFormatASTC_RGB_4x4] = true;
    caps.textureFormatSupport[kTexFormatRGBA32] = false;
    EXPECT_TRUE(IsCompressedFormatUnsupported(kTexFormatETC2_RGB));
    EXPECT_FALSE(IsCompressedFormatUnsupported(kTexFormatASTC_RGB_4x4));
    EXPECT_FALSE(IsCompressedFormatUnsupported(kTexFormatRGBA32)); // not compressed
    caps = saved;
}

TEST(TextureDecompression, FormatsWithoutADecoderAnswerFalseAndLeaveTheDestination)
{
    // Even at 4 bytes a pixel an 8 x 8 image takes 256 bytes, so a refusal here cannot be blamed
    // on a short source.
    const std::vector<uint8_t> source(4096, 0x5A);
    for (TextureFormat format :
         {kTexFormatDXT1, kTexFormatDXT3, kTexFormatDXT5, kTexFormatATC_RGB4, kTexFormatATC_RGBA8, kTexFormatEAC_R,
          kTexFormatEAC_R_SIGNED, kTexFormatEAC_RG, kTexFormatEAC_RG_SIGNED, kTexFormatCrunched28, kTexFormatCrunched29,
          kTexFormatRGBA32, kTexFormatARGB32})
    {
        SCOPED_TRACE(format);
        GuardedPixels pixels(8, 8);
        pixels.used = 0;
        EXPECT_FALSE(DecompressTextureImage(format, 8, 8, source.data(), source.size(), 8, 8, pixels.bytes.data()));
        EXPECT_TRUE(pixels.GuardIntact());
    }
}

TEST(TextureDecompression, ShortSourceIsRefusedBeforeAnyByteIsRead)
{
    // ETC at 6 x 6 needs 2 x 2 whole blocks of 8 bytes, 32 in all; ASTC 6x6 at 10 x 10 needs 2 x 2
    // blocks of 16, 64 in all. PVRTC at 2 bits has a floor of 32 bytes, though 8 x 8 pixels fill
    // just 16.
    const struct
    {
        TextureFormat format;
        int32_t size;
        size_t needed;
    } cases[] = {
        {kTexFormatETC_RGB4, 6, 32},      {kTexFormatETC2_RGBA8, 4, 16},     {kTexFormatPVRTC_RGB2, 8, 32},
        {kTexFormatPVRTC_RGBA4, 16, 128}, {kTexFormatASTC_RGBA_6x6, 10, 64}, {kTexFormatASTC_RGB_12x12, 13, 64},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        const std::vector<uint8_t> source(c.needed, 0);
        GuardedPixels pixels(c.size, c.size);
        pixels.used = 0;
        kestrum::test::LogEntryRecorder log;
        // One byte less than needed must fail with one log entry and no write; the exact size must
        // then pass, which fixes the limit from both sides.
        EXPECT_FALSE(DecompressTextureImage(c.format, c.size, c.size, source.data(), c.needed - 1, c.size, c.size,
                                            pixels.bytes.data()));
        EXPECT_TRUE(pixels.GuardIntact());
        EXPECT_EQ(log.Count(), 1);
        EXPECT_TRUE(DecompressTextureImage(c.format, c.size, c.size, source.data(), c.needed, c.size, c.size,
                                           pixels.bytes.data()));
    }
}

TEST(TextureDecompression, EtcIndividualBlockAddsTheModifierToEachSubBlock)
{
    // Bits 33 and 32 stay clear, which selects individual colours and two halves of 2 x 4 pixels
    // side by side. A 4-bit colour is widened by repeating it: 8 becomes 0x88 = 136.
    uint64_t word = 0;
    SetBits(word, 63, 60, 8); // red 136 left, 34 right
    SetBits(word, 59, 56, 2);
    SetBits(word, 39, 37, 0); // modifiers {2, 8, -2, -8}
    SetBits(word, 36, 34, 7); // modifiers {47, 183, -47, -183}
    for (int n = 0; n < 16; ++n)
    {
        // ETC numbers pixels down the columns, so n % 4 is the row, and each row gets the modifier
        // index equal to its number.
        SetBits(word, 16 + n, 16 + n, (n % 4) >> 1);
        SetBits(word, n, n, (n % 4) & 1);
    }
    std::vector<uint8_t> source;
    AppendBigEndian(source, word);
    GuardedPixels pixels(4, 4);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatETC_RGB4, 4, 4, source.data(), source.size(), 4, 4, pixels.bytes.data()));
    // Results are clamped to 0..255. Left green starts at 0, so the negative modifiers leave 0.
    // Right red is 34 + 47 = 81 and 34 + 183 = 217, then 0 twice.
    const int leftRed[4] = {138, 144, 134, 128}, leftGreen[4] = {2, 8, 0, 0}, rightRed[4] = {81, 217, 0, 0};
    for (int row = 0; row < 4; ++row)
    {
        const uint8_t green = static_cast<uint8_t>(leftGreen[row]);
        EXPECT_EQ(pixels.At(0, row), (Rgba{uint8_t(leftRed[row]), green, green, 255})) << row;
        EXPECT_EQ(pixels.At(3, row)[0], rightRed[row]) << row;
    }
    EXPECT_TRUE(pixels.GuardIntact());
}

TEST(TextureDecompression, Etc2TModeUsesFourPaintColours)
{
    uint64_t word = 0;
    // The 5-bit red base is 31 and its 3-bit difference is 3; their sum of 34 does not fit in 5
    // bits. This signals a mode because the differential bit 33 is set below.
    SetBits(word, 63, 61, 7); // red overflow selects T mode
    SetBits(word, 60, 59, 3);
    SetBits(word, 57, 56, 3); // first colour red 15
    SetBits(word, 43, 40, 8); // second colour green 8
    SetBits(word, 33, 33, 1);
    for (int n = 0; n < 16; ++n)
    {
        SetBits(word, 16 + n, 16 + n, (n % 4) >> 1);
        SetBits(word, n, n, (n % 4) & 1);
    }
    std::vector<uint8_t> source;
    AppendBigEndian(source, word);
    GuardedPixels pixels(4, 4);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatETC2_RGB, 4, 4, source.data(), source.size(), 4, 4, pixels.bytes.data()));
    // Rows 0 to 3 use the first colour, the second plus a distance, the second itself and the
    // second minus that distance. The distance bits are 0, which stands for 3, so green goes 139,
    // 136, 133.
    EXPECT_EQ(pixels.At(1, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixels.At(1, 1), (Rgba{3, 139, 3, 255}));
    EXPECT_EQ(pixels.At(1, 2), (Rgba{0, 136, 0, 255}));
    EXPECT_EQ(pixels.At(1, 3), (Rgba{0, 133, 0, 255}));
}

TEST(TextureDecompression, Etc2PlanarBlockWithEqualCornersIsFlat)
{
    uint64_t word = 0;
    // Planar red and blue have 6 bits and green has 7, widened by copying top bits down: red 32
    // gives 128 + 2 = 130 and blue 26 gives 104 + 1 = 105.
    SetBits(word, 62, 57, 32); // origin red 130
    SetBits(word, 54, 49, 16); // origin green 32
    SetBits(word, 47, 45, 7);  // blue overflow selects planar mode
    SetBits(word, 44, 43, 3);
    SetBits(word, 41, 39, 2); // origin blue 26 -> 105
    // From here the horizontal and vertical corner colours repeat the origin, which makes both
    // gradients zero. The horizontal red 32 is split into 16 in these five bits and 0 in bit 32.
    SetBits(word, 38, 34, 16);
    SetBits(word, 33, 33, 1);
    SetBits(word, 31, 25, 16);
    SetBits(word, 24, 19, 26);
    SetBits(word, 18, 13, 32);
    SetBits(word, 12, 6, 16);
    SetBits(word, 5, 0, 26);
    std::vector<uint8_t> source;
    AppendBigEndian(source, word);
    GuardedPixels pixels(4, 4);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatETC2_RGB, 4, 4, source.data(), source.size(), 4, 4, pixels.bytes.data()));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(pixels.At(x, y), (Rgba{130, 32, 105, 255})) << x << "," << y;
}

TEST(TextureDecompression, PunchThroughIndexTwoIsTransparentBlackWhenNotOpaque)
{
    uint64_t word = 0;
    // In this format bit 33 means opaque instead of differential, so differences apply even with
    // the bit clear.
    SetBits(word, 63, 59, 20); // differential colours in range, opaque bit clear
    SetAllPixelIndices(word, 2);
    std::vector<uint8_t> source;
    AppendBigEndian(source, word);
    GuardedPixels pixels(4, 4);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatETC2_RGBA1, 4, 4, source.data(), source.size(), 4, 4, pixels.bytes.data()));
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(pixels.At(n % 4, n / 4), (Rgba{0, 0, 0, 0}));

    // Index 0 takes the base colour without its modifier.
    SetAllPixelIndices(word, 0);
    // Sets both modifier tables to 7, where index 0 would add 47 in an opaque block. The result
    // stays at the base red: 20 widens to 160 + 5 = 165.
    SetBits(word, 39, 34, 0x3F);
    source.clear();
    AppendBigEndian(source, word);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatETC2_RGBA1, 4, 4, source.data(), source.size(), 4, 4, pixels.bytes.data()));
    EXPECT_EQ(pixels.At(2, 2), (Rgba{165, 0, 0, 255}));
}

TEST(TextureDecompression, EacAlphaBlockFillsTheAlphaBytes)
{
    uint64_t alpha = 0;
    SetBits(alpha, 63, 56, 100);
    // The multiplier scales the table entry before it is added to the base 100: index 3 gives 100
    // - 10 * 2 = 80 and index 7 gives 100 + 9 * 2 = 118.
    SetBits(alpha, 55, 52, 2);
    SetBits(alpha, 51, 48, 13); // {-1, -2, -3, -10, 0, 1, 2, 9}
    // Indices take 3 bits each from bit 47 down, in column order, so n < 4 is the first column and
    // n = 15 ends at bit 0.
    for (int n = 0; n < 16; ++n)
        SetBits(alpha, 47 - 3 * n, 45 - 3 * n, n < 4 ? 3 : 7); // first column 80, the rest 118
    uint64_t colour = 0;
    SetBits(colour, 63, 60, 15);
    SetBits(colour, 59, 56, 15);
    std::vector<uint8_t> source;
    AppendBigEndian(source, alpha);
    AppendBigEndian(source, colour);
    GuardedPixels pixels(4, 4);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatETC2_RGBA8, 4, 4, source.data(), source.size(), 4, 4, pixels.bytes.data()));
    EXPECT_EQ(pixels.At(0, 3), (Rgba{255, 2, 2, 80}));
    EXPECT_EQ(pixels.At(1, 0), (Rgba{255, 2, 2, 118}));
}

TEST(TextureDecompression, SixBySixEtcWritesOnlyTheImagePixels)
{
    uint64_t word = 0;
    SetBits(word, 63, 60, 15);
    SetBits(word, 59, 56, 15);
    std::vector<uint8_t> block;
    AppendBigEndian(block, word);
    // 6 x 6 pixels need 2 x 2 blocks, whose outer two columns and rows lie outside the image and
    // must be dropped. Pixel (5, 5) is pixel (1, 1) of the fourth block.
    const std::vector<uint8_t> source = RepeatBlock(block, 4);
    GuardedPixels pixels(6, 6);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatETC_RGB4, 6, 6, source.data(), source.size(), 6, 6, pixels.bytes.data()));
    EXPECT_EQ(pixels.At(5, 5), (Rgba{255, 2, 2, 255}));
    EXPECT_EQ(pixels.At(0, 0), (Rgba{255, 2, 2, 255}));
    EXPECT_TRUE(pixels.GuardIntact());
}

TEST(TextureDecompression, PvrtcFlatBlocksHonourModulationAndPunchThrough)
{
    // In the colour word the top half is B, the low half is A and bit 0 is the mode, so 0xFFFF8001
    // is 0xFFFF8000 in the other mode. Halving gives (0 + 255) / 2 = 127.
    const struct
    {
        TextureFormat format;
        int32_t size;
        uint32_t modulation, colours;
        Rgba expected;
    } cases[] = {
        // Colour A black, colour B white, both opaque; full modulation picks B, none picks A.
        {kTexFormatPVRTC_RGB4, 8, 0xFFFFFFFF, 0xFFFF8000, {255, 255, 255, 255}},
        {kTexFormatPVRTC_RGB4, 8, 0x00000000, 0xFFFF8000, {0, 0, 0, 255}},
        // Punch-through: index 2 halves the colours and clears alpha.
        {kTexFormatPVRTC_RGBA4, 8, 0xAAAAAAAA, 0xFFFF8001, {127, 127, 127, 0}},
        // 2 bits per pixel, one modulation bit per pixel, and the interpolating mode with all values 3.
        {kTexFormatPVRTC_RGB2, 16, 0xFFFFFFFF, 0xFFFF8000, {255, 255, 255, 255}},
        {kTexFormatPVRTC_RGBA2, 16, 0xFFFFFFFF, 0xFFFF8001, {255, 255, 255, 255}},
        {kTexFormatPVRTC_RGB2, 8, 0x00000000, 0xFFFF8000, {0, 0, 0, 255}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.format);
        std::vector<uint8_t> block;
        for (uint32_t word : {c.modulation, c.colours})
            for (int shift = 0; shift < 32; shift += 8)
                block.push_back(static_cast<uint8_t>(word >> shift));
        // Sixteen blocks are more than the largest case reads: 16 x 16 pixels at 2 bits take eight
        // blocks of 8 x 4. Equal blocks blend to themselves, so the whole image has one value.
        const std::vector<uint8_t> source = RepeatBlock(block, 16);
        GuardedPixels pixels(c.size, c.size);
        ASSERT_TRUE(DecompressTextureImage(c.format, c.size, c.size, source.data(), source.size(), c.size, c.size,
                                           pixels.bytes.data()));
        for (int32_t y = 0; y < c.size; ++y)
            for (int32_t x = 0; x < c.size; ++x)
                ASSERT_EQ(pixels.At(x, y), c.expected) << x << "," << y;
        EXPECT_TRUE(pixels.GuardIntact());
    }
}

TEST(TextureDecompression, PvrtcBlocksAreTwiddledAndBlendedWithTheirNeighbours)
{
    // 8 x 8 at 4 bits per pixel: a 2 x 2 grid. Colour A black everywhere; colour B white only in the block at data
    // index 2, which is block column 1, row 0 (column bits sit at odd positions). Full modulation shows B.
    std::vector<uint8_t> source;
    // The four blocks are stored in the order (0, 0), (0, 1), (1, 0), (1, 1), given as column and
    // row. 0x80008000 makes both colours opaque black.
    for (int block = 0; block < 4; ++block)
        for (uint32_t word : {0xFFFFFFFFu, block == 2 ? 0xFFFF8000u : 0x80008000u})
            for (int shift = 0; shift < 32; shift += 8)
                source.push_back(static_cast<uint8_t>(word >> shift));
    GuardedPixels pixels(8, 8);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatPVRTC_RGB4, 8, 8, source.data(), source.size(), 8, 8, pixels.bytes.data()));
    // Block colours apply in full at pixels 2 and 6 of each axis and are interpolated between.
    // Pixel 4 lies midway, so it gets (0 + 255) / 2 = 127.
    EXPECT_EQ(pixels.At(6, 2), (Rgba{255, 255, 255, 255})); // the centre of block (1, 0)
    EXPECT_EQ(pixels.At(2, 2), (Rgba{0, 0, 0, 255}));       // the centre of block (0, 0)
    EXPECT_EQ(pixels.At(4, 2), (Rgba{127, 127, 127, 255})); // half way between them
    EXPECT_EQ(pixels.At(6, 4), (Rgba{127, 127, 127, 255})); // half way down to block (1, 1)
}

TEST(TextureDecompression, PvrtcRefusesSidesThatAreNotPowersOfTwo)
{
    // 12 x 8 pixels at 4 bits take 48 bytes, so 1024 are plenty and the side of 12 is what gets
    // refused.
    const std::vector<uint8_t> source(1024, 0);
    GuardedPixels pixels(12, 8);
    pixels.used = 0;
    kestrum::test::LogEntryRecorder log;
    EXPECT_FALSE(
        DecompressTextureImage(kTexFormatPVRTC_RGB4, 12, 8, source.data(), source.size(), 12, 8, pixels.bytes.data()));
    EXPECT_TRUE(pixels.GuardIntact());
    EXPECT_EQ(log.Count(), 1);
}

TEST(TextureDecompression, AstcVoidExtentBlocksDecodeTheirConstantColour)
{
    // Each 16-bit channel comes out as its high byte here: 0x8080 gives 128 and 0x2020 gives 32.
    const std::vector<uint8_t> source = AstcVoidExtentBlock(0xFFFF, 0x8080, 0x2020, 0xFFFF);
    GuardedPixels pixels(4, 4);
    ASSERT_TRUE(
        DecompressTextureImage(kTexFormatASTC_RGBA_4x4, 4, 4, source.data(), source.size(), 4, 4, pixels.bytes.data()));
    EXPECT_EQ(pixels.At(0, 0), (Rgba{255, 128, 32, 255}));
    EXPECT_EQ(pixels.At(3, 3), (Rgba{255, 128, 32, 255}));
    EXPECT_TRUE(pixels.GuardIntact());
}

TEST(TextureDecompression, AstcSixBySixOfTenPixelsWritesTenRowsOfTen)
{
    std::vector<uint8_t> source;
    // The blocks lie row by row: the second starts at x = 6, the third at y = 6 and the fourth at
    // (6, 6), where 4 of its 6 columns and rows are inside the image.
    const uint16_t reds[4] = {0x0000, 0x4040, 0x8080, 0xFFFF};
    for (uint16_t red : reds)
    {
        const std::vector<uint8_t> block = AstcVoidExtentBlock(red, 0, 0, 0xFFFF);
        source.insert(source.end(), block.begin(), block.end());
    }
    GuardedPixels pixels(10, 10);
    ASSERT_TRUE(DecompressTextureImage(kTexFormatASTC_RGBA_6x6, 10, 10, source.data(), source.size(), 10, 10,
                                       pixels.bytes.data()));
    EXPECT_EQ(pixels.At(0, 0)[0], 0);
    EXPECT_EQ(pixels.At(6, 0)[0], 64);
    EXPECT_EQ(pixels.At(0, 6)[0], 128);
    EXPECT_EQ(pixels.At(9, 9)[0], 255);
    EXPECT_TRUE(pixels.GuardIntact());
}
} // namespace
