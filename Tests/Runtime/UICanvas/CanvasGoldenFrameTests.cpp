#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/NativeTextGenerator.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasDefaultMaterial.h"
#include "Runtime/UICanvas/CanvasGroup.h"
#include "Runtime/UICanvas/CanvasRenderer.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Runtime/UICanvas/CanvasSceneTestSupport.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;

class FrameScreen : public ScreenManager
{
public:
    explicit FrameScreen(int32_t size) : m_Size(size) {}
    int32_t GetWidth() const override { return m_Size; }
    int32_t GetHeight() const override { return m_Size; }

private:
    int32_t m_Size;
};

// An overlay canvas of quads and a text label drawn with the default UI material through the
// frame's canvas hooks on a real OpenGL ES device. Everything is laid out in sixteenths of the
// square frame, around the canvas's centre.
class CanvasGoldenFrame
{
public:
    CanvasGoldenFrame(RealDevice& real, int32_t size)
        : m_Real(real),
          m_Screen(size),
          m_Unit(size / 16.0f),
          m_PreviousScreen(SwapScreen(&m_Screen)),
          m_Engine(real)
    {
        EnsureFontsStarted();
    }
    ~CanvasGoldenFrame()
    {
        for (GameObject* root : m_Roots)
            DestroyHierarchy(root);
        m_Meshes.clear();
        for (Texture2D* texture : m_Textures)
            DeleteObjectImmediately(texture);
        if (m_Font != nullptr)
            DestroyFont(m_Font);
        DestroyDefaultCanvasMaterial();
        SetScreenManager(m_PreviousScreen);
    }

    GameObject* NewUIObject(const char* name, GameObject* parent) { return NewCanvasChild(name, parent, m_Roots); }
    UI::Canvas* NewCanvas(const char* name, GameObject* parent)
    {
        return NewCanvasObject(name, parent, UI::kScreenSpaceOverlay, m_Roots);
    }

    // A quad from (x0, y0) to (x1, y1) in units, in the colour, with the default material.
    UI::CanvasRenderer* NewQuad(const char* name, GameObject* parent, float x0, float y0, float x1, float y1,
                                const ColorRGBAf& colour)
    {
        const float u = m_Unit;
        return NewCanvasQuad(name, parent, Vector4f(x0 * u, y0 * u, x1 * u, y1 * u), colour, GetDefaultCanvasMaterial(),
                             m_Roots, m_Meshes);
    }

    // A point-sampled texture of the format filled from the pixels (row 0 at the bottom), uploaded
    // to the device.
    Texture2D* NewTexture(int32_t width, int32_t height, TextureFormat format, const std::vector<ColorRGBA32>& pixels)
    {
        auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Textures.push_back(texture);
        EXPECT_TRUE(texture->InitTextureStorage(width, height, format, 0, 1, 1, nullptr));
        texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        texture->SetFilterMode(0);
        texture->Apply(false, false);
        return texture;
    }

    // A quad as NewQuad does, sampling the texture.
    UI::CanvasRenderer* NewTexturedQuad(const char* name, GameObject* parent, float x0, float y0, float x1, float y1,
                                        Texture2D& texture)
    {
        UI::CanvasRenderer* renderer = NewQuad(name, parent, x0, y0, x1, y1, ColorRGBAf(1, 1, 1, 1));
        renderer->SetTexture(&texture);
        return renderer;
    }

    // The text laid out by the text generator in DejaVu Sans at the pixel size, centred in the rect
    // (in units), one quad per glyph, sampling the font's glyphs from an alpha-only texture.
    UI::CanvasRenderer* NewLabel(const char* name, GameObject* parent, const char* text, float x0, float y0, float x1,
                                 float y1, int32_t fontSize, const ColorRGBAf& colour)
    {
        EXPECT_EQ(m_Font, nullptr) << "one label per frame";
        m_Font = NewDejaVuFont(m_FontTextures, fontSize);
        std::vector<uint16_t> utf16(text, text + std::char_traits<char>::length(text));
        TextGenerationRequest request;
        request.text = utf16.data();
        request.length = int32_t(utf16.size());
        request.font = m_Font;
        request.fontSize = fontSize;
        request.textAnchor = 4;
        request.extents = Vector2f((x1 - x0) * m_Unit, (y1 - y0) * m_Unit);
        request.pivot = Vector2f(0.5f, 0.5f);
        NativeTextGenerator generator;
        EXPECT_TRUE(generator.Populate(request));
        const float centreX = (x0 + x1) / 2 * m_Unit, centreY = (y0 + y1) / 2 * m_Unit;
        std::vector<float> positions, uvs;
        std::vector<uint16_t> indices;
        const dynamic_array<UIVertex>& vertices = generator.GetVertices();
        const int32_t vertexCount = generator.GetVertexCount();
        for (int32_t v = 0; v < vertexCount; ++v)
        {
            positions.insert(positions.end(),
                             {vertices[v].position.x + centreX, vertices[v].position.y + centreY, 0.0f});
            uvs.insert(uvs.end(), {vertices[v].uv0.x, vertices[v].uv0.y});
        }
        for (int32_t quad = 0; quad + 3 < vertexCount; quad += 4)
        {
            for (int32_t corner : {0, 1, 2, 2, 3, 0})
                indices.push_back(uint16_t(quad + corner));
        }

        UI::CanvasRenderer* renderer =
            NewCanvasMesh(name, parent, positions, uvs, indices, colour, GetDefaultCanvasMaterial(), m_Roots, m_Meshes);

        // The glyphs the layout rasterised, in an alpha-only texture the device samples.
        const FakeFontTexture::Image& glyphs = m_FontTextures.ImageOf(*m_Font->GetTexture());
        std::vector<ColorRGBA32> texels;
        for (uint8_t alpha : glyphs.texels)
            texels.push_back(ColorRGBA32(255, 255, 255, alpha));
        renderer->SetTexture(NewTexture(glyphs.width, glyphs.height, kTexFormatAlpha8, texels));
        return renderer;
    }

    // One frame the way the player loop runs the canvas: drive the rects, update the canvases,
    // then draw the overlays of display 0 after a clear.
    RGBA8Image Render()
    {
        const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
        EXPECT_NE(hooks.canvasRenderDisplay, nullptr);
        hooks.canvasBatchUpdate();
        hooks.canvasLayoutUpdate();
        hooks.canvasWillRender();
        GfxDeviceGLES& device = m_Real.Device();
        device.BeginFrame();
        device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf(0.1f, 0.1f, 0.15f, 1.0f), 1.0f, 0);
        hooks.canvasRenderDisplay(0);
        device.EndFrame();
        return m_Real.ReadFrame();
    }

private:
    static ScreenManager* SwapScreen(ScreenManager* screen)
    {
        ScreenManager* previous = GetScreenManager();
        SetScreenManager(screen);
        return previous;
    }

    RealDevice& m_Real;
    FrameScreen m_Screen;
    float m_Unit;
    ScreenManager* m_PreviousScreen;
    RealDeviceEngineSetup m_Engine;
    std::vector<GameObject*> m_Roots;
    std::vector<std::unique_ptr<Produced<Mesh>>> m_Meshes;
    std::vector<Texture2D*> m_Textures;
    // Holds the glyphs the font rasterises; outlives the font.
    FakeFontTexture m_FontTextures;
    TextRenderingPrivate::Font* m_Font = nullptr;
};

// The pixel at (x, y) in units from the bottom-left corner of the frame.
const uint8_t* PixelAt(const RGBA8Image& frame, float x, float y)
{
    const int32_t column = static_cast<int32_t>(x * frame.width / 16.0f);
    const int32_t row = frame.height - 1 - static_cast<int32_t>(y * frame.height / 16.0f);
    return &frame.pixels[(static_cast<size_t>(row) * static_cast<size_t>(frame.width) + static_cast<size_t>(column)) *
                         4];
}

void ExpectPixel(const RGBA8Image& frame, float x, float y, int r, int g, int b)
{
    const uint8_t* pixel = PixelAt(frame, x, y);
    EXPECT_NEAR(pixel[0], r, 2) << "at " << x << ", " << y;
    EXPECT_NEAR(pixel[1], g, 2) << "at " << x << ", " << y;
    EXPECT_NEAR(pixel[2], b, 2) << "at " << x << ", " << y;
}

// The bounds, in units from the bottom-left corner, of the pixels the test accepts, and how many
// there are.
struct PixelSpread
{
    float left = 16, bottom = 16, right = 0, top = 0;
    int count = 0;
};

template<class Accept>
PixelSpread SpreadOf(const RGBA8Image& frame, Accept accept)
{
    PixelSpread spread;
    for (int32_t row = 0; row < frame.height; ++row)
    {
        for (int32_t column = 0; column < frame.width; ++column)
        {
            const uint8_t* pixel = &frame.pixels[(size_t(row) * size_t(frame.width) + size_t(column)) * 4];
            if (!accept(pixel))
                continue;
            const float x = (column + 0.5f) * 16.0f / frame.width;
            const float y = (frame.height - row - 0.5f) * 16.0f / frame.height;
            spread.left = std::min(spread.left, x);
            spread.right = std::max(spread.right, x);
            spread.bottom = std::min(spread.bottom, y);
            spread.top = std::max(spread.top, y);
            ++spread.count;
        }
    }
    return spread;
}

// Coloured quads in sibling order, a nested canvas drawn at its place among them, a quad clipped
// to a rect, a group at alpha 0.5 over a white quad, a textured quad and a text label.
void ExpectCanvasFrame(RealDevice& real, int32_t size, const std::string& name)
{
    CanvasGoldenFrame frame(real, size);
    UI::Canvas* root = frame.NewCanvas("Canvas", nullptr);
    GameObject* rootObject = root->GetGameObjectPtr();
    frame.NewQuad("Red", rootObject, -7, -7, -1, -4, ColorRGBAf(0.9f, 0.1f, 0.1f, 1.0f));
    frame.NewQuad("Green", rootObject, 1, -7, 7, -4, ColorRGBAf(0.1f, 0.8f, 0.2f, 1.0f));
    UI::Canvas* nested = frame.NewCanvas("Nested", rootObject);
    frame.NewQuad("Magenta", nested->GetGameObjectPtr(), -2, -2, 2, 2, ColorRGBAf(0.8f, 0.2f, 0.8f, 1.0f));
    // Drawn after the nested canvas: covers its top-right corner.
    frame.NewQuad("Blue", rootObject, 1, 1, 3, 3, ColorRGBAf(0.1f, 0.3f, 0.9f, 1.0f));
    UI::CanvasRenderer* clipped =
        frame.NewQuad("Clipped", rootObject, -7, 1, -1, 7, ColorRGBAf(1.0f, 0.9f, 0.1f, 1.0f));
    // (x, y, width, height) in canvas units: the left half of the quad.
    clipped->EnableRectClipping(Vector4f(-7 * size / 16.0f, 1 * size / 16.0f, 3 * size / 16.0f, 6 * size / 16.0f));
    frame.NewQuad("White", rootObject, 4, 4, 7, 7, ColorRGBAf(1, 1, 1, 1));
    GameObject* group = frame.NewUIObject("Group", rootObject);
    AddNewComponent<UI::CanvasGroup>(*group)->SetAlpha(0.5f);
    frame.NewQuad("Faded", group, 5, 5, 7.5f, 7.5f, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f));
    // Four texels, bottom row first, each two units wide on screen.
    Texture2D* texture = frame.NewTexture(2, 2, kTexFormatRGBA32,
                                          {ColorRGBA32(255, 140, 0, 255), ColorRGBA32(0, 160, 160, 255),
                                           ColorRGBA32(120, 60, 200, 255), ColorRGBA32(240, 240, 240, 255)});
    frame.NewTexturedQuad("Textured", rootObject, -0.5f, 3.5f, 3.5f, 7.5f, *texture);
    // A pixel size of one and a quarter units, in a rect tall enough for its line.
    frame.NewLabel("Label", rootObject, "Kestrum canvas", -7, -3.9f, 7, -2.1f, size * 5 / 64,
                   ColorRGBAf(1.0f, 0.85f, 0.3f, 1.0f));

    const RGBA8Image image = frame.Render();
    ASSERT_EQ(image.width, size);
    ASSERT_EQ(image.height, size);
    // Probes in units from the bottom-left corner (the canvas centre is at 8, 8).
    ExpectPixel(image, 4, 2.5f, 230, 26, 26);
    ExpectPixel(image, 12, 2.5f, 26, 204, 51);
    ExpectPixel(image, 7, 7, 204, 51, 204);
    ExpectPixel(image, 10.5f, 10.5f, 26, 77, 230);
    ExpectPixel(image, 2, 12, 255, 230, 26);
    ExpectPixel(image, 6, 12, 26, 26, 38);
    ExpectPixel(image, 12.5f, 12.5f, 255, 255, 255);
    ExpectPixel(image, 14, 14, 128, 128, 128);
    ExpectPixel(image, 15.25f, 15.25f, 13, 13, 19);
    // The texture upright and point-sampled: each texel fills its quarter of the quad.
    ExpectPixel(image, 8.5f, 12.5f, 255, 140, 0);
    ExpectPixel(image, 10.5f, 12.5f, 0, 160, 160);
    ExpectPixel(image, 8.5f, 14.5f, 120, 60, 200);
    ExpectPixel(image, 10.5f, 14.5f, 240, 240, 240);
    // The label's glyphs take the vertex colour (an alpha-only texture adds white before the
    // colour multiplies): gold strokes, centred on the canvas, inside the label's rect.
    const PixelSpread label = SpreadOf(image, [](const uint8_t* pixel) {
        return pixel[0] > 200 && pixel[1] > 180 && pixel[1] < 225 && pixel[2] > 50 && pixel[2] < 110;
    });
    EXPECT_GT(label.count, size * size / 400);
    EXPECT_GE(label.left, 1.0f);
    EXPECT_LE(label.right, 15.0f);
    EXPECT_GE(label.bottom, 4.1f);
    EXPECT_LE(label.top, 5.9f);
    EXPECT_NEAR((label.left + label.right) / 2, 8.0f, 0.25f);
    // Capitals and lower case: the strokes span about half the label's rect.
    EXPECT_GT(label.top - label.bottom, 0.6f);
    real.RecordDriver(name);
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + name + ".png", name, GoldenRule::kFiltered));
}

class CanvasGoldenFrameTest : public SceneGraphTest
{
};

TEST_F(CanvasGoldenFrameTest, AnOverlayCanvasDrawsItsQuadsNestedCanvasClipRectGroupAlphaTextureAndLabel)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ExpectCanvasFrame(real, 256, "canvas-overlay-es3");
}

// Mesa settles a context version override once per process: this case runs in its own process
// started with MESA_GLES_VERSION_OVERRIDE=2.0 (a test of its own in CTest).
class CanvasGoldenFrameES2Test : public SceneGraphTest
{
};

TEST_F(CanvasGoldenFrameES2Test, AnOverlayCanvasDrawsItsQuadsNestedCanvasClipRectGroupAlphaTextureAndLabel)
{
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    if (override == nullptr || std::string(override) != "2.0")
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(GetGraphicsCaps().gles.esMajorVersion, 2);
    ExpectCanvasFrame(real, 128, "canvas-overlay-es2");
}
}
}
