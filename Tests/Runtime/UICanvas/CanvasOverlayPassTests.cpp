#include "Runtime/GraphicsDevice/Formats/TextureFormat.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/UICanvas/CanvasOverlayFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrum::test
{
namespace
{
class CanvasOverlayClipVariantTest : public SceneGraphTest
{
};

// A red band across the middle clipped to the left half, and two green quads above and below it that
// no clip rect cuts: one batch of two sub-batches, in either order. The unclipped one draws with the
// program that leaves the clip test out, the clipped one with the one that has it, and the band is
// still cut.
TEST_F(CanvasOverlayClipVariantTest, SubBatchesNoClipRectCutsDrawWithoutTheClipTestAndClippedOnesAreStillCut)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    const int unclipped = GetShaderKeywordIndex("UI_UNCLIPPED");
    for (const bool clippedFirst : {true, false})
    {
        SCOPED_TRACE(clippedFirst ? "the clipped band first" : "the unclipped quads first");
        OverlayFrame frame(real);
        Kestrum::GameObject* top = frame.NewOverlay("Top", 0)->GetGameObjectPtr();
        const auto band = [&] {
            frame.NewQuad("Band", top, -6, -2, 6, 2, ColorRGBAf(1, 0, 0, 1))
                ->EnableRectClipping(Vector4f(-kOverlayFrameSide / 2.0f, -kOverlayFrameSide / 2.0f,
                                              kOverlayFrameSide / 2.0f, kOverlayFrameSide));
        };
        if (clippedFirst)
            band();
        frame.NewQuad("Above", top, -2, 4, 2, 6, ColorRGBAf(0, 1, 0, 1));
        frame.NewQuad("Below", top, -2, -6, 2, -4, ColorRGBAf(0, 1, 0, 1));
        if (!clippedFirst)
            band();
        OverlayFrame::Drawn drawn;
        const RGBA8Image image = frame.Render(drawn);
        EXPECT_EQ(drawn.drawCalls, 2);
        ASSERT_NE(drawn.programLast, 0);
        const GLint clipRect =
            real.Device().GetCallLayer().gl.glGetUniformLocation(GLuint(drawn.programLast), "_ClipRect");
        if (clippedFirst)
            EXPECT_EQ(clipRect, -1) << "the last draw, unclipped, has no clip test";
        else
            EXPECT_GE(clipRect, 0) << "the last draw, clipped, has the clip test";
        EXPECT_FALSE(GetGlobalShaderState().keywords.IsEnabled(unclipped)) << "the keyword is the pass's own";
        ASSERT_EQ(image.width, kOverlayFrameSide);
        ExpectOverlayPixel(image, 64, 128, ColorRGBA32(255, 0, 0, 255), "the band's left half");
        ExpectOverlayPixel(image, 192, 128, ColorRGBA32(26, 26, 38, 255), "the band's right half, cut away");
        ExpectOverlayPixel(image, 128, 48, ColorRGBA32(0, 255, 0, 255), "a green quad");
        ExpectOverlayPixel(image, 128, 208, ColorRGBA32(0, 255, 0, 255), "the other green quad");
    }
}

// 4 x 4 texels whose colours and alphas all differ, so that bilinear samples between them and the
// translucent vertex colour give many distinct bytes.
std::vector<ColorRGBA32> GradientTexels()
{
    std::vector<ColorRGBA32> texels;
    for (int32_t i = 0; i < 16; ++i)
        texels.emplace_back(uint8_t(255 - 13 * i), uint8_t(40 + 11 * i), uint8_t(17 * i), uint8_t(60 + 12 * i));
    return texels;
}

// Quads side by side sampling colour and alpha-only textures, in one batch, drawn once with no clip
// rect and once under one that cuts nothing: with none, each draws with the UI shader's variant for
// its texture kind (no clip test, nothing added to a colour texture's sample, white to an alpha-only
// texture's), and every byte equals what the full program writes.
TEST_F(CanvasOverlayClipVariantTest, UnclippedVariantsWriteTheBytesOfTheFullProgramForEachTextureKind)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    struct Case
    {
        const char* name;
        std::vector<TextureFormat> quads;
    };
    for (const Case& c :
         {Case{"a colour texture", {kTexFormatRGBA32}}, Case{"an alpha-only texture", {kTexFormatAlpha8}},
          Case{"colour, alpha-only, colour", {kTexFormatRGBA32, kTexFormatAlpha8, kTexFormatRGBA32}}})
    {
        SCOPED_TRACE(c.name);
        RGBA8Image images[2];
        for (const bool clipped : {false, true})
        {
            OverlayFrame frame(real);
            Kestrum::GameObject* top = frame.NewOverlay("Top", 0)->GetGameObjectPtr();
            const float width = 14.0f / float(c.quads.size());
            for (size_t q = 0; q < c.quads.size(); ++q)
            {
                const float x0 = -7.0f + width * float(q);
                UI::CanvasRenderer* quad =
                    frame.NewQuad("Quad", top, x0, -6, x0 + width - 0.5f, 6, ColorRGBAf(0.9f, 0.6f, 0.3f, 0.8f));
                quad->SetTexture(frame.NewTexture(4, 4, c.quads[q], GradientTexels()));
                if (clipped)
                    quad->EnableRectClipping(Vector4f(-kOverlayFrameSide, -kOverlayFrameSide, 2.0f * kOverlayFrameSide,
                                                      2.0f * kOverlayFrameSide));
            }
            OverlayFrame::Drawn drawn;
            images[clipped] = frame.Render(drawn);
            EXPECT_EQ(drawn.drawCalls, int32_t(c.quads.size())) << "a sub-batch a texture";
            ASSERT_NE(drawn.programLast, 0);
            const auto hasUniform = [&](const char* name) {
                return real.Device().GetCallLayer().gl.glGetUniformLocation(GLuint(drawn.programLast), name) >= 0;
            };
            EXPECT_EQ(hasUniform("_ClipRect"), clipped) << "the clip test is in the full program only";
            EXPECT_EQ(hasUniform("_TextureSampleAdd"), clipped) << "the variants know what is added";
        }
        ASSERT_EQ(images[0].width, kOverlayFrameSide);
        ASSERT_EQ(images[0].pixels.size(), images[1].pixels.size());
        size_t differing = 0;
        for (size_t i = 0; i < images[0].pixels.size(); ++i)
            differing += images[0].pixels[i] != images[1].pixels[i] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "bytes the unclipped draw writes differently";
        ExpectOverlayPixel(images[0], 8, 128, ColorRGBA32(26, 26, 38, 255), "the clear beside the quads");
        const uint8_t* inside = &images[0].pixels[(size_t(128) * kOverlayFrameSide + 20) * 4];
        EXPECT_GT(inside[0], 26 + 30) << "the first quad is drawn, in its warm colour";
    }
}
}
}
