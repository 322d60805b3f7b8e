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

// The real device's back buffer.
constexpr int32_t kCoverFrameSide = 256;
// The frame is 16 units wide; the canvas's origin is at its centre.
constexpr float kCoverUnit = kCoverFrameSide / 16.0f;

class CoverFrameScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kCoverFrameSide; }
    int32_t GetHeight() const override { return kCoverFrameSide; }
};

// Overlay canvases of quads drawn through the frame's canvas hooks on a real OpenGL ES device.
class CoverFrame
{
public:
    explicit CoverFrame(RealDevice& real) : m_Real(real), m_PreviousScreen(GetScreenManager()), m_Engine(real)
    {
        SetScreenManager(&m_Screen);
    }
    ~CoverFrame()
    {
        for (GameObject* root : m_Roots)
            DestroyHierarchy(root);
        m_Meshes.clear();
        for (Texture2D* texture : m_Textures)
            DeleteObjectImmediately(texture);
        for (Material* material : m_Materials)
            DeleteObjectImmediately(material);
        // The white texture is made on first request, by a case or by the cover query.
        if (Texture* white = FindBuiltinTexture("KestrumWhite"))
            DeleteObjectImmediately(white);
        DestroyDefaultCanvasMaterial();
        SetScreenManager(m_PreviousScreen);
    }

    UI::Canvas* NewOverlay(const char* name, int16_t sortingOrder, int32_t mode = UI::kScreenSpaceOverlay)
    {
        UI::Canvas* canvas = NewCanvasObject(name, nullptr, mode, m_Roots);
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }
    GameObject* NewChild(const char* name, GameObject* parent) { return NewCanvasChild(name, parent, m_Roots); }
    std::vector<GameObject*>& Roots() { return m_Roots; }

    // A quad from (x0, y0) to (x1, y1) in units around the canvas's centre.
    UI::CanvasRenderer* NewQuad(const char* name, GameObject* parent, float x0, float y0, float x1, float y1,
                                const ColorRGBAf& colour)
    {
        return NewCanvasQuad(name, parent, Vector4f(x0 * kCoverUnit, y0 * kCoverUnit, x1 * kCoverUnit, y1 * kCoverUnit),
                             colour, GetDefaultCanvasMaterial(), m_Roots, m_Meshes);
    }
    // The whole frame's corners (bottom-left, bottom-right, top-right, top-left) in two triangles.
    UI::CanvasRenderer* NewFullFrameMesh(const char* name, GameObject* parent, const std::vector<uint16_t>& indices)
    {
        const float h = 8 * kCoverUnit;
        return NewCanvasMesh(name, parent, {-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0}, {0, 0, 1, 0, 1, 1, 0, 1}, indices,
                             ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f), GetDefaultCanvasMaterial(), m_Roots, m_Meshes);
    }
    Texture2D* NewTexture(const ColorRGBA32& texel)
    {
        auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTextureStorage(1, 1, kTexFormatRGBA32, 0, 1, 1, nullptr));
        texture->SetPixels32(0, &texel, 1);
        texture->Apply(false, false);
        return texture;
    }
    Material* NewMaterialCopy()
    {
        Material* material = Material::CreateMaterialCopy(*GetDefaultCanvasMaterial(), 61);
        m_Materials.push_back(material);
        return material;
    }

    // Brings the canvases up to date as the frame does before it renders.
    void Update()
    {
        const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        hooks.canvasBatchUpdate();
        hooks.canvasLayoutUpdate();
        hooks.canvasWillRender();
    }
    // What one frame of overlays did: its draws and triangles, and whether blending was on for the last.
    struct Drawn
    {
        int32_t drawCalls = 0;
        int32_t triangles = 0;
        bool blendingLast = false;
    };
    // One frame: the canvases updated, a clear, then the overlays of display 0.
    RGBA8Image Render(Drawn& drawn)
    {
        Update();
        GfxDeviceGLES& device = m_Real.Device();
        device.BeginFrame();
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f), 1.0f, 0);
        const GfxFrameCounters before = device.GetFrameStats().counters;
        GetPlayerLoopHooks().canvasRenderDisplay(0);
        drawn.drawCalls = device.GetFrameStats().counters.drawCalls - before.drawCalls;
        drawn.triangles = device.GetFrameStats().counters.triangles - before.triangles;
        GLint blending = 0;
        device.GetCallLayer().gl.glGetIntegerv(GL_BLEND, &blending);
        drawn.blendingLast = blending != 0;
        device.EndFrame();
        return m_Real.ReadFrame();
    }

private:
    RealDevice& m_Real;
    CoverFrameScreen m_Screen;
    ScreenManager* m_PreviousScreen;
    RealDeviceEngineSetup m_Engine;
    std::vector<GameObject*> m_Roots;
    std::vector<std::unique_ptr<Produced<Mesh>>> m_Meshes;
    std::vector<Texture2D*> m_Textures;
    std::vector<Material*> m_Materials;
};

class CanvasOpaqueCoverTest : public SceneGraphTest
{
};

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
        std::function<void(CoverFrame&, GameObject&)> build;
    };
    const Case cases[] = {
        {"the frame exactly", true, [&](CoverFrame& f, GameObject& top) { f.NewQuad("Q", &top, -8, -8, 8, 8, dark); }},
        {"past every edge", true, [&](CoverFrame& f, GameObject& top) { f.NewQuad("Q", &top, -9, -9, 9, 9, dark); }},
        {"the white texture", true,
         [&](CoverFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark)->SetTexture(GetWhiteTexture());
         }},
        {"triangles sharing the other diagonal", true,
         [&](CoverFrame& f, GameObject& top) {
             f.NewFullFrameMesh("Q", &top, {1, 2, 3, 3, 0, 1});
         }},
        {"a pixel short on the right", false,
         [&](CoverFrame& f, GameObject& top) { f.NewQuad("Q", &top, -8, -8, 8 - 1 / kCoverUnit, 8, dark); }},
        {"a pixel short at the bottom", false,
         [&](CoverFrame& f, GameObject& top) { f.NewQuad("Q", &top, -8, -8 + 1 / kCoverUnit, 8, 8, dark); }},
        {"colour alpha below 1", false,
         [&](CoverFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, ColorRGBAf(0.05f, 0.05f, 0.08f, 0.9f));
         }},
        {"a group alpha below 1", false,
         [&](CoverFrame& f, GameObject& top) {
             GameObject* group = f.NewChild("Group", &top);
             AddNewComponent<UI::CanvasGroup>(*group)->SetAlpha(0.5f);
             f.NewQuad("Q", group, -8, -8, 8, 8, dark);
         }},
        {"clipped to its left half", false,
         [&](CoverFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark)
                 ->EnableRectClipping(Vector4f(-kCoverFrameSide / 2.0f, -kCoverFrameSide / 2.0f, kCoverFrameSide / 2.0f,
                                               kCoverFrameSide));
         }},
        {"a texture of its own", false,
         [&](CoverFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark)->SetTexture(f.NewTexture(ColorRGBA32(255, 255, 255, 255)));
         }},
        {"a material of its own", false,
         [&](CoverFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark)->SetMaterial(f.NewMaterialCopy(), 0);
         }},
        {"the default material thinning every sample", false,
         [&](CoverFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark);
             GetDefaultCanvasMaterial()->SetColor(FastPropertyName::Named("_TextureSampleAdd"),
                                                  ColorRGBAf(0, 0, 0, -0.5f));
         }},
        {"the default material tinted translucent", false,
         [&](CoverFrame& f, GameObject& top) {
             f.NewQuad("Q", &top, -8, -8, 8, 8, dark);
             GetDefaultCanvasMaterial()->SetColor(FastPropertyName::Named("_Color"), ColorRGBAf(1, 1, 1, 0.5f));
         }},
        {"triangles that leave a corner bare", false,
         [&](CoverFrame& f, GameObject& top) {
             f.NewFullFrameMesh("Q", &top, {0, 1, 2, 1, 2, 3});
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CoverFrame frame(real);
        frame.NewQuad("Under", frame.NewOverlay("Low", 0)->GetGameObjectPtr(), -2, -2, 2, 2, ColorRGBAf(1, 0, 0, 1));
        UI::Canvas* top = frame.NewOverlay("High", 1);
        test.build(frame, *top->GetGameObjectPtr());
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
    CoverFrame frame(real);
    UI::Canvas* world = frame.NewOverlay("World", 1, UI::kWorldSpace);
    frame.NewQuad("Q", world->GetGameObjectPtr(), -8, -8, 8, 8, ColorRGBAf(0, 0, 0, 1));
    frame.Update();
    EXPECT_EQ(UI::FindOpaqueOverlayCover(0).canvas, nullptr);
}

// A red and a green quad on a canvas below, a dark full-screen curtain and a gold banner on the
// canvas above; what else the case puts on the canvas above goes before the curtain.
RGBA8Image RenderCurtainFrame(RealDevice& real, float curtainAlpha,
                              const std::function<void(CoverFrame&, GameObject&)>& underCurtain,
                              CoverFrame::Drawn& drawn)
{
    CoverFrame frame(real);
    GameObject* low = frame.NewOverlay("Low", 0)->GetGameObjectPtr();
    frame.NewQuad("Red", low, -6, -6, -1, -1, ColorRGBAf(0.9f, 0.1f, 0.1f, 1.0f));
    frame.NewQuad("Green", low, 1, 1, 6, 6, ColorRGBAf(0.1f, 0.8f, 0.2f, 1.0f));
    GameObject* high = frame.NewOverlay("High", 1)->GetGameObjectPtr();
    underCurtain(frame, *high);
    frame.NewQuad("Curtain", high, -8, -8, 8, 8, ColorRGBAf(0.05f, 0.05f, 0.08f, curtainAlpha));
    frame.NewQuad("Banner", high, -5, -1, 5, 1, ColorRGBAf(0.95f, 0.75f, 0.2f, 1.0f));
    return frame.Render(drawn);
}

void ExpectPixel(const RGBA8Image& image, int32_t x, int32_t y, const ColorRGBA32& expected, const char* what)
{
    const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
    EXPECT_NEAR(p[0], expected.r, 1) << what;
    EXPECT_NEAR(p[1], expected.g, 1) << what;
    EXPECT_NEAR(p[2], expected.b, 1) << what;
}

TEST_F(CanvasOpaqueCoverTest, CanvasesUnderAnOpaqueCurtainAreNotDrawnAndThePictureStaysTheSame)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    CoverFrame::Drawn coveredDrawn, blendedDrawn;
    const auto nothing = [](CoverFrame&, GameObject&) {};
    const RGBA8Image covered = RenderCurtainFrame(real, 1.0f, nothing, coveredDrawn);
    // Alpha 0.999 writes the same opaque vertex bytes but counts neither as a cover nor as opaque:
    // everything is drawn and blended, and blending at alpha 1 keeps only the curtain's colour.
    const RGBA8Image blended = RenderCurtainFrame(real, 0.999f, nothing, blendedDrawn);
    EXPECT_EQ(coveredDrawn.drawCalls, 1) << "the curtain's canvas only";
    EXPECT_FALSE(coveredDrawn.blendingLast) << "a canvas of opaque quads draws without blending";
    EXPECT_EQ(blendedDrawn.drawCalls, 2);
    EXPECT_TRUE(blendedDrawn.blendingLast);
    ASSERT_EQ(covered.width, kCoverFrameSide);
    ASSERT_EQ(covered.height, kCoverFrameSide);
    ASSERT_EQ(blended.width, kCoverFrameSide);
    EXPECT_TRUE(covered.pixels == blended.pixels);
    ExpectPixel(covered, 128, 128, ColorRGBA32(242, 191, 51, 255), "the banner");
    ExpectPixel(covered, 40, 216, ColorRGBA32(13, 13, 20, 255), "the curtain over the red quad");
    ExpectPixel(covered, 216, 40, ColorRGBA32(13, 13, 20, 255), "the curtain over the green quad");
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
        std::function<void(CoverFrame&, GameObject&)> underCurtain;
        // Drawn in the covered frame: the banner's two, with the curtain's when it is not a clear.
        int32_t triangles;
        ColorRGBA32 curtain;
        ColorRGBA32 banner;
    };
    const ColorRGBA32 dark(13, 13, 20, 255), gold(242, 191, 51, 255);
    const Case cases[] = {
        {"the curtain and its banner", [](CoverFrame&, GameObject&) {}, 2, dark, gold},
        {"a quad sorted before the curtain on its canvas",
         [](CoverFrame& f, GameObject& high) { f.NewQuad("Before", &high, -3, -3, 3, 3, ColorRGBAf(0, 0, 1, 1)); }, 2,
         dark, gold},
        {"a nested canvas before the curtain",
         [](CoverFrame& f, GameObject& high) {
             GameObject* nested =
                 NewCanvasObject("Nested", &high, UI::kScreenSpaceOverlay, f.Roots())->GetGameObjectPtr();
             f.NewQuad("InNested", nested, -7, 2, -2, 7, ColorRGBAf(0, 1, 1, 1));
         },
         2, dark, gold},
        {"the default material tinted: the curtain is drawn",
         [](CoverFrame&, GameObject&) {
             GetDefaultCanvasMaterial()->SetColor(FastPropertyName::Named("_Color"), ColorRGBAf(0.5f, 1, 1, 1));
         },
         4, ColorRGBA32(6, 13, 20, 255), ColorRGBA32(121, 191, 51, 255)},
        {"the default material writing the stencil: the curtain is drawn",
         [](CoverFrame&, GameObject&) {
             GetDefaultCanvasMaterial()->SetFloat(FastPropertyName::Named("_StencilOp"), 2.0f);
         },
         4, dark, gold},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        CoverFrame::Drawn coveredDrawn, blendedDrawn;
        const RGBA8Image covered = RenderCurtainFrame(real, 1.0f, test.underCurtain, coveredDrawn);
        const RGBA8Image blended = RenderCurtainFrame(real, 0.999f, test.underCurtain, blendedDrawn);
        EXPECT_EQ(coveredDrawn.triangles, test.triangles);
        EXPECT_GT(blendedDrawn.triangles, test.triangles);
        ASSERT_EQ(covered.width, kCoverFrameSide);
        ASSERT_EQ(blended.width, kCoverFrameSide);
        EXPECT_TRUE(covered.pixels == blended.pixels);
        ExpectPixel(covered, 128, 128, test.banner, "the banner");
        for (const int32_t corner : {40, 216})
            ExpectPixel(covered, corner, 256 - corner, test.curtain, "the curtain");
        ExpectPixel(covered, 128, 100, test.curtain, "the curtain over what lay before it");
    }
}
}
}
