/*
 * Checks which points of an image count as hits. IsRaycastPointValid compares the sprite's alpha
 * under the point with the event threshold, and MapCoordinate turns a point of the rect into a
 * texel position for a sliced sprite. The first test goes through the hit check, the second calls
 * the mapping directly.
 */
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/UISystem/Graphics/GraphicTestSupport.h"
#include "UISystem/Graphics/VertexHelper.h"
#include "UISystem/Images/Image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using KestrumEngine::Color;
using KestrumEngine::Vector2;
using KestrumEngine::UI::FillMethod;
using KestrumEngine::UI::Image;
using KestrumEngine::UI::ImageType;

class ImageHitTest : public graphic_test::GraphicTest
{
protected:
    // A 100 x 100 image of a 4 x 1 texture whose left half has alpha 0.4 and right half 1.
    Image* HalfClearImage()
    {
        KestrumEngine::Texture2D* texture = KestrumEngine::Texture2D::New(4, 1);
        for (int32_t x = 0; x < 4; ++x)
            texture->SetPixel(x, 0, Color(1, 1, 1, x < 2 ? 0.4f : 1.0f));
        texture->Apply();
        Image* image = NewImage("Image", m_Canvas, Vector2(100, 100));
        image->set_sprite(KestrumEngine::Sprite::Create(texture, KestrumEngine::Rect(0, 0, 4, 1), Vector2(0.5f, 0.5f)));
        return image;
    }
};

TEST_F(ImageHitTest, AThresholdRejectsTexelsBelowItAndTheDefaultAcceptsTheWholeRect)
{
    Image* image = HalfClearImage();
    EXPECT_TRUE(image->IsRaycastPointValid(Vector2(-25, 0), nullptr)) << "threshold 1 never reads the texture";
    image->set_eventAlphaThreshold(0.5f);
    // Measured from the centre, x -25 lies at a quarter of the 100 wide rect, in the half with
    // alpha 0.4. x 25 lies at three quarters, in the opaque half.
    EXPECT_FALSE(image->IsRaycastPointValid(Vector2(-25, 0), nullptr));
    EXPECT_TRUE(image->IsRaycastPointValid(Vector2(25, 0), nullptr));
    // Equality passes: alpha 0.4 is refused at threshold 0.5 but accepted at 0.4.
    image->set_eventAlphaThreshold(0.4f);
    EXPECT_TRUE(image->IsRaycastPointValid(Vector2(-25, 0), nullptr));
    image->set_sprite(nullptr);
    image->set_eventAlphaThreshold(0.9f);
    EXPECT_TRUE(image->IsRaycastPointValid(Vector2(-25, 0), nullptr)) << "no sprite: the rect counts";
}

TEST_F(ImageHitTest, ASlicedImageMapsItsBordersToFixedTexelsAndItsCentreProportionally)
{
    Image* image = NewImage("Image", m_Canvas, Vector2(100, 100));
    image->set_sprite(NewSprite(32, 32, KestrumEngine::Vector4(8, 8, 8, 8), 100.0f));
    image->set_type(ImageType::Sliced);
    const KestrumEngine::Rect rect(0, 0, 100, 100);
    // 4 is inside the border of 8, so it maps to texel 4 without scaling.
    const Vector2 border = image->MapCoordinate(Vector2(4, 4), rect);
    EXPECT_FLOAT_EQ(4.0f, border.x);
    EXPECT_FLOAT_EQ(4.0f, border.y);
    // x is 4 from the far edge, so 32 - 4 = 28. y is (50 - 8) / (100 - 16) = 0.5 of the centre, so
    // 8 + 0.5 * 16 = 16.
    const Vector2 farBorder = image->MapCoordinate(Vector2(96, 50), rect);
    EXPECT_FLOAT_EQ(28.0f, farBorder.x) << "measured from the far edge";
    EXPECT_FLOAT_EQ(16.0f, farBorder.y) << "the centre maps proportionally";
}
}
