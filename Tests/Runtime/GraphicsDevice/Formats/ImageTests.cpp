// Owning images and the whole-image operations: blits, clears, flips, sub-images, positioned blits,
// mip chains and edge extension.

#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/Rendering/Images/HalfConversion.h"
#include "Tests/Support/ImageFixtures.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
using kestrum::test::ExactImage;
using kestrum::test::LogEntryRecorder;
typedef std::vector<uint8_t> Bytes;

// Images allocate their pixels, so the memory manager has to be running before a test body creates
// one.
class ImageTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureMemoryManagerStarted(); }
};

// Collects the visible pixels row by row through GetRowPtr, leaving out any padding between rows.
// Images with different row pitches can therefore be compared directly.
Bytes Pixels(const ImageReference& image)
{
    Bytes bytes;
    const int32_t rowBytes = image.GetWidth() * GetBytesPerPixel(image.GetFormat());
    for (int32_t row = 0; row < image.GetHeight(); ++row)
        bytes.insert(bytes.end(), image.GetRowPtr(row), image.GetRowPtr(row) + rowBytes);
    return bytes;
}

// Numbers the bytes consecutively across rows, wrapping at 256. A 3x3 RGBA32 image filled from 1
// has rows starting at 1, 13 and 25, so a misplaced row or column shows up in a comparison.
void Fill(const ImageReference& image, uint8_t first)
{
    const int32_t rowBytes = image.GetWidth() * GetBytesPerPixel(image.GetFormat());
    for (int32_t row = 0; row < image.GetHeight(); ++row)
        for (int32_t i = 0; i < rowBytes; ++i)
            image.GetRowPtr(row)[i] = static_cast<uint8_t>(first + row * rowBytes + i);
}

TEST_F(ImageTest, AnOwnedImageHasPackedRowsAndZeroedSpareBytes)
{
    Image image(3, 2, kTexFormatRGB24);
    ASSERT_FALSE(image.IsEmpty());
    EXPECT_EQ(image.GetRowBytes(), 9);
    // Two packed rows of 9 bytes end at 18. The 16 bytes behind them belong to the allocation and
    // must be zero.
    const uint8_t* spare = image.GetImageData() + 18;
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(spare[i], 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetImageData()) % 16, 0u);

    // Compressed, unsupported and absent formats give an empty image, as does a zero width. None
    // of them may leave a half-built one.
    for (TextureFormat format : {kTexFormatDXT1, kTexFormatR16, kTexFormatNone})
        EXPECT_TRUE(Image(4, 4, format).IsEmpty()) << format;
    EXPECT_TRUE(Image(0, 4, kTexFormatRGBA32).IsEmpty());
}

TEST_F(ImageTest, FormatsWithoutAPixelSizeCannotOwnPixels)
{
    LogEntryRecorder log;
    Image abgr(4, 4, kTexFormatABGR32);
    EXPECT_TRUE(abgr.IsEmpty()) << "never a zero-size buffer used as if full";
    // The refusal is reported once, by the constructor. The count is read here, before the second
    // refused image is made.
    EXPECT_EQ(log.Count(), 1);
    Image luminance(4, 4, kTexFormatLuminance8);
    EXPECT_TRUE(luminance.IsEmpty());
    // Operations on the refused image do nothing.
    uint8_t color[4] = {1, 2, 3, 4};
    // An empty image has to be accepted as a destination: both calls must return without touching
    // memory.
    ClearImage(abgr, color, 3);
    BlitImage(abgr, Image(4, 4, kTexFormatRGBA32), kBlitCopy);
}

TEST_F(ImageTest, CopyModeWritesOnlyTheOverlapAndUnknownModesNothing)
{
    // A 3x3 source and a 2x4 destination overlap in 2 columns and 3 rows. Each destination row is
    // 8 bytes, so the row that must stay zero starts at byte 24.
    Image source(3, 3, kTexFormatRGBA32);
    Fill(source, 1);
    Image destination(2, 4, kTexFormatRGBA32);
    std::memset(destination.GetImageData(), 0, 2 * 4 * 4);
    BlitImage(destination, source, kBlitCopy);
    const Bytes pixels = Pixels(destination);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Bytes(pixels.begin() + row * 8, pixels.begin() + row * 8 + 8),
                  Bytes(source.GetRowPtr(row), source.GetRowPtr(row) + 8));
    EXPECT_EQ(Bytes(pixels.begin() + 24, pixels.end()), Bytes(8, 0)) << "the fourth row is outside the source";

    std::memset(destination.GetImageData(), 0, 2 * 4 * 4);
    // Mode values outside the known range, on either side, leave the destination as it was.
    BlitImage(destination, source, 4);
    BlitImage(destination, source, -1);
    EXPECT_EQ(Pixels(destination), Bytes(32, 0));
}

// The last argument of ClearImage is a mask: 1 writes colour, 2 writes alpha and 3 writes both.
// The colour is always given in R, G, B, A order, whatever the layout of the image.
TEST_F(ImageTest, ClearingWritesTheMaskedChannelsOfIntegerImages)
{
    const uint8_t red[4] = {255, 0, 0, 255};
    // The starting pixels are 0x1234, so a skipped write would be visible. Red 255 narrows to 31
    // in the top five bits, giving 0xF800, stored low byte first.
    ExactImage colour(2, 1, kTexFormatRGB565, {0x34, 0x12, 0x34, 0x12});
    ClearImage(colour.Ref(), red, 1);
    EXPECT_EQ(colour.Bytes(), (Bytes{0x00, 0xF8, 0x00, 0xF8}));
    ClearImage(colour.Ref(), red, 2);
    EXPECT_EQ(colour.Bytes(), (Bytes{0x00, 0xF8, 0x00, 0xF8})) << "RGB565 has no alpha to write";

    const uint8_t colourAndAlpha[4] = {0x12, 0x34, 0x56, 0x78};
    ExactImage rgba(1, 1, kTexFormatRGBA32, {1, 2, 3, 4});
    ClearImage(rgba.Ref(), colourAndAlpha, 2);
    EXPECT_EQ(rgba.Bytes(), (Bytes{1, 2, 3, 0x78}));
    ExactImage argb4444(1, 1, kTexFormatARGB4444, {0, 0});
    ClearImage(argb4444.Ref(), colourAndAlpha, 3);
    // The 16-bit value is 0x7135, stored low byte first.
    EXPECT_EQ(argb4444.Bytes(), (Bytes{0x35, 0x71})) << "top nibbles: A 7, R 1, G 3, B 5";
    ExactImage rgb24(1, 1, kTexFormatBGR24, {0, 0, 0});
    ClearImage(rgb24.Ref(), colourAndAlpha, 1);
    EXPECT_EQ(rgb24.Bytes(), (Bytes{0x56, 0x34, 0x12}));

    LogEntryRecorder log;
    // Half, float and two-byte packed images are refused. Each keeps its bytes and logs one
    // message, hence the count of 3 below.
    for (TextureFormat format : {kTexFormatRGBAHalf, kTexFormatRFloat, kTexFormatTwoBytePacked})
    {
        ExactImage image(1, 1, format);
        const Bytes before = image.Bytes();
        ClearImage(image.Ref(), red, 3);
        EXPECT_EQ(image.Bytes(), before) << format;
    }
    ASSERT_EQ(log.Count(), 3);
    EXPECT_EQ(log.Entries()[0].message, "Clearing float images not supported in player");
}

TEST_F(ImageTest, FlippingReversesTheRows)
{
    // A single row has no partner to swap with and must survive unchanged.
    ExactImage one(3, 1, kTexFormatRGB24, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    FlipImageY(one.Ref());
    EXPECT_EQ(one.Bytes(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // With an odd number of rows the middle one stays in place. Whole rows are exchanged, so the
    // two bytes inside each pixel keep their order.
    ExactImage three(1, 3, kTexFormatRGB565, {1, 2, 3, 4, 5, 6});
    FlipImageY(three.Ref());
    EXPECT_EQ(three.Bytes(), (Bytes{5, 6, 3, 4, 1, 2}));
}

// A sub-image is a view into the same pixels, not a copy. A negative start is moved to 0 without
// reducing the requested size, and only then is the size cut at the right and bottom edges.
TEST_F(ImageTest, SubImagesAreClippedToTheImage)
{
    ExactImage image(4, 3, kTexFormatRGBA32);
    const ImageReference whole = image.Ref();
    const struct
    {
        int32_t x, y, width, height;
        // The last two fields give the column and row of the parent where the view must begin.
        // They are compared only when the expected width is above zero.
        int32_t expectedWidth, expectedHeight, column, row;
    } cases[] = {
        {-5, 0, 2, 2, 2, 2, 0, 0}, // starts at column 0 and keeps the requested width
        {-5, 0, 9, 1, 4, 1, 0, 0}, // ... but never past the right edge
        {1, 1, 9, 9, 3, 2, 1, 1},  {2, -1, 1, 9, 1, 3, 2, 0}, {7, 0, 2, 2, 0, 2, 4, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.width << "x" << c.height);
        const ImageReference sub = GetSubImage(whole, c.x, c.y, c.width, c.height);
        EXPECT_EQ(sub.GetWidth(), c.expectedWidth);
        EXPECT_EQ(sub.GetHeight(), c.expectedHeight);
        // The view keeps the parent's row pitch, since stepping by its own narrower width would
        // land inside the wrong row.
        EXPECT_EQ(sub.GetRowBytes(), whole.GetRowBytes());
        if (c.expectedWidth > 0)
        {
            EXPECT_EQ(sub.GetImageData(), whole.GetRowPtr(c.row) + c.column * 4);
        }
        else
            EXPECT_TRUE(sub.IsEmpty());
    }
    EXPECT_TRUE(GetSubImage(ImageReference(), 0, 0, 1, 1).IsEmpty());
}

TEST_F(ImageTest, PositionedBlitsWriteOnlyTheOverlap)
{
    ExactImage destination(3, 3, kTexFormatAlpha8, Bytes(9, 0));
    // Only the fourth byte of each source pixel reaches an Alpha8 destination, so the source reads
    // as 10, 11 over 12, 13.
    ExactImage source(2, 2, kTexFormatRGBA32, {0, 0, 0, 10, 0, 0, 0, 11, 0, 0, 0, 12, 0, 0, 0, 13});
    // At y = -1 source row 0 falls outside and source row 1 lands on destination row 0. At x = 2
    // only source column 0 fits, so the value 12 is written.
    BlitImageAt(destination.Ref(), 2, -1, source.Ref());
    EXPECT_EQ(destination.Bytes(), (Bytes{0, 0, 12, 0, 0, 0, 0, 0, 0})) << "only the source's top-left lands at (2, 0)";
    // A two-pixel source at -2 ends just before column 0, and one at 3 starts just past the last
    // column. Both overlaps are empty and nothing may be written.
    BlitImageAt(destination.Ref(), -2, 0, source.Ref());
    BlitImageAt(destination.Ref(), 3, 0, source.Ref());
    EXPECT_EQ(destination.Bytes(), (Bytes{0, 0, 12, 0, 0, 0, 0, 0, 0}));
    BlitImageAt(destination.Ref(), 1, 1, source.Ref());
    EXPECT_EQ(destination.Bytes(), (Bytes{0, 0, 12, 0, 10, 11, 0, 12, 13}));
}

TEST_F(ImageTest, SetFormatAndSizeKeepsALargeEnoughBufferUnlessExact)
{
    Image image(4, 4, kTexFormatRGBA32);
    uint8_t* buffer = image.GetImageData();
    // The buffer holds 64 bytes and the new image needs 12, so it is reused. The row pitch still
    // follows the new width: 2 pixels of 3 bytes.
    image.SetFormatAndSize(2, 2, kTexFormatRGB24, false);
    EXPECT_EQ(image.GetImageData(), buffer);
    EXPECT_EQ(image.GetRowBytes(), 6);
    // With the exact flag only a usable buffer is checked, not a different address, because an
    // allocator may hand the same block out again.
    image.SetFormatAndSize(2, 2, kTexFormatRGBA32, true);
    EXPECT_NE(image.GetImageData(), nullptr);
    // A format that cannot be owned empties the image but does not spoil it: the next valid call
    // makes it usable again.
    image.SetFormatAndSize(2, 2, kTexFormatDXT1, false);
    EXPECT_TRUE(image.IsEmpty());
    image.SetFormatAndSize(3, 1, kTexFormatRGB24, false);
    ASSERT_FALSE(image.IsEmpty());

    Fill(image, 10);
    Image copy;
    copy.CopyImage(image, true);
    EXPECT_EQ(Pixels(copy), Pixels(image));

    // Reformatting converts the existing pixels. RGB24 has no alpha, so each pixel gains 255.
    image.ReformatImage(3, 1, kTexFormatRGBA32, kBlitCopy);
    EXPECT_EQ(Pixels(image), (Bytes{10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255}));
    // Doubling the width repeats each column, so byte 4, the red of the second pixel, still comes
    // from source column 0.
    image.ReformatImage(6, 1, kTexFormatRGBA32, kBlitNearest);
    EXPECT_EQ(image.GetWidth(), 6);
    EXPECT_EQ(Pixels(image)[4], 10);
}

TEST_F(ImageTest, AVolumeMipChainAveragesPairsOfSlices)
{
    // 4x4x3 RGBA32: slice values 40, 80 and 200 (flat); level 1 is 2x2x1, level 2 1x1x1.
    const size_t slice = 4 * 4 * 4;
    // The chain is one block: three slices of 64 bytes, then 16 bytes for level 1 and 4 for level
    // 2. The 0xCD fill exposes any level that was not written.
    std::vector<uint8_t> chain(slice * 3 + 2 * 2 * 4 + 4, 0xCD);
    std::fill(chain.begin(), chain.begin() + slice, 40);
    std::fill(chain.begin() + slice, chain.begin() + 2 * slice, 80);
    std::fill(chain.begin() + 2 * slice, chain.begin() + 3 * slice, 200);
    GenerateMipMapChain(chain.data(), 4, 4, 3, kTexFormatRGBA32);
    // Three slices halve to one, made from slices 0 and 1: (40 + 80) / 2 is 60. Both lower levels
    // together are 20 bytes.
    EXPECT_EQ(Bytes(chain.begin() + 3 * slice, chain.end()), Bytes(20, 60)) << "slice 2 is left out";

    // Half slices average through float: 1.0 and 2.0 give 1.5.
    std::vector<uint16_t> halves(2 * 2 * 2 + 1, 0);
    // 0x3C00 is 1.0 and 0x4000 is 2.0 as halves. The eight values of level 0 are followed by the
    // single texel of level 1 at index 8.
    std::fill(halves.begin(), halves.begin() + 4, 0x3C00);
    std::fill(halves.begin() + 4, halves.begin() + 8, 0x4000);
    GenerateMipMapChain(reinterpret_cast<uint8_t*>(halves.data()), 2, 2, 2, kTexFormatRHalf);
    EXPECT_EQ(HalfToFloat(halves[8]), 1.5f);

    // A flat 2D chain stays flat at every level.
    std::vector<uint8_t> flat(4 * 4 + 2 * 2 + 1, 0);
    std::fill(flat.begin(), flat.begin() + 16, 77);
    GenerateMipMapChain(flat.data(), 4, 4, 1, kTexFormatAlpha8);
    // Levels of 16, 4 and 1 bytes make 21.
    EXPECT_EQ(flat, Bytes(21, 77));
}

TEST_F(ImageTest, EdgesRepeatTheLastUsedColumnAndRow)
{
    ExactImage image(3, 3, kTexFormatAlpha8, {1, 2, 0, 3, 4, 0, 0, 0, 0});
    // Only the top-left 2x2 is in use. Column 2 repeats column 1, and row 2 repeats row 1 with its
    // extended corner, giving 3, 4, 4 at the bottom.
    ExtendImageEdges(image.Ref(), 2, 2);
    EXPECT_EQ(image.Bytes(), (Bytes{1, 2, 2, 3, 4, 4, 3, 4, 4}));

    LogEntryRecorder log;
    // A used width of 0 has no column to repeat, and 4 exceeds the image width of 3. Each call
    // logs once and changes nothing.
    ExtendImageEdges(image.Ref(), 0, 2);
    ExtendImageEdges(image.Ref(), 4, 2);
    EXPECT_EQ(log.Count(), 2);
    EXPECT_EQ(image.Bytes(), (Bytes{1, 2, 2, 3, 4, 4, 3, 4, 4}));
}
}
