/*
 * Tests when an opaque quad on an overlay canvas hides what lies below it, and that skipping the
 * hidden drawing leaves the picture unchanged. One part builds canvases, brings them up to date
 * and asks the cover query directly. The other renders the same scene twice, with curtain alpha 1
 * and 0.999, and compares the images byte for byte along with the draw statistics. Each scene
 * lives in an OverlayFrame whose destructor also removes the shared default material and the white
 * texture, so changes made by one case do not reach the next. Without an OpenGL ES context the
 * tests skip.
 */
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasDefaultMaterial.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "Runtime/UICanvas/CanvasOpaqueCover.h"
#include "Runtime/UICanvas/CanvasRenderer.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/UICanvas/CanvasOverlayFrame.h"
#include "Tests/Runtime/UICanvas/CanvasSceneTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

class CanvasOpaqueCoverTest : public SceneGraphTest
{
};

// Each row puts one scene on the upper canvas and states whether it must count as a cover. A row
// that expects false departs from a covering quad in one respect, so a failing row points to the
// condition that was missed.
TEST_F(CanvasOpaqueCoverTest, OnlyAnOpaqueUntexturedUnclippedDefaultQuadOverTheWholeScreenCovers)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    const ColorRGBAf dark(0.05f, 0.05f, 0.08f, 1.0f);
    struct Case
    {
        const char* name;
        bool covers;
        std::function<void(OverlayFrame&, GameObject&)> build;
    };
    // The frame spans -8 to 8 units at 16 pixels a unit, so 1 / kOverlayUnit is 0.0625 units, one
    // pixel: the row short on the right ends at 127 instead of 128.
    const Case cases[] = {
        {"the frame exactly", true,
         [&](OverlayFrame& f, GameObject& top) { f.NewQuad("Q", &top, -8, -8, 8, 8, dark); }},
        {"past every edge", true, [&](OverlayFrame& f, GameObject& top) { f.NewQuad("Q", &top, -9, -9, 9, 9, dark); }},
        {"the white texture", true,
         [&](OverlayFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark)->SetTexture(GetWhiteTexture());
         }},
        {"triangles sharing the other diagonal", true,
         [&](OverlayFrame& f, GameObject& top) {
             // Corners run bottom-left 0, bottom-right 1, top-right 2, top-left 3. This splits the
             // frame along 1 to 3, and the two halves still fill it.
             f.NewFullFrameMesh("Q", &top, {1, 2, 3, 3, 0, 1});
         }},
        {"a pixel short on the right", false,
         [&](OverlayFrame& f, GameObject& top) { f.NewQuad("Q", &top, -8, -8, 8 - 1 / kOverlayUnit, 8, dark); }},
        {"a pixel short at the bottom", false,
         [&](OverlayFrame& f, GameObject& top) { f.NewQuad("Q", &top, -8, -8 + 1 / kOverlayUnit, 8, 8, dark); }},
        {"colour alpha below 1", false,
         [&](OverlayFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, ColorRGBAf(0.05f, 0.05f, 0.08f, 0.9f));
         }},
        {"a group alpha below 1", false,
         [&](OverlayFrame& f, GameObject& top) {
             GameObject* group = f.NewChild("Group", &top);
             AddNewComponent<UI::CanvasGroup>(*group)->SetAlpha(0.5f);
             f.NewQuad("Q", group, -8, -8, 8, 8, dark);
         }},
        {"clipped to its left half", false,
         [&](OverlayFrame& f, GameObject& top) {
             // The rect is x, y, width, height in canvas pixels: 128 wide from -128, which keeps x
             // from -128 to 0.
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark)
                 ->EnableRectClipping(Vector4f(-kOverlayFrameSide / 2.0f, -kOverlayFrameSide / 2.0f,
                                               kOverlayFrameSide / 2.0f, kOverlayFrameSide));
         }},
        {"a texture of its own", false,
         [&](OverlayFrame& f, GameObject& top) {
             // An opaque white texel of its own does not qualify; it matters which texture is set,
             // not what it contains.
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark)->SetTexture(f.NewTexture(ColorRGBA32(255, 255, 255, 255)));
         }},
        {"a material of its own", false,
         [&](OverlayFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark)->SetMaterial(f.NewMaterialCopy(), 0);
         }},
        {"the default material thinning every sample", false,
         [&](OverlayFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark);
             // The quad's colour stays opaque, but the alpha of a white sample becomes 1 - 0.5 =
             // 0.5.
             GetDefaultCanvasMaterial()->SetColor(FastPropertyName::Named("_TextureSampleAdd"),
                                                  ColorRGBAf(0, 0, 0, -0.5f));
         }},
        {"the default material tinted translucent", false,
         [&](OverlayFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark);
             GetDefaultCanvasMaterial()->SetColor(FastPropertyName::Named("_Color"), ColorRGBAf(1, 1, 1, 0.5f));
         }},
        {"triangles that leave a corner bare", false,
         [&](OverlayFrame& f, GameObject& top) {
             // Triangles 0-1-2 and 1-2-3 overlap on the right and leave the quarter along the left
             // edge bare, although they use all four corners and their areas add up to the full
             // frame.
             f.NewFullFrameMesh("Q", &top, {0, 1, 2, 1, 2, 3});
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        OverlayFrame frame(real);
        frame.NewQuad("Under", frame.NewOverlay("Low", 0)->GetGameObjectPtr(), -2, -2, 2, 2, ColorRGBAf(1, 0, 0, 1));
        UI::Canvas* top = frame.NewOverlay("High", 1);
        test.build(frame, *top->GetGameObjectPtr());
        // The hooks have to run before the query, or it would ask about canvases that are not yet
        // up to date.
        frame.Update();
        EXPECT_EQ(UI::FindOpaqueOverlayCover(0).canvas, test.covers ? top : nullptr);
        EXPECT_EQ(UI::IsDisplayCoveredByOverlay(0), test.covers);
        EXPECT_FALSE(UI::IsDisplayCoveredByOverlay(1)) << "another display is not covered";
    }
}

TEST_F(CanvasOpaqueCoverTest, AWorldSpaceCanvasNeverCoversTheScreen)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    OverlayFrame frame(real);
    // Apart from the mode this matches a covering scene of the table above: sorting order 1 and an
    // opaque quad from -8 to 8 units.
    UI::Canvas* world = frame.NewOverlay("World", 1, UI::kWorldSpace);
    frame.NewQuad("Q", world->GetGameObjectPtr(), -8, -8, 8, 8, ColorRGBAf(0, 0, 0, 1));
    frame.Update();
    EXPECT_EQ(UI::FindOpaqueOverlayCover(0).canvas, nullptr);
}

// A red and a green quad on a canvas below, a dark full-screen curtain and a gold banner on the
// canvas above; what else the case puts on the canvas above goes before the curtain or after the
// banner.
using CanvasContent = std::function<void(OverlayFrame&, GameObject&)>;
RGBA8Image RenderCurtainFrame(RealDevice& real, float curtainAlpha, const CanvasContent& underCurtain,
                              OverlayFrame::Drawn& drawn, const CanvasContent& overBanner = CanvasContent())
{
    // The frame is destroyed on return, after Render has read the pixels, so both renders of a
    // comparison start from new canvases and a new default material.
    OverlayFrame frame(real);
    GameObject* low = frame.NewOverlay("Low", 0)->GetGameObjectPtr();
    frame.NewQuad("Red", low, -6, -6, -1, -1, ColorRGBAf(0.9f, 0.1f, 0.1f, 1.0f));
    frame.NewQuad("Green", low, 1, 1, 6, 6, ColorRGBAf(0.1f, 0.8f, 0.2f, 1.0f));
    GameObject* high = frame.NewOverlay("High", 1)->GetGameObjectPtr();
    // Sorting follows the order in which the children are made, so this call has to stay ahead of
    // the curtain.
    underCurtain(frame, *high);
    frame.NewQuad("Curtain", high, -8, -8, 8, 8, ColorRGBAf(0.05f, 0.05f, 0.08f, curtainAlpha));
    frame.NewQuad("Banner", high, -5, -1, 5, 1, ColorRGBAf(0.95f, 0.75f, 0.2f, 1.0f));
    // The default is an empty std::function, and calling one throws std::bad_function_call.
    // underCurtain has no such check and needs a callable, even one that does nothing.
    if (overBanner)
        overBanner(frame, *high);
    return frame.Render(drawn);
}

TEST_F(CanvasOpaqueCoverTest, CanvasesUnderAnOpaqueCurtainAreNotDrawnAndThePictureStaysTheSame)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    OverlayFrame::Drawn coveredDrawn, blendedDrawn;
    const auto nothing = [](OverlayFrame&, GameObject&) {};
    const RGBA8Image covered = RenderCurtainFrame(real, 1.0f, nothing, coveredDrawn);
    // Alpha 0.999 writes the same opaque vertex bytes but counts neither as a cover nor as opaque:
    // everything is drawn and blended, and blending at alpha 1 keeps only the curtain's colour.
    const RGBA8Image blended = RenderCurtainFrame(real, 0.999f, nothing, blendedDrawn);
    EXPECT_EQ(coveredDrawn.drawCalls, 1) << "the curtain's canvas only";
    EXPECT_FALSE(coveredDrawn.blendingLast) << "a canvas of opaque quads draws without blending";
    EXPECT_EQ(blendedDrawn.drawCalls, 2);
    EXPECT_TRUE(blendedDrawn.blendingLast);
    // ExpectOverlayPixel indexes the bytes without a bounds check, so a wrong size has to end the
    // test first.
    ASSERT_EQ(covered.width, kOverlayFrameSide);
    ASSERT_EQ(covered.height, kOverlayFrameSide);
    ASSERT_EQ(blended.width, kOverlayFrameSide);
    EXPECT_TRUE(covered.pixels == blended.pixels);
    // 0.95, 0.75 and 0.2 times 255 give 242, 191 and 51; the check allows 1 either way.
    ExpectOverlayPixel(covered, 128, 128, ColorRGBA32(242, 191, 51, 255), "the banner");
    // Column 40 is (40 - 128) / 16 = -5.5 units, within the red quad's -6 to -1; row 216 falls
    // there too when rows count from the top.
    ExpectOverlayPixel(covered, 40, 216, ColorRGBA32(13, 13, 20, 255), "the curtain over the red quad");
    ExpectOverlayPixel(covered, 216, 40, ColorRGBA32(13, 13, 20, 255), "the curtain over the green quad");
}

// The curtain is a clear of its colour and only what is sorted after it on its canvas is drawn,
// unless a clear cannot write what its quad writes; the picture is the same either way.
TEST_F(CanvasOpaqueCoverTest, TheCurtainIsAClearOfItsColourAndOnlyWhatLiesOnItIsDrawn)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    struct Case
    {
        const char* name;
        CanvasContent underCurtain;
        // Drawn in the covered frame: the banner's two, with the curtain's when it is not a clear.
        int32_t triangles;
        ColorRGBA32 curtain;
        ColorRGBA32 banner;
        CanvasContent overBanner = CanvasContent();
    };
    const ColorRGBA32 dark(13, 13, 20, 255), gold(242, 191, 51, 255);
    // A count of 2 is the banner alone over a clear. A count of 4 is the curtain drawn plus the
    // banner or, in the veil row, the banner plus the veil with the curtain still a clear.
    const Case cases[] = {
        {"the curtain and its banner", [](OverlayFrame&, GameObject&) {}, 2, dark, gold},
        {"a quad sorted before the curtain on its canvas",
         [](OverlayFrame& f, GameObject& high) { f.NewQuad("Before", &high, -3, -3, 3, 3, ColorRGBAf(0, 0, 1, 1)); }, 2,
         dark, gold},
        {"a nested canvas before the curtain",
         [](OverlayFrame& f, GameObject& high) {
             GameObject* nested =
                 NewCanvasObject("Nested", &high, UI::kScreenSpaceOverlay, f.Roots())->GetGameObjectPtr();
             f.NewQuad("InNested", nested, -7, 2, -2, 7, ColorRGBAf(0, 1, 1, 1));
         },
         2, dark, gold},
        {"the default material tinted: the curtain is drawn",
         [](OverlayFrame&, GameObject&) {
             // The tint halves red only: 0.05 * 0.5 * 255 gives 6 for the curtain and 0.95 * 0.5 *
             // 255 gives 121 for the banner.
             GetDefaultCanvasMaterial()->SetColor(FastPropertyName::Named("_Color"), ColorRGBAf(0.5f, 1, 1, 1));
         },
         4, ColorRGBA32(6, 13, 20, 255), ColorRGBA32(121, 191, 51, 255)},
        {"the default material writing the stencil: the curtain is drawn",
         [](OverlayFrame&, GameObject&) {
             // The expected colours are those of a clear, so only the triangle count tells that
             // the curtain was drawn.
             GetDefaultCanvasMaterial()->SetFloat(FastPropertyName::Named("_StencilOp"), 2.0f);
         },
         4, dark, gold},
        {"a translucent veil after the banner: drawn blended after the clear", [](OverlayFrame&, GameObject&) {}, 4,
         dark, gold,
         [](OverlayFrame& f, GameObject& high) { f.NewQuad("Veil", &high, -2, 5, 2, 7, ColorRGBAf(1, 1, 1, 0.5f)); }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        OverlayFrame::Drawn coveredDrawn, blendedDrawn;
        const RGBA8Image covered = RenderCurtainFrame(real, 1.0f, test.underCurtain, coveredDrawn, test.overBanner);
        const RGBA8Image blended = RenderCurtainFrame(real, 0.999f, test.underCurtain, blendedDrawn, test.overBanner);
        EXPECT_EQ(coveredDrawn.triangles, test.triangles);
        // In the first row the blended frame draws red, green, curtain and banner, 8 triangles
        // against 2.
        EXPECT_GT(blendedDrawn.triangles, test.triangles);
        ASSERT_EQ(covered.width, kOverlayFrameSide);
        ASSERT_EQ(blended.width, kOverlayFrameSide);
        EXPECT_TRUE(covered.pixels == blended.pixels);
        ExpectOverlayPixel(covered, 128, 128, test.banner, "the banner");
        for (const int32_t corner : {40, 216})
            ExpectOverlayPixel(covered, corner, 256 - corner, test.curtain, "the curtain");
        // Row 100 is 28 pixels, or 1.75 units, off the centre: outside the banner, which reaches 1
        // unit, and inside the quad sorted before the curtain, which reaches 3.
        ExpectOverlayPixel(covered, 128, 100, test.curtain, "the curtain over what lay before it");
    }
}
}
}
