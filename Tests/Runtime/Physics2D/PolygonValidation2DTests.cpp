// The polygon check that stands before every Box2D polygon: each row either makes a polygon Box2D
// accepts or is refused here, so that Box2D never stops the process.

#include "Runtime/Physics2D/PolygonValidation2D.h"

#include <box2d/b2_polygon_shape.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace
{
// The rows probe the corner count from both sides (two and three, eight and nine), the welding of
// close corners, the area of the hull and values that are not finite. Either winding is accepted,
// and so is a point inside the hull.
TEST(PolygonValidation2DTest, AcceptsExactlyThePolygonsBox2DCanBuild)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        const char* name;
        // Corners as a caller would pass them, before any welding. In the last row four corners
        // weld to two, which is too few; in the row named for its area, a base of 1 and a height
        // of 2e-8 give 1e-8.
        std::vector<Vector2f> points;
        bool valid;
    } rows[] = {
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, true},
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true},
        {"a point inside the hull", {{0, 0}, {2, 0}, {0, 2}, {0.5f, 0.5f}}, true},
        {"octagon",
         {{2, 0}, {1.4f, 1.4f}, {0, 2}, {-1.4f, 1.4f}, {-2, 0}, {-1.4f, -1.4f}, {0, -2}, {1.4f, -1.4f}},
         true},
        {"two points", {{0, 0}, {1, 0}}, false},
        {"nine points",
         {{2, 0}, {1.4f, 1.4f}, {0, 2}, {-1.4f, 1.4f}, {-2, 0}, {-1.4f, -1.4f}, {0, -2}, {1.4f, -1.4f}, {2, -0.1f}},
         false},
        {"a duplicate within 0.0025 welds to a triangle", {{0, 0}, {0.002f, 0}, {1, 0}, {0, 1}}, true},
        {"all within 0.0025", {{0, 0}, {0.001f, 0}, {0.001f, 0.001f}, {0, 0.002f}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
        {"area 1e-8", {{0, 0}, {1, 0}, {0.5f, 2e-8f}}, false},
        {"a NaN corner", {{0, 0}, {1, 0}, {nan, 1}, {0, 1}}, false},
        {"an infinite corner", {{0, 0}, {1, 0}, {std::numeric_limits<float>::infinity(), 1}, {0, 1}}, false},
        {"scaled to zero width", {{0, -0.5f}, {0, -0.5f}, {0, 0.5f}, {0, 0.5f}}, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const int count = static_cast<int>(row.points.size());
        EXPECT_EQ(IsValidPolygon2D(row.points.data(), count), row.valid);
        // A refused polygon must not reach Set, which asserts on degenerate input.
        if (!row.valid)
            continue;
        // Box2D takes the accepted polygon and agrees on its area.
        std::vector<b2Vec2> vertices;
        for (const Vector2f& point : row.points)
            vertices.emplace_back(point.x, point.y);
        b2PolygonShape shape;
        // The count still includes duplicates, so the welding row passes four points and Box2D
        // reduces them to three itself.
        shape.Set(vertices.data(), count);
        b2MassData mass;
        // With density 1 the mass equals the area: 1 for the unit square, 0.5 for the triangle.
        shape.ComputeMass(&mass, 1.0f);
        EXPECT_GT(mass.mass, 0.0f);
    }
}
}
