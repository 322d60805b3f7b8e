// Cameras rendered on a real OpenGL ES device: culled by their masks, set up for their viewports
// and cleared, with the fixture render loop drawing what each sees.

#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/DefaultTextures.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/UICanvas/CanvasPassSupport.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"
#include "Tests/Support/FixtureRenderLoop.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace kestrum::test
{
namespace
{
constexpr int32_t kSide = 64;
// The depth test of the vertex-colour shader's pass: always.
constexpr float kZTestAlways = 8.0f;

class FrameScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kSide; }
    int32_t GetHeight() const override { return kSide; }
};

// The real device set up as the player's start-up does, a renderer scene and the vertex-colour
// material of the fixture loop, for one frame of cameras.
class CameraGoldenFrame
{
public:
    explicit CameraGoldenFrame(RealDevice& real) : m_Real(real)
    {
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        m_PreviousDevice = GetGfxDevice();
        InstallGfxDeviceGLES();
        SetGfxDevice(&real.Device());
        SetCurrentThreadAsMainThread();
        ShaderTagRegistry::Cleanup();
        ShaderTagRegistry::Initialize();
        Vellumor::ResetCurrentShaderName();
        InitGlobalMaximumLOD();
        CreateGlobalShaderState();
        m_White = real.MakeDefaultWhiteTexture();
        TextureIDObjectMap::Initialize();
        RenderSurfaceTextureMap::Initialize();
        m_OwnsScene = GetRendererScene() == nullptr;
        InitSceneRendererList();
        m_Shader = GetBuiltinUIDefaultShader();
        EXPECT_NE(m_Shader, nullptr);
        m_Material = Material::CreateMaterial(m_Shader, 61);
        SetFixtureLoopMaterial(m_Material);
        UI::SetCanvasZTestMode(kZTestAlways);
    }
    ~CameraGoldenFrame()
    {
        SetFixtureLoopMaterial(nullptr);
        GetTempRenderTexturePool().ReleaseAll();
        RenderSurfaceTextureMap::Cleanup();
        GetRendererScene()->ClearIntermediateRenderers();
        if (m_OwnsScene)
            ShutdownSceneRendererList();
        DeleteObjectImmediately(m_Material);
        DeleteObjectImmediately(m_Shader);
        ForgetBuiltinUIDefaultShader();
        SetDefaultTextureID(kTexDim2D, TextureID{});
        m_Real.Device().DeleteTexture(m_White);
        Vellumor::ResetCurrentShaderName();
        SetGfxDevice(m_PreviousDevice);
        SetScreenManager(m_PreviousScreen);
    }

    // Every display camera in the manager's order: culled, set up for its target and drawn by the
    // fixture loop.
    RGBA8Image Render()
    {
        GfxDeviceGLES& device = m_Real.Device();
        device.BeginFrame();
        const dynamic_array<int32_t> cameras(GetCameraManager()->GetOnscreenCameras());
        for (int32_t id : cameras)
        {
            Camera& camera = *Camera::FindLiving(id);
            GetCameraManager()->SetCurrentCamera(&camera);
            CullingOutput results;
            camera.Cull(results);
            EXPECT_TRUE(results.culled);
            // The steps of a camera render around its loop: target and filter temporaries, the
            // loop, the final filters, and the temporaries given back.
            camera.SetupRender(GetGlobalShaderState(), camera.GetRenderState(),
                               Camera::kRenderFlagSetRenderTarget | Camera::kRenderFlagPrepareImageFilters);
            camera.DoRender(results, &RenderFixtureLoop, Camera::kRenderFlagSetRenderTarget);
            camera.RenderImageFilters(false);
            WaitForCullingJobs(results);
            camera.ClearPerFrameData(&results);
        }
        device.EndFrame();
        return m_Real.ReadFrame();
    }

    Material& GetMaterial() { return *m_Material; }

private:
    RealDevice& m_Real;
    FrameScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    GfxDevice* m_PreviousDevice = nullptr;
    TextureID m_White{};
    bool m_OwnsScene = false;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
};

Material* s_InvertMaterial = nullptr;

// Draws one minus the source's colour into the destination.
void InvertColours(Object*, RenderTexture* source, RenderTexture* destination)
{
    Graphics::BlitMaterial(source, destination, *s_InvertMaterial, -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
}

class CameraGoldenFrameTest : public SceneGraphTest
{
protected:
    CameraGoldenFrameTest() : m_Queue(2) {}

    Camera& NewOrthographicCamera(const char* name, float depth, uint32_t cullingMask, const ColorRGBAf& background)
    {
        Kestrum::GameObject* gameObject = NewGameObject(name);
        m_Roots.push_back(gameObject);
        Camera& camera = *AddNewComponent<Camera>(*gameObject);
        camera.SetDepth(depth);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(1.0f);
        camera.SetCullingMask(cullingMask);
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(background);
        return camera;
    }

    // A full-screen camera of layers 0 and 1 and, above it, a camera of layers 1 and 2 in the
    // top-right quarter, over a red quad in layer 0, a green one in layer 1 and a blue one in layer 2.
    // With the filter, the full camera's image goes through a filter that inverts its colours.
    void ExpectTwoCameraFrame(uint32_t level, const std::string& name, bool withFilter = false)
    {
        RealDevice real(level);
        if (!real.IsValid())
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        CameraGoldenFrame frame(real);
        Camera& full = NewOrthographicCamera("Full", 0.0f, 0x3u, ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f));
        Camera& inset = NewOrthographicCamera("Inset", 1.0f, 0x6u, ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        inset.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.5f, 0.5f));
        AddFixtureQuad(Vector3f(-0.6f, 0.0f, 5.0f), 0.5f, 0, ColorRGBAf(1, 0, 0, 1));
        AddFixtureQuad(Vector3f(0.0f, 0.0f, 5.0f), 0.5f, 1, ColorRGBAf(0, 1, 0, 1));
        AddFixtureQuad(Vector3f(0.6f, 0.0f, 5.0f), 0.5f, 2, ColorRGBAf(0, 0, 1, 1));

        Material* invert = nullptr;
        if (withFilter)
        {
            // The vertex-colour shader gives (texel + add) x tint: add -1 and tint -1 invert.
            invert = Material::CreateMaterial(GetBuiltinUIDefaultShader(), 61);
            invert->SetColor(FastPropertyName(FastPropertyName::LookupOrRegister("_Color")), ColorRGBAf(-1, -1, -1, 1));
            invert->SetColor(FastPropertyName(FastPropertyName::LookupOrRegister("_TextureSampleAdd")),
                             ColorRGBAf(-1, -1, -1, 0));
            s_InvertMaterial = invert;
            Kestrum::Component* behaviour = AddNewComponent<RecordingComponent>(*full.GetGameObjectPtr());
            ImageFilter filter;
            filter.objectInstanceID = behaviour->GetInstanceID();
            filter.function = &InvertColours;
            full.AddImageFilter(filter);
        }
        const RGBA8Image image = CropBottomLeft(frame.Render(), kSide);
        if (invert != nullptr)
            DeleteObjectImmediately(invert);
        s_InvertMaterial = nullptr;
        // Probes (rows top-down): the full camera's red and green quads on the lower half's middle
        // row, no blue there; the inset's white background, green and blue quads.
        auto pixel = [&](int32_t x, int32_t y) {
            const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * kSide + static_cast<size_t>(x)) * 4];
            return std::vector<int>{p[0], p[1], p[2]};
        };
        auto fullColour = [&](int r, int g, int b) {
            return withFilter ? std::vector<int>{255 - r, 255 - g, 255 - b} : std::vector<int>{r, g, b};
        };
        EXPECT_EQ(pixel(12, 32), fullColour(255, 0, 0));
        EXPECT_EQ(pixel(30, 36), fullColour(0, 255, 0));
        EXPECT_EQ(pixel(51, 36), fullColour(26, 26, 26)) << "blue is not in the full camera's mask";
        EXPECT_EQ(pixel(34, 2), (std::vector<int>{255, 255, 255}));
        EXPECT_EQ(pixel(48, 16), (std::vector<int>{0, 255, 0}));
        EXPECT_EQ(pixel(57, 16), (std::vector<int>{0, 0, 255}));
        EXPECT_EQ(pixel(38, 16), (std::vector<int>{255, 255, 255})) << "red is not in the inset's mask";
        EXPECT_TRUE(
            MatchesGolden(image, std::string(KESTRUM_CAMERA_GOLDEN_DIR) + name + ".png", name, GoldenRule::kExact));
    }

    ScopedJobQueue m_Queue;
};

TEST_F(CameraGoldenFrameTest, TwoCamerasDrawTheirLayersIntoTheirViewports)
{
    ExpectTwoCameraFrame(kGfxLevelES3, "two-cameras-es3");
}

TEST_F(CameraGoldenFrameTest, AnImageFilterInvertsTheFullCamerasImage)
{
    ExpectTwoCameraFrame(kGfxLevelES3, "two-cameras-inverted-es3", true);
}

class CameraGoldenFrameES2Test : public CameraGoldenFrameTest
{
};

TEST_F(CameraGoldenFrameES2Test, TwoCamerasDrawTheirLayersIntoTheirViewports)
{
    const char* override = std::getenv("MESA_GLES_VERSION_OVERRIDE");
    if (override == nullptr || std::string(override) != "2.0")
        GTEST_SKIP() << "runs with MESA_GLES_VERSION_OVERRIDE=2.0 from the start of the process";
    ExpectTwoCameraFrame(kGfxLevelES2, "two-cameras-es2");
}
}
}
