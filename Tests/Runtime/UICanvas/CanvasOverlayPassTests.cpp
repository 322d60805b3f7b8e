#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/UICanvas/CanvasOverlayFrame.h"

#include <gtest/gtest.h>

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
}
}
