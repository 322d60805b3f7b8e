#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector4.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kestrum::test;
using KestrumEngine::Bounds;
using KestrumEngine::Color;
using KestrumEngine::Color32;
using KestrumEngine::ColorConversion;
using KestrumEngine::Ray;
using KestrumEngine::Rect;
using KestrumEngine::Vector2;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class ColorRectBoundsTest : public ScriptMathTest
{
};

TEST_F(ColorRectBoundsTest, EightBitColoursSaturateAndTruncate)
{
    const Color32 bytes(Color(0.5f, 1.2f, -0.1f, 0.999f));
    EXPECT_EQ(bytes.r, 127);
    EXPECT_EQ(bytes.g, 255);
    EXPECT_EQ(bytes.b, 0);
    EXPECT_EQ(bytes.a, 254);
    const Color back = Color32(255, 0, 51, 255);
    EXPECT_EQ(back.r, 1.0f);
    EXPECT_EQ(back.b, 0.2f);
    EXPECT_EQ(ColorConversion::ToRGBText(Color(1.0f, 0.5f, 0.0f, 0.0f))->ToUtf8(), "FF7F00");
    EXPECT_EQ(ColorConversion::ToHtmlStringRGBA(Color(1.0f, 0.5f, 0.0f, 0.251f))->ToUtf8(), "FF7F0040")
        << "red, green, blue, then alpha";
    EXPECT_EQ(Color32(1, 2, 3, 4).ToString()->ToUtf8(), "RGBA(1, 2, 3, 4)");
}

TEST_F(ColorRectBoundsTest, ColourInequalityIsTheNegationOfEquality)
{
    struct Case
    {
        const char* what;
        Color a, b;
        bool equal;
    };
    const Case cases[] = {{"same", {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.3f}, true},
                          {"within the bound", {0.1f, 0.2f, 0.3f}, {0.1f, 0.2f, 0.300001f}, true},
                          {"different alpha", {0.1f, 0.2f, 0.3f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.5f}, false},
                          {"a NaN channel", {kNaN, 0.2f, 0.3f}, {kNaN, 0.2f, 0.3f}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST_F(ColorRectBoundsTest, ColourChannelsAndConstants)
{
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f).a, 1.0f);
    EXPECT_EQ(Color::get_clear().a, 0.0f);
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f, 0.9f).get_maxChannel(), 0.3f);
    EXPECT_EQ(Color(1, 1, 1).get_grayValue(), 0.299f + 0.587f + 0.114f);
    EXPECT_EQ(Color::Lerp(Color::get_black(), Color::get_white(), 2.0f).r, 1.0f);
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 0.25f).GetHashCode(), Vector4(0.5f, 0.5f, 0.5f, 0.25f).GetHashCode());
    const Color linear = Color(1.0f, 0.5f, 0.0f, 0.3f).get_linearColor();
    EXPECT_EQ(linear.r, 1.0f);
    EXPECT_NEAR(linear.g, 0.214f, 0.001f);
    EXPECT_EQ(linear.a, 0.3f);
    EXPECT_EQ(Color(1, 0, 0, 1).ToString()->ToUtf8(), "RGBA(1.000, 0.000, 0.000, 1.000)");
}

TEST_F(ColorRectBoundsTest, RectanglesContainTheirMinimumEdgesOnly)
{
    const Rect rect(0, 0, 10, 10);
    struct Case
    {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {{{0, 0}, true}, {{9.99f, 5}, true}, {{10, 5}, false}, {{5, 10}, false}, {{-0.01f, 5}, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(rect.Contains(c.point), c.inside);
        EXPECT_EQ(rect.Contains(Vector3(c.point.x, c.point.y, 99)), c.inside);
    }
}

TEST_F(ColorRectBoundsTest, RectanglesSharingAnEdgeDoNotOverlap)
{
    EXPECT_FALSE(Rect(0, 0, 10, 10).Overlaps(Rect(10, 0, 5, 5)));
    EXPECT_TRUE(Rect(0, 0, 10, 10).Overlaps(Rect(9, 0, 5, 5)));
    const Rect inverted(10, 10, -10, -10);
    EXPECT_FALSE(inverted.Overlaps(Rect(2, 2, 1, 1)));
    EXPECT_TRUE(inverted.Overlaps(Rect(2, 2, 1, 1), true));
    const Rect normalized = Rect::NormalizeEdges(inverted);
    EXPECT_TRUE(normalized == Rect(0, 0, 10, 10));
}

TEST_F(ColorRectBoundsTest, MovingTheMinimumEdgeKeepsTheMaximumEdge)
{
    Rect moved(0, 0, 10, 10);
    moved.set_xMin(2);
    EXPECT_TRUE(moved == Rect(2, 0, 8, 10));
    Rect shifted(0, 0, 10, 10);
    shifted.set_x(2);
    EXPECT_TRUE(shifted == Rect(2, 0, 10, 10));
    Rect lowered(0, 0, 10, 10);
    lowered.set_yMin(-5);
    EXPECT_TRUE(lowered == Rect(0, -5, 10, 15));
    lowered.set_xMax(4);
    EXPECT_EQ(lowered.width, 4.0f);
}

TEST_F(ColorRectBoundsTest, FractionsStayInsideTheRectangle)
{
    const Rect rect(1, 2, 10, 20);
    const Vector2 corner = Rect::PointAtFraction(rect, Vector2(1.5f, -0.5f));
    EXPECT_EQ(corner.x, 11.0f);
    EXPECT_EQ(corner.y, 2.0f);
    const Vector2 fraction = Rect::FractionOfPoint(rect, Vector2(6, 100));
    EXPECT_EQ(fraction.x, 0.5f);
    EXPECT_EQ(fraction.y, 1.0f);
    EXPECT_EQ(rect.get_center().y, 12.0f);
}

TEST_F(ColorRectBoundsTest, RectEqualityIsExactAndNaNMakesRectanglesUnequal)
{
    const Rect withNaN(kNaN, 0, 1, 1);
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_TRUE(withNaN.Equals(corvane::Box(corvane::ClassOf<Rect>(), &withNaN)));
    EXPECT_FALSE(Rect(0, 0, 1, 1) == Rect(0, 0, 1, 1.000001f));
    EXPECT_EQ(Rect(1, 2, 3, 4).ToString()->ToUtf8(), "(x:1.00, y:2.00, width:3.00, height:4.00)");
}

TEST_F(ColorRectBoundsTest, BoxesSharingAFaceIntersect)
{
    const Bounds a(Vector3(0, 0, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(2.01f, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(a.Intersects(Bounds(Vector3(0, 0, 3), Vector3(2, 2, 2))));
}

TEST_F(ColorRectBoundsTest, BoxEqualityHasTheVectorToleranceWhileEqualsIsExact)
{
    const Bounds a(Vector3(0, 0, 0), Vector3(2, 2, 2));
    const Bounds b(Vector3(1e-6f, 0, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a.Equals(corvane::Box(corvane::ClassOf<Bounds>(), &b)));
    EXPECT_TRUE(a.Equals(corvane::Box(corvane::ClassOf<Bounds>(), &a)));
    const Vector3 vector(0, 0, 0);
    EXPECT_FALSE(a.Equals(corvane::Box(corvane::ClassOf<Vector3>(), &vector)));
}

TEST_F(ColorRectBoundsTest, CornersAndGrowth)
{
    Bounds box(Vector3(0, 0, 0), Vector3(2, 2, 2));
    box.GrowToInclude(Vector3(3, 0, 0));
    EXPECT_EQ(box.get_min().x, -1.0f);
    EXPECT_EQ(box.get_max().x, 3.0f);
    EXPECT_EQ(box.get_center().x, 1.0f);
    box.set_min(Vector3(-3, -1, -1));
    EXPECT_EQ(box.get_max().x, 3.0f);
    EXPECT_EQ(box.get_center().x, 0.0f);
    box.GrowToInclude(Bounds(Vector3(0, 5, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(box.get_max().y, 5.5f);
    EXPECT_EQ(box.get_size().x, 6.0f);
}

TEST_F(ColorRectBoundsTest, RaysNormaliseTheirDirection)
{
    const Ray ray(Vector3(1, 2, 3), Vector3(0, 0, 5));
    EXPECT_EQ(ray.get_direction().z, 1.0f);
    EXPECT_EQ(ray.PointAt(2).z, 5.0f);
    const Ray degenerate(Vector3(1, 2, 3), Vector3(0, 0, 1e-6f));
    EXPECT_EQ(degenerate.get_direction().z, 0.0f);
    EXPECT_EQ(degenerate.PointAt(10).z, 3.0f);
    EXPECT_EQ(ray.ToString()->ToUtf8(), "Origin: (1.0, 2.0, 3.0), Dir: (0.0, 0.0, 1.0)");
}
}
