// Simplifying sprite outlines (vertex removal that never cuts into the opaque region, farthest-point
// refinement, the clip to the rectangle) and tessellating them.

#include "Runtime/Rendering/Sprites/SpriteOutlineMesher.h"
#include "Runtime/Rendering/Sprites/SpriteOutlineSimplification.h"
#include "Tests/Runtime/Rendering/Sprites/SpriteOutlineFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrum::test;

namespace
{
SpriteOutline MakeOutline(std::initializer_list<OutlinePoint> points, int32_t kind, float bound)
{
    SpriteOutline outline;
    outline.savedPoints = points;
    outline.points = points;
    outline.kind = kind;
    outline.minX = outline.minY = -bound;
    outline.maxX = outline.maxY = bound;
    return outline;
}

TEST(SpriteOutlineSimplification, DetailZeroStillRemovesOneRemovableVertex)
{
    // A square with a notch in its top edge: the notch vertex is the cheapest to fill in.
    SpriteOutline outline = MakeOutline({{0, 0}, {10, 0}, {10, 10}, {5, 9}, {0, 10}}, '+', 100.0f);
    const double before = SignedArea(outline.points);
    SimplifyOutline(outline, 1, 0.0f);
    ASSERT_EQ(outline.points.size(), 4u);
    // Removal only ever adds area.
    EXPECT_GE(SignedArea(outline.points), before);
    EXPECT_DOUBLE_EQ(SignedArea(outline.points), 200.0);
}

TEST(SpriteOutlineSimplification, HeavySimplificationNeverCrossesItselfOrUncoversAnOpaquePixel)
{
    // A comb: removing the tips of the teeth or filling the gaps is cheap, but no removal may cut a
    // tooth or join edges across the picture.
    const AlphaPicture pictures[] = {
        MakeAlphaPicture({"##...##...##...##", "##...##...##...##", "##...##...##...##", "##...##...##...##",
                          "#################", "#################"}),
        MakeAlphaPicture({"....####....", "...######...", "..########..", ".####..####.", "####....####",
                          "####....####", ".####..####.", "..########..", "...######...", "....####...."}),
        MakeAlphaPicture({"######......", "######......", "##..........", "##....######", "##....######",
                          "######....##", "######....##", "..........##", "......######", "......######"}),
    };
    for (const AlphaPicture& picture : pictures)
    {
        SpriteOutlineMesher mesher;
        mesher.GenerateOutlines(picture.pixels.data(), picture.width, picture.height, 0, true, 0, 1, 1.0f, 1.0f);
        ASSERT_GE(mesher.GetOutlineCount(), 1u);
        for (const SpriteOutline& outline : mesher.GetOutlines())
        {
            EXPECT_GE(outline.points.size(), 3u);
            EXPECT_FALSE(PolygonCrossesItself(outline.points));
        }
        for (int32_t y = 0; y < picture.height; ++y)
        {
            for (int32_t x = 0; x < picture.width; ++x)
            {
                if (picture.pixels[(size_t(y) * size_t(picture.width) + size_t(x)) * 4 + 3] == 0)
                    continue;
                // Inside an outer outline and in no hole.
                int32_t covering = 0;
                for (const SpriteOutline& outline : mesher.GetOutlines())
                {
                    if (PolygonContains(outline.points, x + 0.5f, y + 0.5f))
                        covering += outline.kind == '+' ? 1 : -1;
                }
                EXPECT_EQ(covering, 1) << "pixel " << x << ", " << y;
            }
        }
    }
}

TEST(SpriteOutlineSimplification, OuterOutlinesAreClippedToTheirBoundsAndHolesNever)
{
    SpriteOutline outer = MakeOutline({{-1, -1}, {5, -1}, {5, 5}, {-1, 5}}, '+', 0.0f);
    outer.minX = outer.minY = 0.0f;
    outer.maxX = outer.maxY = 4.0f;
    SimplifyOutline(outer, 1, 0.0f);
    for (const OutlinePoint& point : outer.points)
    {
        EXPECT_GE(point.x, 0.0f);
        EXPECT_LE(point.x, 4.0f);
        EXPECT_GE(point.y, 0.0f);
        EXPECT_LE(point.y, 4.0f);
    }
    EXPECT_DOUBLE_EQ(SignedArea(outer.points), 32.0);

    SpriteOutline hole = MakeOutline({{-1, -1}, {-1, 5}, {5, 5}, {5, -1}}, '-', 0.0f);
    hole.maxX = hole.maxY = 4.0f;
    SimplifyOutline(hole, 1, 0.0f);
    ASSERT_EQ(hole.points.size(), 4u);
    EXPECT_EQ(hole.points[0].x, -1.0f);
    EXPECT_EQ(hole.points[2].y, 5.0f);
}

TEST(SpriteOutlineSimplification, FarthestPointRefinementKeepsTheTargetCount)
{
    SpriteOutline outline;
    for (int32_t i = 0; i < 20; ++i)
    {
        const double angle = i * 2.0 * M_PI / 20.0;
        outline.savedPoints.emplace_back(float(10.0 * std::cos(angle)), float(10.0 * std::sin(angle)));
    }
    SimplifyOutline(outline, 2, 0.5f);
    EXPECT_EQ(outline.points.size(), 10u);
    // The kept points are in their original order.
    EXPECT_GT(SignedArea(outline.points), 0.0);
    EXPECT_FALSE(PolygonCrossesItself(outline.points));
}

TEST(SpriteOutlineSimplification, CollinearAndRepeatedPointsAreRemoved)
{
    struct Case
    {
        const char* name;
        std::vector<OutlinePoint> points;
        size_t expected;
    };
    const Case cases[] = {
        {"middle of three on a line", {{0, 0}, {1, 0}, {2, 0}, {2, 2}}, 3},
        {"repeated point", {{0, 0}, {2, 0}, {2, 0}, {2, 2}}, 3},
        {"first point on the closing edge", {{1, 0}, {2, 0}, {2, 2}, {0, 0}}, 3},
        {"last point on the closing edge", {{0, 0}, {2, 0}, {2, 2}, {1, 1}}, 3},
        {"nothing collinear", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<OutlinePoint> points = c.points;
        RemoveCollinearPoints(points);
        EXPECT_EQ(points.size(), c.expected);
    }
}

TEST(SpriteOutlineSimplification, NormalsAndSignsNeedThreePoints)
{
    SpriteOutline outline = MakeOutline({{0, 0}, {4, 0}}, '+', 10.0f);
    EXPECT_FALSE(ComputeVertexNormal(outline, 0));
    EXPECT_FALSE(ComputeVertexSign(outline, 0));
    outline.points = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    ASSERT_TRUE(ComputeVertexNormal(outline, 1));
    EXPECT_NEAR(outline.points[1].normalX, 0.7071f, 1e-4f);
    EXPECT_NEAR(outline.points[1].normalY, -0.7071f, 1e-4f);
    ASSERT_TRUE(ComputeVertexSign(outline, 1));
    EXPECT_EQ(outline.points[1].sign, -1);
}

// Installs the outlines the way a caller with its own outlines does.
void Install(SpriteOutlineMesher& mesher, std::vector<std::vector<OutlinePoint>> polygons)
{
    for (std::vector<OutlinePoint>& polygon : polygons)
    {
        mesher.GetOutlines().emplace_back();
        mesher.GetOutlines().back().points = std::move(polygon);
        SpriteOutlineMesher::SetOutlineSize(mesher.GetOutlines().back(), 16, 16);
    }
}

double TriangleArea(const dynamic_array<Vector2f>& v, const dynamic_array<uint16_t>& idx, size_t t)
{
    const Vector2f &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
    return std::fabs((double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x)) * 0.5;
}

TEST(SpriteOutlineTessellation, ARingTessellatesToTrianglesCoveringOnlyTheRing)
{
    SpriteOutlineMesher mesher;
    Install(mesher, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {3, 7}, {7, 7}, {7, 3}}});
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint16_t> indices;
    ASSERT_TRUE(mesher.TessellateOutlines(vertices, indices, true));
    ASSERT_EQ(indices.size() % 3, 0u);
    EXPECT_EQ(vertices.size(), 8u);
    double area = 0.0;
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        area += TriangleArea(vertices, indices, t);
        const Vector2f &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &c = vertices[indices[t + 2]];
        const float cx = (a.x + b.x + c.x) / 3, cy = (a.y + b.y + c.y) / 3;
        EXPECT_FALSE(cx > 3 && cx < 7 && cy > 3 && cy < 7) << "a triangle in the hole";
    }
    EXPECT_DOUBLE_EQ(area, 84.0);
}

TEST(SpriteOutlineTessellation, CornersAreMergedAndCollinearPointsDropped)
{
    SpriteOutlineMesher mesher;
    // Two squares touching at (2, 2); the first with a point in the middle of an edge.
    Install(mesher, {{{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, {{2, 2}, {4, 2}, {4, 4}, {2, 4}}});
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint16_t> indices;
    ASSERT_TRUE(mesher.TessellateOutlines(vertices, indices, false));
    EXPECT_EQ(vertices.size(), 7u);
    EXPECT_EQ(indices.size(), 12u);
}

TEST(SpriteOutlineTessellation, SnappingRoundsToWholePixelsOnlyWhenAsked)
{
    for (const bool snap : {false, true})
    {
        SpriteOutlineMesher mesher;
        Install(mesher, {{{0.25f, 0.25f}, {4.6f, 0.25f}, {4.6f, 4.4f}}});
        dynamic_array<Vector2f> vertices;
        dynamic_array<uint16_t> indices;
        ASSERT_TRUE(mesher.TessellateOutlines(vertices, indices, snap));
        ASSERT_EQ(vertices.size(), 3u);
        bool whole = true;
        for (const Vector2f& v : vertices)
            whole = whole && v.x == std::floor(v.x) && v.y == std::floor(v.y);
        EXPECT_EQ(whole, snap);
    }
}

TEST(SpriteOutlineTessellation, ATessellatorErrorLeavesNoHalfWrittenArrays)
{
    SpriteOutlineMesher mesher;
    const float huge = std::numeric_limits<float>::infinity();
    Install(mesher, {{{0, 0}, {huge, 0}, {4, 4}, {0, 4}}});
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint16_t> indices;
    vertices.push_back(Vector2f(1, 1));
    indices.push_back(0);
    EXPECT_FALSE(mesher.TessellateOutlines(vertices, indices, true));
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
}

TEST(SpriteOutlineTessellation, WithoutOutlinesTheOutputsAreLeftAlone)
{
    SpriteOutlineMesher mesher;
    dynamic_array<Vector2f> vertices;
    dynamic_array<uint16_t> indices;
    vertices.push_back(Vector2f(1, 1));
    indices.push_back(0);
    EXPECT_TRUE(mesher.TessellateOutlines(vertices, indices, true));
    EXPECT_EQ(vertices.size(), 1u);
    EXPECT_EQ(indices.size(), 1u);
}
}
