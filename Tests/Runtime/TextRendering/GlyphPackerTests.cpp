#include "Runtime/TextRendering/GlyphPacker.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace kestrum::test;

namespace
{
class GlyphPackerTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureMemoryManagerStarted(); }

    // A packer whose first area is the whole 256-texel texture.
    static GlyphPacker OneArea(int32_t fontSize = 32)
    {
        GlyphPacker packer;
        packer.Restart(fontSize);
        return packer;
    }

    static std::pair<int32_t, int32_t> Place(GlyphPacker& packer, int32_t width, int32_t height)
    {
        int32_t x = -1;
        int32_t y = -1;
        EXPECT_TRUE(packer.Place(width, height, x, y));
        return {x, y};
    }
};
}

TEST_F(GlyphPackerTest, RestartSetsTheAreaSizeFromTheFontSize)
{
    struct Case
    {
        int32_t fontSize;
        uint32_t areaSize;
    };
    // 8 x size, up to the next power of two, at most the texture width, never below the last.
    const Case cases[] = {{0, 1}, {4, 32}, {5, 64}, {16, 128}, {40, 256}, {500, 256}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fontSize);
        GlyphPacker packer;
        packer.Restart(c.fontSize);
        EXPECT_EQ(packer.GetAreaSize(), c.areaSize);
        EXPECT_EQ(packer.GetAreaCounter(), 0u);
    }
    GlyphPacker packer;
    packer.Restart(16);
    packer.Restart(2);
    EXPECT_EQ(packer.GetAreaSize(), 128u);
}

TEST_F(GlyphPackerTest, RectanglesGoToTheFirstFreeCornerFromTheCursor)
{
    GlyphPacker packer = OneArea();
    EXPECT_EQ(Place(packer, 11, 13), std::make_pair(0, 0));
    // Corners (11, 0) and (0, 13): x + y puts (11, 0) first.
    EXPECT_EQ(Place(packer, 11, 13), std::make_pair(11, 0));
    EXPECT_EQ(Place(packer, 5, 5), std::make_pair(0, 13));

    // The search goes on after the corner used last: (0, 10) before the new, lower (3, 3).
    GlyphPacker cursor = OneArea();
    EXPECT_EQ(Place(cursor, 3, 10), std::make_pair(0, 0));
    EXPECT_EQ(Place(cursor, 4, 3), std::make_pair(3, 0));
    EXPECT_EQ(Place(cursor, 2, 2), std::make_pair(0, 10));
    // The end of the set wraps to its first corner.
    EXPECT_EQ(Place(cursor, 2, 2), std::make_pair(3, 3));
}

TEST_F(GlyphPackerTest, AFreeRectangleSlidesLeftAndUpButNeverIntoColumnOrRowZero)
{
    GlyphPacker packer = OneArea();
    EXPECT_EQ(Place(packer, 3, 1), std::make_pair(0, 0));
    EXPECT_EQ(Place(packer, 3, 1), std::make_pair(0, 1));
    EXPECT_EQ(Place(packer, 1, 5), std::make_pair(3, 0));
    EXPECT_EQ(Place(packer, 1, 1), std::make_pair(4, 0));
    // Found at the corner (3, 5) under the tall rectangle: columns 0 to 2 are free there, so it
    // slides to x 1 (not 0), then up while rows stay free, to y 2.
    EXPECT_EQ(Place(packer, 1, 1), std::make_pair(1, 2));
}

TEST_F(GlyphPackerTest, FullAreasMoveOnAndTheLastFullAreaFails)
{
    GlyphPacker packer;
    packer.Restart(4); // areas of 32: 8 x 8 of them in 256 x 256
    ASSERT_EQ(packer.GetAreaSize(), 32u);
    EXPECT_EQ(Place(packer, 32, 32), std::make_pair(0, 0));
    EXPECT_EQ(Place(packer, 30, 30), std::make_pair(32, 0));
    EXPECT_EQ(packer.GetAreaCounter(), 1u);
    for (int i = 2; i < 8; ++i)
        Place(packer, 32, 32);
    // Area 8 starts the second row of areas.
    EXPECT_EQ(Place(packer, 32, 32), std::make_pair(0, 32));
    for (int i = 9; i < 64; ++i)
        Place(packer, 32, 32);
    EXPECT_EQ(packer.GetAreaCounter(), 63u);
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_FALSE(packer.Place(1, 1, x, y));
    // A rectangle larger than an area never fits, whatever the area.
    GlyphPacker small;
    small.Restart(4);
    EXPECT_FALSE(small.Place(33, 1, x, y));
}

TEST_F(GlyphPackerTest, GrowthDoublesTheNarrowerSideAndRaisesTheAreaSize)
{
    GlyphPacker packer;
    packer.Restart(4);
    packer.Grow(0);
    EXPECT_EQ(packer.GetTextureWidth(), 256u);
    EXPECT_EQ(packer.GetTextureHeight(), 512u);
    EXPECT_EQ(packer.GetAreaSize(), 32u);
    packer.Grow(20);
    EXPECT_EQ(packer.GetTextureWidth(), 512u);
    EXPECT_EQ(packer.GetTextureHeight(), 512u);
    EXPECT_EQ(packer.GetAreaSize(), 128u);
    packer.Grow(500);
    EXPECT_EQ(packer.GetTextureHeight(), 1024u);
    EXPECT_EQ(packer.GetAreaSize(), 512u);
}
