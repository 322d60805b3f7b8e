/*
 * Runs the dilation and halving of RGBA byte images on small hand-made images and compares the
 * resulting texels exactly. Alpha 0 marks a texel that nothing covered. The helpers build a chart
 * map by passing it through a byte stream, and address an image by a width the caller supplies,
 * since the image itself is only a flat vector. The tests start with single dilation passes, go on
 * to the combined dilate-and-halve call, and end with the input it refuses or sets aside.
 */
#include "Runtime/GI/Enlighten/GIAlbedoImage.h"

#include "Runtime/GI/Enlighten/GIDataFiles.h"
#include "Tests/Platform/Enlighten/KitTestStream.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using AlbedoImage = std::vector<uint8_t>;

// charts needs width * height numbers in row order. Their count is not compared with the size
// here; only the success of the read is checked.
ChartMap AlbedoChartMap(int32_t width, int32_t height, const std::vector<int32_t>& charts)
{
    gikit::test::ByteWriter writer;
    writer.Put(width).Put(height);
    for (int32_t chart : charts)
        writer.Put(chart);
    gikit::test::MemoryStream stream(writer.Bytes());
    ChartMap map;
    EXPECT_TRUE(map.Read(stream));
    return map;
}

// x and y are not checked against the image. At width 6, texel (3, 1) starts at byte (1 * 6 + 3) *
// 4 = 36.
void SetAlbedoTexel(AlbedoImage& image, int32_t width, int32_t x, int32_t y, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    uint8_t* texel = image.data() + (size_t(y) * width + x) * 4;
    texel[0] = r;
    texel[1] = g;
    texel[2] = b;
    texel[3] = a;
}

std::vector<uint8_t> AlbedoTexelAt(const AlbedoImage& image, int32_t width, int32_t x, int32_t y)
{
    const uint8_t* texel = image.data() + (size_t(y) * width + x) * 4;
    return std::vector<uint8_t>(texel, texel + 4);
}
}

// Two charts side by side with a gap: chart 1 covers column 0, chart 2 column 3; columns 1 and 2
// belong to chart 1 and chart 2 but no triangle covered them.
TEST(GIAlbedoImageTest, OneDilationPassFillsOnlyNeighboursOfTheSameChart)
{
    const int32_t width = 6;
    const int32_t height = 2;
    AlbedoImage source(size_t(width) * height * 4, 0);
    for (int32_t y = 0; y < height; ++y)
    {
        SetAlbedoTexel(source, width, 0, y, 200, 100, 50, 255);
        SetAlbedoTexel(source, width, 3, y, 10, 20, 30, 255);
    }
    const ChartMap charts = AlbedoChartMap(width, height, {1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2});
    AlbedoImage destination(source.size(), 0);
    DilateAlbedoImage(source.data(), destination.data(), width, height, &charts);
    EXPECT_EQ(AlbedoTexelAt(destination, width, 0, 0), (std::vector<uint8_t>{200, 100, 50, 255})) << "covered";
    EXPECT_EQ(AlbedoTexelAt(destination, width, 1, 1), (std::vector<uint8_t>{200, 100, 50, 255}))
        << "next to its chart";
    // Column 1 gains its colour in this same pass, yet column 2 beside it stays empty: colour
    // moves one texel per pass, from the source and not from texels just filled.
    EXPECT_EQ(AlbedoTexelAt(destination, width, 2, 0), (std::vector<uint8_t>{0, 0, 0, 0}))
        << "next only to the other chart";
    EXPECT_EQ(AlbedoTexelAt(destination, width, 4, 0), (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(AlbedoTexelAt(destination, width, 5, 1), (std::vector<uint8_t>{0, 0, 0, 0})) << "two steps away";

    AlbedoImage unchartered(source.size(), 0);
    DilateAlbedoImage(source.data(), unchartered.data(), width, height, nullptr);
    // Column 3 is the only covered column beside column 2. Uncovered neighbours do not thin the
    // result, so alpha stays 255.
    EXPECT_EQ(AlbedoTexelAt(unchartered, width, 2, 0), (std::vector<uint8_t>{10, 20, 30, 255}))
        << "without a chart map every neighbour counts";
}

TEST(GIAlbedoImageTest, DilationWeighsNeighboursByTheirAlpha)
{
    const int32_t width = 3;
    AlbedoImage source(size_t(width) * 4, 0);
    SetAlbedoTexel(source, width, 0, 0, 255, 0, 0, 255);
    // Alpha 51 is 51 / 255 = 0.2 of full weight. Red comes to 255 / 1.2 = 212.5 and green to 51 /
    // 1.2 = 42.5, expected as 212 and 42; alpha is the mean of both neighbours, (255 + 51) / 2 =
    // 153.
    SetAlbedoTexel(source, width, 2, 0, 0, 255, 0, 51);
    AlbedoImage destination(source.size(), 0);
    DilateAlbedoImage(source.data(), destination.data(), width, 1, nullptr);
    // Weights 1 and 0.2: red 1 / 1.2, green 0.2 / 1.2, alpha 1.2 / 2.
    EXPECT_EQ(AlbedoTexelAt(destination, width, 1, 0), (std::vector<uint8_t>{212, 42, 0, 153}));
}

TEST(GIAlbedoImageTest, FlatColoursSurviveDilationAndHalvingExactly)
{
    const int32_t width = 4;
    const int32_t height = 2;
    AlbedoImage source(size_t(width) * height * 4, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            if (x < 2)
                SetAlbedoTexel(source, width, x, y, 120, 60, 30, 255);
            else if (x == 3)
                SetAlbedoTexel(source, width, x, y, 8, 16, 32, 255);
    // Column 2 is uncovered and lies between both colours. The map makes it take column 3's;
    // without it red would be (120 + 8) / 2 = 64 and the right half would no longer be flat.
    const ChartMap charts = AlbedoChartMap(width, height, {1, 1, 2, 2, 1, 1, 2, 2});
    AlbedoImage reduced(2 * 4, 0);
    ASSERT_TRUE(DilateAndDownsampleAlbedo(source.data(), reduced.data(), width, height, 1, 1, &charts));
    EXPECT_EQ(AlbedoTexelAt(reduced, 2, 0, 0), (std::vector<uint8_t>{120, 60, 30, 255}));
    EXPECT_EQ(AlbedoTexelAt(reduced, 2, 1, 0), (std::vector<uint8_t>{8, 16, 32, 255}));
}

TEST(GIAlbedoImageTest, SizesThatCannotBeHalvedAreRefusedAndAMismatchedChartMapIsNotUsed)
{
    kestrum::test::LogEntryRecorder log;
    AlbedoImage source(size_t(3) * 2 * 4, 255);
    AlbedoImage destination(source.size(), 7);
    EXPECT_FALSE(DilateAndDownsampleAlbedo(source.data(), destination.data(), 3, 2, 1, 1, nullptr));
    EXPECT_EQ(destination[0], 7) << "nothing written";
    EXPECT_FALSE(DilateAndDownsampleAlbedo(source.data(), destination.data(), 2, 2, 0, 2, nullptr))
        << "1 x 1 cannot be halved again";
    ASSERT_EQ(log.Entries().size(), 2u);

    // A 1 x 1 map does not fit the 2 x 2 image, but the call still succeeds without it. The one
    // covered texel touches the other three, so all four hold 100 before they are averaged.
    const ChartMap small = AlbedoChartMap(1, 1, {1});
    AlbedoImage square(size_t(2) * 2 * 4, 0);
    AlbedoImage out(4, 0);
    SetAlbedoTexel(square, 2, 0, 0, 100, 100, 100, 255);
    EXPECT_TRUE(DilateAndDownsampleAlbedo(square.data(), out.data(), 2, 2, 1, 1, &small));
    EXPECT_TRUE(DilateAndDownsampleAlbedo(square.data(), out.data(), 2, 2, 1, 1, &small));
    EXPECT_EQ(out, (std::vector<uint8_t>{100, 100, 100, 255})) << "dilated without charts";
    // Two refusals and one mismatch make three, although the mismatched call ran twice.
    EXPECT_EQ(log.Entries().size(), 3u) << "the mismatch is logged once";
}
