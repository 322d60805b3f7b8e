/*
 * Builds the geometry of images and compares it with tables of expected quads for the simple,
 * sliced, tiled and filled types. A case sets up an image, Populate runs its mesh step on a new
 * builder, and Quad reduces four consecutive vertices to their bounds, so the order of the corners
 * does not matter. The remaining tests cover the preserved aspect and native size, the repair of
 * fill settings, and a sprite without size.
 */
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/UISystem/EventSystem/UITestLog.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Images/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace
{
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;
using KestrumEngine::UI::FillMethod;
using KestrumEngine::UI::Image;
using KestrumEngine::UI::ImageType;

// The lower-left and upper-right corners of one quad of the builder, with their uvs.
struct QuadBounds
{
    Vector2 min, max, uvMin, uvMax;
};

class ImageMeshTest : public graphic_test::GraphicTest
{
protected:
    // Calls the mesh step directly, without a rebuild pass, so the result reflects the properties
    // set up to this point. A new builder per call keeps the quad numbers starting at 0.
    VertexHelper* Populate(Image* image)
    {
        VertexHelper* vertices = VertexHelper::New();
        image->OnPopulateMesh(vertices);
        return vertices;
    }
    static QuadBounds Quad(VertexHelper* vertices, int32_t quad)
    {
        // Starts inside out, so the first vertex replaces all the bounds.
        QuadBounds bounds{Vector2(1e9f, 1e9f), Vector2(-1e9f, -1e9f), Vector2(1e9f, 1e9f), Vector2(-1e9f, -1e9f)};
        // Quad 2, for example, covers the vertices 8 to 11.
        for (int32_t i = quad * 4; i < quad * 4 + 4; ++i)
        {
            const KestrumEngine::UIVertex vertex = vertices->GetVertex(i);
            bounds.min = Vector2(std::min(bounds.min.x, vertex.position.x), std::min(bounds.min.y, vertex.position.y));
            bounds.max = Vector2(std::max(bounds.max.x, vertex.position.x), std::max(bounds.max.y, vertex.position.y));
            bounds.uvMin = Vector2(std::min(bounds.uvMin.x, vertex.uv0.x), std::min(bounds.uvMin.y, vertex.uv0.y));
            bounds.uvMax = Vector2(std::max(bounds.uvMax.x, vertex.uv0.x), std::max(bounds.uvMax.y, vertex.uv0.y));
        }
        return bounds;
    }
};

TEST_F(ImageMeshTest, LayoutsGiveTheirQuadsForEachTypeBorderAndRect)
{
    struct Case
    {
        const char* name;
        Vector2 spriteSize;
        // x and z are the horizontal borders, y and w the vertical ones, in pixels of the sprite.
        Vector4 border;
        ImageType type;
        bool fillCenter;
        Vector2 rectSize;
        int32_t vertices;
        // The one quad whose corners and uvs are compared; the others are checked by count alone.
        int32_t probeQuad;
        // In the narrow case the borders need 32 + 32 = 64 units but the rect has 32, so they
        // shrink to 16 each and the centre has no width at x 0. In the tiled case the tiles start
        // at -20, -4 and 12; the third is cut at 20, so it shows 8 of 16 pixels and its u ends at
        // 0.5.
        QuadBounds probe;
    };
    // Sliced with borders of 8 in a 100 x 50 rect leaves a centre of 84 x 34, hence -42 to 42 and
    // -17 to 17, with uvs from 8 / 32 = 0.25 to 0.75. The nine quads go column by column, from the
    // bottom up, so the centre is quad 4. Without the centre the later quads move down by one and
    // quad 4 is the middle one of the top row.
    const Case cases[] = {
        {"simple stretches the whole sprite",
         Vector2(32, 16),
         Vector4(0, 0, 0, 0),
         ImageType::Simple,
         true,
         Vector2(100, 50),
         4,
         0,
         {Vector2(-50, -25), Vector2(50, 25), Vector2(0, 0), Vector2(1, 1)}},
        {"sliced with its centre",
         Vector2(32, 32),
         Vector4(8, 8, 8, 8),
         ImageType::Sliced,
         true,
         Vector2(100, 50),
         36,
         4,
         {Vector2(-42, -17), Vector2(42, 17), Vector2(0.25f, 0.25f), Vector2(0.75f, 0.75f)}},
        {"sliced without its centre",
         Vector2(32, 32),
         Vector4(8, 8, 8, 8),
         ImageType::Sliced,
         false,
         Vector2(100, 50),
         32,
         4,
         {Vector2(-42, 17), Vector2(42, 25), Vector2(0.25f, 0.75f), Vector2(0.75f, 1)}},
        {"sliced narrower than its borders",
         Vector2(128, 128),
         Vector4(32, 0, 32, 0),
         ImageType::Sliced,
         true,
         Vector2(32, 100),
         36,
         4,
         {Vector2(0, -50), Vector2(0, 50), Vector2(0.25f, 0), Vector2(0.75f, 1)}},
        {"sliced without borders is simple",
         Vector2(32, 32),
         Vector4(0, 0, 0, 0),
         ImageType::Sliced,
         true,
         Vector2(100, 50),
         4,
         0,
         {Vector2(-50, -25), Vector2(50, 25), Vector2(0, 0), Vector2(1, 1)}},
        {"tiled 2.5 tiles wide cuts the last tile",
         Vector2(16, 16),
         Vector4(0, 0, 0, 0),
         ImageType::Tiled,
         true,
         Vector2(40, 16),
         12,
         2,
         {Vector2(12, -8), Vector2(20, 8), Vector2(0, 0), Vector2(0.5f, 1)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image* image = NewImage("Image", m_Canvas, c.rectSize);
        image->set_sprite(NewSprite(int32_t(c.spriteSize.x), int32_t(c.spriteSize.y), c.border));
        image->set_type(c.type);
        image->set_fillCenter(c.fillCenter);
        VertexHelper* vertices = Populate(image);
        // An assertion, because Quad would otherwise read vertices that are not there. A wrong
        // count ends the whole test, not just this case.
        ASSERT_EQ(c.vertices, vertices->get_currentVertCount());
        // Four vertices carry two triangles, so 36 vertices need 36 / 4 * 6 = 54 indices.
        ASSERT_EQ(c.vertices / 4 * 6, vertices->get_currentIndexCount());
        const QuadBounds quad = Quad(vertices, c.probeQuad);
        EXPECT_NEAR(c.probe.min.x, quad.min.x, 1e-4);
        EXPECT_NEAR(c.probe.min.y, quad.min.y, 1e-4);
        EXPECT_NEAR(c.probe.max.x, quad.max.x, 1e-4);
        EXPECT_NEAR(c.probe.max.y, quad.max.y, 1e-4);
        EXPECT_NEAR(c.probe.uvMin.x, quad.uvMin.x, 1e-5);
        EXPECT_NEAR(c.probe.uvMin.y, quad.uvMin.y, 1e-5);
        EXPECT_NEAR(c.probe.uvMax.x, quad.uvMax.x, 1e-5);
        EXPECT_NEAR(c.probe.uvMax.y, quad.uvMax.y, 1e-5);
    }
}

TEST_F(ImageMeshTest, TilesThatAreNegativeOrTooSmallAreStretchedOnceWithOneWarning)
{
    struct Case
    {
        const char* name;
        Vector4 border;
        Vector2 rectSize;
    };
    // The first sprite is 16 wide with borders of 12 + 12, which leaves a tile of -8. The second
    // leaves 16 - 15.98 = 0.02, which would need about 49200 tiles along each side of the rect.
    // Neither can be laid out tile by tile, so the centre is stretched instead.
    const Case cases[] = {
        {"borders wider than the sprite", Vector4(12, 0, 12, 0), Vector2(100, 40)},
        {"a tile close to 0", Vector4(7.99f, 7.99f, 7.99f, 7.99f), Vector2(1000, 1000)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image* image = NewImage("Image", m_Canvas, c.rectSize);
        image->set_sprite(NewSprite(16, 16, c.border));
        image->set_type(ImageType::Tiled);
        VertexHelper* vertices = Populate(image);
        // One centre quad, an edge quad per side and the four corners.
        EXPECT_EQ(4 * 9, vertices->get_currentVertCount());
    }
    int warnings = 0;
    // The comparison adds 1 for a line that starts with the text and 0 for other lines. The log is
    // read after both cases, so the second image must not add a warning of its own.
    for (const std::string& line : ui_test::UITestLog::Take())
        warnings += line.find("Warning: Tiled image") == 0;
    EXPECT_EQ(1, warnings) << "warned once in the process";
}

TEST_F(ImageMeshTest, PreservedAspectKeepsThePivotAndNativeSizeUsesTheSpritePixels)
{
    Image* image = NewImage("Image", m_Canvas, Vector2(100, 100));
    image->set_sprite(NewSprite(256, 128));
    image->set_preserveAspect(true);
    // The sprite is twice as wide as high, so 100 units of width give 50 of height. The pivot at
    // 0.5 centres them, from -25 to 25.
    QuadBounds quad = Quad(Populate(image), 0);
    EXPECT_FLOAT_EQ(-25.0f, quad.min.y);
    EXPECT_FLOAT_EQ(25.0f, quad.max.y);
    image->get_rectTransform()->set_pivot(Vector2(0.5f, 0.0f));
    // With the pivot at the bottom edge the rect runs from 0 to 100 and the sprite keeps to the
    // pivot, from 0 to 50. The spare height is all above it.
    quad = Quad(Populate(image), 0);
    EXPECT_FLOAT_EQ(0.0f, quad.min.y);
    EXPECT_FLOAT_EQ(50.0f, quad.max.y);

    EXPECT_FLOAT_EQ(1.0f, image->get_pixelsPerUnit());
    // At one pixel per unit the 256 x 128 pixels become the same number of units, whatever size
    // the rect had before.
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(256.0f, image->get_rectTransform()->get_sizeDelta().x);
    EXPECT_FLOAT_EQ(128.0f, image->get_rectTransform()->get_sizeDelta().y);
}

TEST_F(ImageMeshTest, FillMethodsRevealTheirPart)
{
    struct Case
    {
        const char* name;
        FillMethod method;
        // The meaning depends on the method: 1 is the right side for Horizontal, while 0 is the
        // bottom for Vertical.
        int32_t origin;
        float amount;
        bool clockwise;
        // The number of quads expected; 0 means the builder stays empty and the bounds are not
        // compared.
        int32_t quads;
        QuadBounds first;
    };
    const QuadBounds whole{Vector2(-50, -50), Vector2(50, 50), Vector2(0, 0), Vector2(1, 1)};
    // A quarter of Radial360, clockwise from the bottom, is exactly the lower left quarter, one
    // quad. 0.3 is 1.2 quarters, so a second quad begins. Vertical at 0.25 ends at -50 + 0.25 *
    // 100 = -25. At amount 1 all five methods give one plain quad, whatever the origin and
    // direction, and 0.0005 gives none.
    const Case cases[] = {
        {"radial 360 a quarter",
         FillMethod::Radial360,
         0,
         0.25f,
         true,
         1,
         {Vector2(-50, -50), Vector2(0, 0), Vector2(0, 0), Vector2(0.5f, 0.5f)}},
        {"radial 360 a sliver more",
         FillMethod::Radial360,
         0,
         0.3f,
         true,
         2,
         {Vector2(-50, -50), Vector2(0, 0), Vector2(0, 0), Vector2(0.5f, 0.5f)}},
        {"horizontal from the right",
         FillMethod::Horizontal,
         1,
         0.5f,
         true,
         1,
         {Vector2(0, -50), Vector2(50, 50), Vector2(0.5f, 0), Vector2(1, 1)}},
        {"vertical from the bottom",
         FillMethod::Vertical,
         0,
         0.25f,
         true,
         1,
         {Vector2(-50, -50), Vector2(50, -25), Vector2(0, 0), Vector2(1, 0.25f)}},
        {"horizontal whole", FillMethod::Horizontal, 0, 1.0f, true, 1, whole},
        {"vertical whole", FillMethod::Vertical, 1, 1.0f, true, 1, whole},
        {"radial 90 whole", FillMethod::Radial90, 2, 1.0f, false, 1, whole},
        {"radial 180 whole", FillMethod::Radial180, 3, 1.0f, true, 1, whole},
        {"radial 360 whole", FillMethod::Radial360, 1, 1.0f, false, 1, whole},
        {"too little to draw", FillMethod::Radial360, 0, 0.0005f, true, 0, whole},
        {"radial 180 half",
         FillMethod::Radial180,
         0,
         0.5f,
         true,
         1,
         {Vector2(-50, -50), Vector2(0, 50), Vector2(0, 0), Vector2(0.5f, 1)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image* image = NewImage("Image", m_Canvas, Vector2(100, 100));
        image->set_sprite(NewSprite(16, 16));
        image->set_type(ImageType::Filled);
        // The method goes before the origin, because changing the method sets the origin back to 0
        // and would undo the case's value.
        image->set_fillMethod(c.method);
        image->set_fillOrigin(c.origin);
        image->set_fillAmount(c.amount);
        image->set_fillClockwise(c.clockwise);
        VertexHelper* vertices = Populate(image);
        ASSERT_EQ(4 * c.quads, vertices->get_currentVertCount());
        // There is no quad to read in this case.
        if (c.quads == 0)
            continue;
        const QuadBounds quad = Quad(vertices, 0);
        EXPECT_NEAR(c.first.min.x, quad.min.x, 1e-3);
        EXPECT_NEAR(c.first.min.y, quad.min.y, 1e-3);
        EXPECT_NEAR(c.first.max.x, quad.max.x, 1e-3);
        EXPECT_NEAR(c.first.max.y, quad.max.y, 1e-3);
        EXPECT_NEAR(c.first.uvMin.x, quad.uvMin.x, 1e-5);
        EXPECT_NEAR(c.first.uvMax.x, quad.uvMax.x, 1e-5);
        EXPECT_NEAR(c.first.uvMax.y, quad.uvMax.y, 1e-5);
    }
}

TEST_F(ImageMeshTest, FillOriginsAreRepairedOnLoadAndResetByANewMethod)
{
    Image* image = NewImage("Image", m_Canvas, Vector2(10, 10));
    struct Case
    {
        FillMethod method;
        int32_t origin;
        float amount;
        int32_t expectedOrigin;
        float expectedAmount;
    };
    // Vertical has the origins 0 and 1, so 3 falls back to 0, while Radial360 has four and keeps
    // 3. An origin of 4 or -1 becomes 0 too. The amount is clamped to 0 to 1 instead: 1.5 gives 1
    // and -2 gives 0.
    const Case cases[] = {
        {FillMethod::Vertical, 3, 0.5f, 0, 0.5f},
        {FillMethod::Radial360, 3, 0.5f, 3, 0.5f},
        {FillMethod::Radial90, 4, 1.5f, 0, 1.0f},
        {FillMethod::Horizontal, -1, -2.0f, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Written to the fields as loading would, since the setters have effects of their own that
        // would hide the repair.
        image->m_FillMethod = c.method;
        image->m_FillOrigin = c.origin;
        image->m_FillAmount = c.amount;
        image->OnAfterDeserialize();
        EXPECT_EQ(c.expectedOrigin, image->m_FillOrigin);
        EXPECT_FLOAT_EQ(c.expectedAmount, image->m_FillAmount);
    }
    // The same method again must keep origin 2. Another method resets it to 0 even though
    // Radial180 has an origin 2 as well, so this is a reset and not a range check.
    image->m_FillMethod = FillMethod::Radial360;
    image->m_FillOrigin = 2;
    image->set_fillMethod(FillMethod::Radial360);
    EXPECT_EQ(2, image->get_fillOrigin());
    image->set_fillMethod(FillMethod::Radial180);
    EXPECT_EQ(0, image->get_fillOrigin());
}

TEST_F(ImageMeshTest, ASpriteOfNoSizeDrawsAtTheRectWithoutNaN)
{
    Image* image = NewImage("Image", m_Canvas, Vector2(100, 50));
    KestrumEngine::Texture2D* texture = KestrumEngine::Texture2D::New(4, 4);
    image->set_sprite(KestrumEngine::Sprite::Create(texture, KestrumEngine::Rect(0, 0, 0, 0), Vector2(0.5f, 0.5f)));
    // The sprite must exist, or the image would draw as one without a sprite and the case would
    // not be tested.
    ASSERT_TRUE(KestrumEngine::Object::op_Inequality(image->get_sprite(), nullptr));
    // If the corners were NaN, the comparisons in std::min and std::max would be false and the
    // bounds would stay at 1e9 and -1e9, so the checks below would fail.
    const QuadBounds quad = Quad(Populate(image), 0);
    EXPECT_FLOAT_EQ(-50.0f, quad.min.x);
    EXPECT_FLOAT_EQ(25.0f, quad.max.y);
}
}
