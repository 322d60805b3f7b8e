// Tracing sprite outlines from alpha: the corner mask, contour following, holes, corner reduction,
// the outward offset and the snap to whole pixels.

#include "Runtime/Rendering/Sprites/SpriteOutlineMesher.h"
#include "Tests/Runtime/Rendering/Sprites/SpriteOutlineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;

namespace
{
struct TracedOutline
{
    int32_t kind;
    float area;
};

struct TracingCase
{
    const char* name;
    AlphaPicture picture;
    int32_t extrude;
    bool detectHoles;
    float detail;
    std::vector<TracedOutline> expected;
};

TEST(SpriteOutlineTracing, PicturesTraceToTheirOutlinesKindsAndAreas)
{
    const TracingCase cases[] = {
        {"transparent", MakeBlockPicture(6, 6, 0, 0, 0, 0), 0, true, 0.0f, {}},
        {"opaque block", MakeBlockPicture(4, 4, 0, 0, 4, 4), 0, true, 0.0f, {{'+', 16.0f}}},
        {"single pixel", MakeBlockPicture(3, 3, 1, 1, 2, 2), 0, true, 0.0f, {}},
        // The plus of five pixels: the contour cuts each concave corner diagonally.
        {"single pixel extruded", MakeBlockPicture(3, 3, 1, 1, 2, 2), 1, true, 0.0f, {{'+', 7.0f}}},
        // Corners touching an opaque pixel belong to the mask: a hole traces one pixel smaller.
        {"4x3 hole", MakeBlockPicture(8, 7, 0, 0, 8, 7, 2, 2, 6, 5), 0, true, 0.0f, {{'+', 56.0f}}},
        {"4x4 hole", MakeBlockPicture(8, 8, 0, 0, 8, 8, 2, 2, 6, 6), 0, true, 0.0f, {{'+', 64.0f}, {'-', 4.0f}}},
        {"ring", MakeBlockPicture(12, 12, 0, 0, 12, 12, 3, 3, 9, 9), 0, true, 0.0f, {{'+', 144.0f}, {'-', 16.0f}}},
        {"ring without holes", MakeBlockPicture(12, 12, 0, 0, 12, 12, 3, 3, 9, 9), 0, false, 0.0f, {{'+', 144.0f}}},
        // Automatic detail keeps a hole only from a quarter of the rectangle's area.
        {"ring, automatic detail", MakeBlockPicture(12, 12, 0, 0, 12, 12, 3, 3, 9, 9), 0, true, -1.0f, {{'+', 144.0f}}},
        {"large hole, automatic detail",
         MakeBlockPicture(12, 12, 0, 0, 12, 12, 1, 1, 11, 11),
         0,
         true,
         -1.0f,
         {{'+', 144.0f}, {'-', 64.0f}}},
        {"two islands",
         MakeAlphaPicture({"###....###", "###....###", "###....###"}),
         0,
         true,
         0.0f,
         {{'+', 9.0f}, {'+', 9.0f}}},
    };
    for (const TracingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        SpriteOutlineMesher mesher;
        mesher.GenerateOutlines(c.picture.pixels.data(), c.picture.width, c.picture.height, 0, c.detectHoles, c.extrude,
                                1, c.detail, 1.0f);
        ASSERT_EQ(mesher.GetOutlineCount(), c.expected.size());
        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            const SpriteOutline& outline = mesher.GetOutlines()[i];
            EXPECT_EQ(outline.kind, c.expected[i].kind);
            EXPECT_FLOAT_EQ(outline.area, c.expected[i].area);
            // Outer outlines counter-clockwise, holes clockwise, whatever order the trace took (a
            // small hole may collapse once the offset and the snap have moved it).
            if (outline.kind == '+')
            {
                EXPECT_GT(SignedArea(outline.savedPoints), 0.0);
            }
            else
                EXPECT_LT(SignedArea(outline.savedPoints), 0.0);
            for (const OutlinePoint& point : outline.points)
            {
                EXPECT_EQ(point.x, std::floor(point.x));
                EXPECT_EQ(point.y, std::floor(point.y));
            }
        }
        Rectf bounds;
        EXPECT_EQ(mesher.GetOutlinesBounds(bounds), !c.expected.empty());
    }
}

TEST(SpriteOutlineTracing, EveryDetailKeepsOuterOutlinesCounterClockwiseAndHolesClockwise)
{
    const struct
    {
        const char* name;
        AlphaPicture picture;
        size_t holes;
    } pictures[] = {
        // Clear corners one column wide: the offset pushes the hole's sides past each other.
        {"hole three pixels wide", MakeBlockPicture(12, 12, 0, 0, 12, 12, 4, 2, 7, 10), 0},
        {"ring", MakeBlockPicture(12, 12, 0, 0, 12, 12, 3, 3, 9, 9), 1},
    };
    for (const auto& p : pictures)
    {
        for (const int32_t method : {1, 2})
        {
            for (const float detail : {0.0f, 0.25f, 0.5f, 1.0f})
            {
                SCOPED_TRACE(testing::Message() << p.name << ", method " << method << ", detail " << detail);
                SpriteOutlineMesher mesher;
                mesher.GenerateOutlines(p.picture.pixels.data(), p.picture.width, p.picture.height, 0, true, 0, method,
                                        detail, 1.0f);
                size_t holes = 0;
                for (const SpriteOutline& outline : mesher.GetOutlines())
                {
                    if (outline.kind == '+')
                    {
                        EXPECT_GT(SignedArea(outline.savedPoints), 0.0);
                        EXPECT_GT(SignedArea(outline.points), 0.0);
                        continue;
                    }
                    ++holes;
                    EXPECT_LT(SignedArea(outline.savedPoints), 0.0);
                    EXPECT_LE(SignedArea(outline.points), 0.0);
                }
                EXPECT_EQ(holes, p.holes);
                EXPECT_EQ(mesher.GetOutlineCount(), p.holes + 1);
            }
        }
    }
}

TEST(SpriteOutlineTracing, AnOpaqueBlockEndsAsItsFourCornersInsideTheRectangle)
{
    const AlphaPicture picture = MakeBlockPicture(4, 4, 0, 0, 4, 4);
    SpriteOutlineMesher mesher;
    mesher.GenerateOutlines(picture.pixels.data(), 4, 4, 0, true, 0, 1, 0.0f, 1.0f);
    ASSERT_EQ(mesher.GetOutlineCount(), 1u);
    const SpriteOutline& outline = mesher.GetOutlines()[0];
    const float expected[4][2] = {{4, 4}, {0, 4}, {0, 0}, {4, 0}};
    ASSERT_EQ(outline.points.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(outline.points[i].x, expected[i][0]) << i;
        EXPECT_EQ(outline.points[i].y, expected[i][1]) << i;
    }
    // The prepared outline was moved one unit out along the diagonals before the clip.
    ASSERT_EQ(outline.savedPoints.size(), 4u);
    EXPECT_NEAR(outline.savedPoints[0].x, 4.707f, 1e-3f);
    EXPECT_NEAR(outline.savedPoints[1].x, -0.707f, 1e-3f);
    EXPECT_NEAR(outline.savedPoints[2].y, -0.707f, 1e-3f);
    Rectf bounds;
    ASSERT_TRUE(mesher.GetOutlinesBounds(bounds));
    EXPECT_EQ(bounds.x, 0.0f);
    EXPECT_EQ(bounds.y, 0.0f);
    EXPECT_EQ(bounds.width, 4.0f);
    EXPECT_EQ(bounds.height, 4.0f);
}

TEST(SpriteOutlineTracing, AlphaAtTheToleranceIsTransparent)
{
    AlphaPicture picture = MakeBlockPicture(6, 6, 0, 0, 6, 6);
    for (size_t i = 3; i < picture.pixels.size(); i += 4)
        picture.pixels[i] = 40;
    SpriteOutlineMesher atTolerance;
    atTolerance.GenerateOutlines(picture.pixels.data(), 6, 6, 40, true, 0, 1, 0.0f, 1.0f);
    EXPECT_EQ(atTolerance.GetOutlineCount(), 0u);
    SpriteOutlineMesher below;
    below.GenerateOutlines(picture.pixels.data(), 6, 6, 39, true, 0, 1, 0.0f, 1.0f);
    EXPECT_EQ(below.GetOutlineCount(), 1u);
}

TEST(SpriteOutlineTracing, GetOutlineDropsCollinearPointsOfACopyOnly)
{
    const AlphaPicture picture = MakeBlockPicture(8, 8, 0, 0, 8, 8);
    SpriteOutlineMesher mesher;
    mesher.GenerateOutlines(picture.pixels.data(), 8, 8, 0, true, 0, 1, 0.0f, 1.0f);
    ASSERT_EQ(mesher.GetOutlineCount(), 1u);
    // Clipping the offset corners back adds points on the rectangle's edges.
    SpriteOutline& stored = mesher.GetOutlines()[0];
    stored.points.insert(stored.points.begin() + 1, OutlinePoint(2.0f, 8.0f));
    const size_t storedCount = stored.points.size();
    const SpriteOutline copy = mesher.GetOutline(0);
    EXPECT_EQ(copy.points.size(), 4u);
    EXPECT_EQ(mesher.GetOutlines()[0].points.size(), storedCount);
}

TEST(SpriteOutlineTracing, RectanglesBeyondTheTextureLimitTraceNothing)
{
    const uint8_t pixel[4] = {255, 255, 255, 255};
    SpriteOutlineMesher mesher;
    mesher.GenerateOutlines(pixel, 16385, 1, 0, true, 0, 1, 0.0f, 1.0f);
    EXPECT_EQ(mesher.GetOutlineCount(), 0u);
    mesher.GenerateOutlines(pixel, 0, 1, 0, true, 0, 1, 0.0f, 1.0f);
    EXPECT_EQ(mesher.GetOutlineCount(), 0u);
}
}
