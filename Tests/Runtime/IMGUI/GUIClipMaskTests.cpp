// The clip mask texture: a hidden alpha-only square with an opaque centre, made once.

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/IMGUI/GUIClipMask.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

class GUIClipMaskTest : public kestrum::test::TextureTestFixture<RecordingGfxDevice>
{
};

TEST_F(GUIClipMaskTest, TheMaskIsAHiddenAlphaSquareWithAnOpaqueCentre)
{
    Texture2D* mask = GetGUIClipMaskTexture();
    ASSERT_NE(mask, nullptr);
    m_Textures.push_back(mask);
    EXPECT_STREQ(mask->GetName(), "KestrumGUIClip");
    EXPECT_EQ(mask->GetDataWidth(), 16);
    EXPECT_EQ(mask->GetDataHeight(), 16);
    EXPECT_EQ(mask->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_EQ(mask->GetHideFlags(), 61);
    EXPECT_EQ(mask->GetSettings().m_FilterMode, 0);
    EXPECT_EQ(mask->GetSettings().m_WrapMode, 1);
    EXPECT_FALSE(mask->HasMipMap());

    std::vector<ColorRGBA32> pixels(16 * 16);
    // A failed read stops the test here, before the loop judges pixels that were not read from the
    // mask.
    ASSERT_TRUE(mask->GetPixels32Rect(0, 0, 16, 16, 0, pixels.data(), 0));
    int opaque = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
        {
            // The transparent border is one texel wide, so the opaque part runs from 1 to 14 on
            // both axes.
            const bool border = x == 0 || y == 0 || x == 15 || y == 15;
            EXPECT_EQ(pixels[y * 16 + x].a, border ? 0 : 255) << x << ", " << y;
            opaque += pixels[y * 16 + x].a == 255;
        }
    // 196 of the 256 texels are opaque, and the remaining 60 form the border.
    EXPECT_EQ(opaque, 14 * 14);
    // Compares pointers: a second request has to return the same object, and a new texture with
    // equal contents would fail.
    EXPECT_EQ(GetGUIClipMaskTexture(), mask);
}
