// A screen text and a text mesh in DejaVu Sans, their glyphs rasterised by FreeType into the
// player's own glyph texture, drawn on a real OpenGL ES device with the font's default material.

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Textures/GraphicsHelper.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/TextRendering/Font.h"
#include "Runtime/TextRendering/GUIText.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshCache.h"
#include "Runtime/TextRendering/Texture2DFontTextureAccess.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/FontTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kestrum::test
{
namespace
{
using Kestrum::GameObject;
using TextRenderingPrivate::Font;
using TextRenderingPrivate::GUIText;
using TextRenderingPrivate::TextMesh;

// The bounds of the pixels brighter than the clear colour in a band of rows, in pixels from the
// bottom-left corner, and how many there are.
struct LitSpread
{
    int32_t left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
    int32_t count = 0;
    float CentreX() const { return (left + right + 1) * 0.5f; }
    float CentreY() const { return (bottom + top + 1) * 0.5f; }
};

LitSpread LitIn(const RGBA8Image& frame, int32_t fromRow, int32_t toRow)
{
    LitSpread spread;
    for (int32_t y = fromRow; y < toRow; ++y)
    {
        for (int32_t x = 0; x < frame.width; ++x)
        {
            const uint8_t* pixel = &frame.pixels[(size_t(frame.height - 1 - y) * size_t(frame.width) + size_t(x)) * 4];
            if (pixel[0] < 128)
                continue;
            spread.left = std::min(spread.left, x);
            spread.right = std::max(spread.right, x);
            spread.bottom = std::min(spread.bottom, y);
            spread.top = std::max(spread.top, y);
            ++spread.count;
        }
    }
    return spread;
}

// The font's size in pixels: about a tenth of the frame.
int32_t GlyphPixels(int32_t frameSize)
{
    return frameSize * 25 / 256;
}

// A dynamic DejaVu font whose glyphs go into a real Texture2D, with a default material of the UI
// shader sampling that texture; the texts of the frame; and the engine's device set-up.
class TextGoldenFrame
{
public:
    TextGoldenFrame(RealDevice& real, int32_t size) : m_Real(real), m_Size(size), m_Screen(size, size), m_Engine(real)
    {
        EnsureFontsStarted();
        EnsureSceneGraphStarted();
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        // The frame samples with the renderer's default texture limits, whatever earlier tests'
        // quality levels left; they go back after.
        m_TextureLimit = GetMasterTextureLimit();
        GetGlobalAnisoLimits(m_MinimumAniso, m_MaximumAniso);
        SetMasterTextureLimit(0, false);
        SetAnisotropicFilteringMode(1, true);
        SetFontTextureAccess(&GetTexture2DFontTextureAccess());
        m_Texture = static_cast<Texture2D*>(
            ClassRegistry::Produce(Texture2D::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Texture->Reset();
        m_Font = NewFont();
        FillBuiltinFont(*m_Font);
        m_Font->m_FontSize = GlyphPixels(size);
        m_Font->m_PixelScale = 0.1f;
        m_Font->m_Texture.SetInstanceID(m_Texture->GetInstanceID());
        m_Font->AwakeFromLoad(0);
        m_Material = Material::CreateNew(GetBuiltinUIDefaultShader()->GetInstanceID(), 61);
        m_Material->SetTexture(FastPropertyName::Named("_MainTex"), m_Texture);
        // The glyph texture holds alpha only: white is added before the vertex colour multiplies.
        m_Material->SetColor(FastPropertyName::Named("_TextureSampleAdd"), ColorRGBAf(1.0f, 1.0f, 1.0f, 0.0f));
        m_Font->m_DefaultMaterial.SetInstanceID(m_Material->GetInstanceID());
    }
    ~TextGoldenFrame()
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        TextRenderingPrivate::FlushGenerators();
        DestroyObjectHighLevel(m_Material);
        // The engine's UI shader was built over this frame's real device: later tests build their own.
        if (Shader* shader = GetBuiltinUIDefaultShader())
            DeleteObjectImmediately(shader);
        ForgetBuiltinUIDefaultShader();
        DestroyFont(m_Font);
        DeleteObjectImmediately(m_Texture);
        SetFontTextureAccess(nullptr);
        SetScreenManager(m_PreviousScreen);
        SetMasterTextureLimit(m_TextureLimit, false);
        SetGlobalAnisoLimits(m_MinimumAniso, m_MaximumAniso);
    }

    // A pixel-correct, centred screen text at the viewport point.
    GUIText* NewScreenText(const char* text, float x, float y)
    {
        GameObject* gameObject = NewGameObject("Screen text");
        m_Objects.push_back(gameObject);
        gameObject->GetTransform()->SetPosition(Vector3f(x, y, 0.0f));
        auto* screenText = static_cast<GUIText*>(AddComponent(*gameObject, GUIText::kClassID, nullptr, nullptr));
        screenText->SetFont(m_Font);
        screenText->SetAnchor(4);
        screenText->SetAlignment(1);
        screenText->SetText(CoreString(text));
        return screenText;
    }

    // A middle-centred text mesh whose renderer takes the font's default material.
    TextMesh* NewTextMesh(const char* text, float characterSize)
    {
        GameObject* gameObject = NewGameObject("Text mesh");
        m_Objects.push_back(gameObject);
        AddComponent(*gameObject, MeshRenderer::kClassID, nullptr, nullptr);
        auto* textMesh = static_cast<TextMesh*>(AddComponent(*gameObject, TextMesh::kClassID, nullptr, nullptr));
        textMesh->SetFont(m_Font);
        textMesh->m_Anchor = 4;
        textMesh->m_CharacterSize = characterSize;
        textMesh->SetupRenderer();
        textMesh->SetText(CoreString(text));
        return textMesh;
    }

    // The screen text drawn as the camera's GUI layer draws it, then the text mesh under an
    // orthographic view two units high, moved to the world point.
    RGBA8Image Render(GUIText& screenText, TextMesh& textMesh, const Vector3f& meshPosition)
    {
        m_Real.BeginClearedFrame(m_Size);
        GfxDeviceGLES& device = m_Real.Device();
        screenText.Draw(Rectf(0.0f, 0.0f, float(m_Size), float(m_Size)));
        Matrix4x4f projection, world;
        projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 100.0f);
        device.SetProjectionMatrix(projection);
        world.SetTranslate(meshPosition);
        auto* renderer =
            static_cast<MeshRenderer*>(textMesh.GetGameObjectPtr()->QueryComponentExactClass(MeshRenderer::kClassID));
        Material* material = PPtr<Material>(renderer->GetMaterial(0)).Deref();
        EXPECT_EQ(material, m_Material) << "the renderer took the font's default material";
        if (material != nullptr)
        {
            for (int32_t pass = 0; pass < material->GetPassCount(); ++pass)
            {
                if (const ShaderChannelAssignments* channels = material->SetPass(pass, GetGlobalShaderState()))
                    DrawMeshWithObjectMatrix(*channels, *textMesh.GetOwnedMesh(), world, -1);
            }
        }
        device.EndFrame();
        return CropBottomLeft(m_Real.ReadFrame(), m_Size);
    }

private:
    RealDevice& m_Real;
    int32_t m_Size;
    FixedScreen m_Screen;
    RealDeviceEngineSetup m_Engine;
    ScreenManager* m_PreviousScreen = nullptr;
    int32_t m_TextureLimit = 0;
    int32_t m_MinimumAniso = 1;
    int32_t m_MaximumAniso = 1;
    Texture2D* m_Texture = nullptr;
    Font* m_Font = nullptr;
    Material* m_Material = nullptr;
    std::vector<GameObject*> m_Objects;
};

void ExpectTextFrame(RealDevice& real, int32_t size, const std::string& name)
{
    TextGoldenFrame frame(real, size);
    GUIText* screenText = frame.NewScreenText("Screen text", 0.5f, 0.75f);
    // At pixel scale 0.1 this character size makes a line about a tenth of the view (two units)
    // high.
    TextMesh* textMesh = frame.NewTextMesh("Text mesh", 2.0f / float(GlyphPixels(size)));
    const RGBA8Image image = frame.Render(*screenText, *textMesh, Vector3f(0.0f, -0.5f, 0.0f));
    ASSERT_EQ(image.width, size);

    // The screen text centred at three quarters of the height, the text mesh at one quarter.
    const LitSpread top = LitIn(image, size / 2, size);
    const LitSpread bottom = LitIn(image, 0, size / 2);
    ASSERT_GT(top.count, size * size / 400) << "the screen text's strokes";
    ASSERT_GT(bottom.count, size * size / 400) << "the text mesh's strokes";
    EXPECT_NEAR(top.CentreX(), size * 0.5f, size * 0.03f);
    EXPECT_NEAR(top.CentreY(), size * 0.75f, size * 0.05f);
    EXPECT_NEAR(bottom.CentreX(), size * 0.5f, size * 0.03f);
    EXPECT_NEAR(bottom.CentreY(), size * 0.25f, size * 0.05f);
    real.RecordDriver(name);
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + name + ".png", name, GoldenRule::kFiltered));
}

class TextGoldenFrameTest : public ::testing::Test
{
};

TEST_F(TextGoldenFrameTest, AScreenTextAndATextMeshDrawTheirGlyphs)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ExpectTextFrame(real, 256, "text-es3");
}

// Mesa settles a context version override once per process: this case runs in its own process
// started with MESA_GLES_VERSION_OVERRIDE=2.0 (a test of its own in CTest).
class TextGoldenFrameES2Test : public ::testing::Test
{
};

TEST_F(TextGoldenFrameES2Test, AScreenTextAndATextMeshDrawTheirGlyphs)
{
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    if (override == nullptr || std::string(override) != "2.0")
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    RealDevice real(kGfxLevelES2);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(GetGraphicsCaps().gles.esMajorVersion, 2);
    ExpectTextFrame(real, 128, "text-es2");
}
}
}
