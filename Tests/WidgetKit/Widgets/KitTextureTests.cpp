// The texture widget: the odd texel trim, pixel snapping, the fixed aspect, its change marks and
// where its texture comes from.

#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Support/UI/KitTextScene.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/Kernel/UIDrawCall.h"
#include "WidgetKit/Widgets/KitTexture.h"

#include <gtest/gtest.h>

namespace kit_texture_tests
{
using KestrumEngine::Vector4;

class KitTextureTest : public kestrum::test::KitTextScene
{
protected:
    // A widget with its own texture and an explicit size. The size is set last, so the tests can
    // pick a ratio of widget pixels to texels that differs from 1.
    KitTexture* NewTextureWidget(int32_t textureWidth, int32_t textureHeight, int32_t width, int32_t height)
    {
        KitTexture* widget = NewHost("Picture")->AddComponent<KitTexture>();
        widget->set_mainTexture(NewTexture(textureWidth, textureHeight));
        widget->SetSize(width, height);
        return widget;
    }
};

// The full rectangle runs from -101 to 101 and from -51 to 51. Both texture sides are odd, so one
// texel, two widget pixels, is cut from each axis: the right edge becomes 101 - 2 = 99 and the top
// 51 - 2 = 49. Flipping moves the cut to the other side, so the left edge becomes -99 and the
// bottom -49.
TEST_F(KitTextureTest, AnOddTextureAtTwiceItsSizeHidesItsLastColumnAndTopRow)
{
    struct Case
    {
        const char* name;
        KitSpriteMirror mirror;
        Vector4 rect;
    };
    // 101 x 51 at 202 x 102 around the centre: two widget pixels per texel.
    const Case cases[] = {
        {"no flip", KitSpriteMirror::None, Vector4(-101.0f, -51.0f, 99.0f, 49.0f)},
        {"flipped both ways", KitSpriteMirror::MirrorBoth, Vector4(-99.0f, -49.0f, 101.0f, 51.0f)},
    };
    KitTexture* widget = NewTextureWidget(101, 51, 202, 102);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        widget->set_mirror(c.mirror);
        EXPECT_EQ(widget->DrawRect(), c.rect);
    }
    widget->set_mirror(KitSpriteMirror::None);
    // The texture is still odd on both sides, but a repeated texture must not lose a texel between
    // tiles, so the full rectangle comes back.
    widget->set_drawMode(KitSpriteDrawMode::Repeat);
    EXPECT_EQ(widget->DrawRect(), Vector4(-101.0f, -51.0f, 101.0f, 51.0f)) << "tiles keep every texel";
}

TEST_F(KitTextureTest, SnappingSizesTheWidgetToTheTextureRoundedUpToEven)
{
    KitTexture* widget = NewTextureWidget(101, 51, 40, 40);
    // Both coordinates go to the nearest whole number: 10.4 becomes 10 and -3.6 becomes -4.
    widget->get_transform()->set_localPosition(KestrumEngine::Vector3(10.4f, -3.6f, 0.0f));
    widget->SnapToPixels();
    // 101 and 51 are odd, so one is added to each. The earlier size of 40 x 40 plays no part.
    EXPECT_EQ(widget->get_width(), 102);
    EXPECT_EQ(widget->get_height(), 52);
    EXPECT_EQ(widget->get_transform()->get_localPosition(), KestrumEngine::Vector3(10.0f, -4.0f, 0.0f));

    // A nine-slice with a border is meant to stretch, so snapping must not pull it back to the
    // texture's size. Both the mode and the border are set for this case.
    widget->set_drawMode(KitSpriteDrawMode::NineSlice);
    widget->set_borderInsets(Vector4(4.0f, 4.0f, 4.0f, 4.0f));
    widget->SetSize(40, 40);
    widget->SnapToPixels();
    EXPECT_EQ(widget->get_width(), 40) << "a bordered nine-slice keeps its size";
}

TEST_F(KitTextureTest, AFixedAspectLetterboxesTheTextureInsideTheWidget)
{
    struct Case
    {
        const char* name;
        int32_t textureWidth, textureHeight;
        Vector4 fraction;
    };
    const Case cases[] = {
        {"wide texture: bars top and bottom", 200, 100, Vector4(0.0f, 0.25f, 1.0f, 0.75f)},
        {"tall texture: pillars left and right", 100, 200, Vector4(0.25f, 0.0f, 0.75f, 1.0f)},
        {"an odd width counts as the next even one", 199, 100, Vector4(0.0f, 0.25f, 1.0f, 0.75f)},
    };
    // The 200 x 100 texture has to shrink by half to fit 100 x 100, giving 100 x 50. The 50 left
    // over is split into two bars of 25, so the picture covers 0.25 to 0.75 of the height. The
    // tall texture does the same sideways.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KitTexture* widget = NewTextureWidget(c.textureWidth, c.textureHeight, 100, 100);
        widget->set_keepTextureAspect(true);
        // Turning the aspect on takes effect during a frame, while turning it off below resets the
        // fraction at once.
        m_Loop->RunFrame();
        EXPECT_EQ(widget->get_drawFraction(), c.fraction);
        widget->set_keepTextureAspect(false);
        EXPECT_EQ(widget->get_drawFraction(), Vector4(0.0f, 0.0f, 1.0f, 1.0f)) << "turning it off resets the fraction";
    }
}

TEST_F(KitTextureTest, OnlyADifferentSourceRectangleOrBorderMarksTheWidgetChanged)
{
    KitTexture* widget = NewTextureWidget(8, 8, 8, 8);
    m_Loop->RunFrame();
    // Creating and sizing the widget leaves it marked, so the mark is cleared before the setters
    // are tried.
    widget->isChanged = false;
    // These are the values the widget already has, so writing them again must not cause a rebuild.
    widget->set_sourceRect(KestrumEngine::Rect(0.0f, 0.0f, 1.0f, 1.0f));
    widget->set_borderInsets(Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(widget->isChanged);
    widget->set_sourceRect(KestrumEngine::Rect(0.0f, 0.0f, 0.5f, 1.0f));
    EXPECT_TRUE(widget->isChanged);
    // Cleared again so that the next mark can come from the border alone.
    widget->isChanged = false;
    widget->set_borderInsets(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(widget->isChanged);
}

TEST_F(KitTextureTest, WithoutATextureTheMaterialsTextureIsDrawnAndTheBorderIsInTexturePixels)
{
    KitTexture* widget = NewHost("Framed")->AddComponent<KitTexture>();
    KestrumEngine::Material* material = NewTexturedMaterial("Frame", 16, 32);
    widget->set_material(material);
    // The widget has no texture of its own here, so the getter falls back to the material's; the
    // shader comes from the material too.
    EXPECT_EQ(widget->get_mainTexture(), material->get_baseTexture());
    EXPECT_EQ(widget->get_shader(), material->get_shader());
    widget->set_drawMode(KitSpriteDrawMode::NineSlice);
    widget->set_borderInsets(Vector4(4.0f, 8.0f, 4.0f, 8.0f));
    // The right or upper half on each axis of a 16 x 32 texture, which is 8 x 16 texture pixels.
    widget->set_sourceRect(KestrumEngine::Rect(0.5f, 0.5f, 0.5f, 0.5f));
    auto* positions = KitBasicSprite::Positions::New();
    auto* uvs = KitBasicSprite::UVs::New();
    auto* colours = KitBasicSprite::Colours::New();
    widget->FillGeometry(positions, uvs, colours);
    EXPECT_FLOAT_EQ(widget->outerUVRect.x, 0.5f);
    // Border pixels are divided by the texture's size, not by the source rectangle's: 4 / 16 and 8
    // / 32 are both 0.25, so the inner rectangle starts at 0.75 on both axes.
    EXPECT_FLOAT_EQ(widget->innerUVRect.x, 0.5f + 4.0f / 16.0f);
    EXPECT_FLOAT_EQ(widget->innerUVRect.y, 0.5f + 8.0f / 32.0f);
    // The left and right borders take 4 + 4 = 8 pixels, the whole width of the source rectangle,
    // so nothing is left for the middle.
    EXPECT_FLOAT_EQ(widget->innerUVRect.width, 0.0f) << "the border fills the half it shows";
    // Each cell has four corners, 9 * 4 = 36. The cells are written even though the middle has no
    // texture area.
    EXPECT_EQ(positions->count, 36) << "nine cells";
}
}

namespace kit_texture_draw_call_tests
{
class KitTextureDrawCallTest : public kestrum::test::KitTextScene
{
};

TEST_F(KitTextureDrawCallTest, AWidgetAloneInItsDrawCallSwapsItsTextureThereAndOtherwiseRejoinsItsPanel)
{
    KitPanel* panel = NewPanel("Pictures");
    KitTexture* widget = NewHost("Alone")->AddComponent<KitTexture>();
    widget->get_transform()->set_parent(panel->get_transform());
    widget->set_mainTexture(NewTexture(8, 8));
    // The panel puts the widget into a draw call during this frame; before it there is none to
    // look at.
    m_Loop->RunFrame();
    UIDrawCall* drawCall = widget->drawCall;
    ASSERT_NE(drawCall, nullptr);
    // Being the one widget in the draw call is what allows the texture to be swapped in place, so
    // the test stops here if that does not hold.
    ASSERT_EQ(drawCall->widgetsWritten, 1);
    EXPECT_FALSE(widget->get_usesPremultipliedAlpha());
    // The state holds the remembered answer: 0 for no, -1 for not asked yet. The getter above has
    // just been called, so the answer is known.
    EXPECT_EQ(widget->premultipliedState, 0);

    KestrumEngine::Texture2D* swapped = NewTexture(16, 16);
    // No frame runs after this, so the draw call must receive the texture directly from the
    // setter.
    widget->set_mainTexture(swapped);
    EXPECT_EQ(widget->drawCall, drawCall) << "kept in its draw call";
    EXPECT_EQ(drawCall->sourceTexture, swapped);
    EXPECT_EQ(widget->premultipliedState, 0) << "the fast path keeps the shader test";

    widget->set_material(NewTexturedMaterial("Glow", 8, 8, kPremultipliedShader));
    // Read before the getter, because the getter answers the question and would replace the -1.
    EXPECT_EQ(widget->premultipliedState, -1) << "a new material asks again";
    EXPECT_TRUE(widget->get_usesPremultipliedAlpha());
    EXPECT_EQ(widget->get_mainTexture(), swapped) << "its own texture before the material's";
    // Unlike the texture swap, a new material takes the widget out of its draw call. It keeps its
    // panel, so the panel can place it again.
    EXPECT_EQ(widget->drawCall, nullptr) << "it left its draw call and waits for the panel";
    EXPECT_EQ(widget->panel, panel);
}
}
