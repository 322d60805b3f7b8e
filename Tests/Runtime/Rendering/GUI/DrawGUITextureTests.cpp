/*
 * Checks the vertices and indices that BuildGUITextureGeometry writes into a GUITextureGeometry,
 * without needing a graphics device. The geometry tests go from edge snapping, through a plain
 * quad, to the 4 x 4 vertex grid that borders produce. Rows run from the bottom edge to the top,
 * so y falls while v rises. The last test calls DrawGUITexture itself, with a null texture, and
 * reads the outcome from the log.
 */
#include "Runtime/Rendering/GUI/DrawGUITexture.h"

#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
const ColorRGBA32 kWhite(255, 255, 255, 255);

TEST(GUITextureGeometryTest, EdgesSnapToWholePixelsWithNegativeValuesFlooredDown)
{
    struct Case
    {
        float x, width;
        float x0, x1;
    };
    // The expected edges equal floor(value + 0.5), taken for each edge and not for the width. For
    // x = -0.7 that is floor(-0.2) = -1, where truncation would give 0. For x = 0.4 and width 10.2
    // the right edge is 10.6, which becomes 11, so the quad is 11 pixels wide.
    const Case cases[] = {
        {-0.7f, 10.0f, -1.0f, 9.0f}, {0.4f, 10.2f, 0.0f, 11.0f}, {-1.5f, 1.0f, -1.0f, 0.0f}, {2.5f, 0.0f, 3.0f, 3.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        GUITextureGeometry geometry;
        BuildGUITextureGeometry(Rectf(c.x, 5.2f, c.width, 10.0f), 4, 4, Rectf(0, 0, 1, 1), 0, 0, 0, 0, kWhite,
                                geometry);
        ASSERT_EQ(geometry.vertexCount, 4u);
        EXPECT_EQ(geometry.vertices[0].x, c.x0);
        EXPECT_EQ(geometry.vertices[1].x, c.x1);
        // yTop from y, yBottom from y + height; the bottom edge takes vMin.
        EXPECT_EQ(geometry.vertices[2].y, 5.0f);
        EXPECT_EQ(geometry.vertices[0].y, 15.0f);
    }
}

TEST(GUITextureGeometryTest, AQuadWithoutBordersMapsTheSourceRectangle)
{
    GUITextureGeometry geometry;
    BuildGUITextureGeometry(Rectf(10, 20, 30, 40), 8, 8, Rectf(0.25f, 0.5f, 0.5f, 0.25f), 0, 0, 0, 0,
                            ColorRGBA32(1, 2, 3, 4), geometry);
    ASSERT_EQ(geometry.indexCount, 6u);
    const float expected[4][4] = {
        {10, 60, 0.25f, 0.5f}, {40, 60, 0.75f, 0.5f}, {10, 20, 0.25f, 0.75f}, {40, 20, 0.75f, 0.75f}};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const ScreenQuadVertex& v = geometry.vertices[i];
        EXPECT_EQ(v.x, expected[i][0]);
        EXPECT_EQ(v.y, expected[i][1]);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_FLOAT_EQ(v.u, expected[i][2]);
        EXPECT_FLOAT_EQ(v.v, expected[i][3]);
        EXPECT_EQ(v.color, ColorRGBA32(1, 2, 3, 4));
    }
    // Both triangles share the edge between vertices 1 and 2.
    const uint16_t indices[6] = {0, 2, 1, 1, 2, 3};
    EXPECT_TRUE(std::equal(indices, indices + 6, geometry.indices));
}

TEST(GUITextureGeometryTest, BordersMakeANineSliceGrid)
{
    // A 64 x 32 texture with left border 16 into 100 pixels.
    GUITextureGeometry geometry;
    // The border arguments run left 16, right 8, top 4, bottom 2. They stay in pixels on screen
    // but are divided by the texture size for u and v: the right border gives x = 100 - 8 = 92 and
    // u = 1 - 8/64.
    BuildGUITextureGeometry(Rectf(0, 0, 100, 50), 64, 32, Rectf(0, 0, 1, 1), 16, 8, 4, 2, kWhite, geometry);
    ASSERT_EQ(geometry.vertexCount, 16u);
    ASSERT_EQ(geometry.indexCount, 54u);
    const float xs[4] = {0, 16, 92, 100};
    const float us[4] = {0, 0.25f, 1 - 8.0f / 64, 1};
    const float ys[4] = {50, 48, 4, 0};
    const float vs[4] = {0, 2.0f / 32, 1 - 4.0f / 32, 1};
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            SCOPED_TRACE(::testing::Message() << "row " << r << " column " << c);
            const ScreenQuadVertex& v = geometry.vertices[4 * r + c];
            EXPECT_EQ(v.x, xs[c]);
            EXPECT_FLOAT_EQ(v.u, us[c]);
            EXPECT_EQ(v.y, ys[r]);
            EXPECT_FLOAT_EQ(v.v, vs[r]);
        }
    }
    // The centre cell (1, 1) starts at index 5.
    const uint16_t centre[6] = {5, 9, 6, 6, 9, 10};
    // Cells are stored row by row with six indices each, so cell (1, 1) is number 4 and begins at
    // index 24.
    EXPECT_TRUE(std::equal(centre, centre + 6, geometry.indices + 4 * 6));
    // The last cell ends at the last vertex.
    EXPECT_EQ(geometry.indices[53], 15);
}

TEST(DrawGUITextureTest, ANullTextureLogsAnErrorAndDrawsNothing)
{
    EnsureMemoryManagerStarted();
    LogEntryRecorder log;
    DrawGUITexture(Rectf(0, 0, 10, 10), nullptr, kWhite, nullptr);
    const std::vector<LogEntryRecorder::Entry> entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "DrawGUITexture: texture is null");
}
}
