// Cameras rendered on a real OpenGL ES device: culled by their masks, set up for their viewports
// and cleared, with the fixture render loop drawing what each sees.

#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/Formats/Image.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/ImageFilters/GraphicsBlit.h"
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ScriptMapper.h"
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
    explicit CameraGoldenFrame(RealDevice& real) : m_Real(real), m_Engine(real)
    {
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        CreateGlobalShaderState();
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
    RealDeviceEngineSetup m_Engine;
    FrameScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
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
        real.RecordDriver(name);
        EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + name + ".png", name, GoldenRule::kExact));
    }

    ScopedJobQueue m_Queue;
};

TEST_F(CameraGoldenFrameTest, TwoCamerasDrawTheirLayersIntoTheirViewports)
{
    ExpectTwoCameraFrame(kGfxLevelES3, "two-cameras-es3");
}

// Six quads of six colours around the origin, one filling each face of a cube render texture that a
// camera there renders into; each face is read back.
TEST_F(CameraGoldenFrameTest, ACameraRendersEachFaceOfACubeRenderTexture)
{
    RealDevice real(kGfxLevelES3);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    CameraGoldenFrame frame(real);
    // The copy of each face into the cube: the vertex-colour shader samples its texture.
    ScriptMapper* mapper = static_cast<ScriptMapper*>(
        ClassRegistry::Produce(ScriptMapper::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(GetBuiltinUIDefaultShader()->GetInstanceID())] =
        CoreString("Hidden/BlitCopy");
    mapper->m_Shaders.RebuildNameToObject();
    SetManagerInSlot(kScriptMapperSlot, mapper);

    const ColorRGBAf colors[6] = {{1, 0, 0, 1}, {0, 1, 1, 1}, {0, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
    // Each face's quad: its two in-plane axes and its centre, five units out.
    const float axes[6][3][3] = {
        {{0, 0, 1}, {0, 1, 0}, {5, 0, 0}},  {{0, 0, 1}, {0, 1, 0}, {-5, 0, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 5, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -5, 0}}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 5}},  {{1, 0, 0}, {0, 1, 0}, {0, 0, -5}},
    };
    for (int face = 0; face < 6; ++face)
    {
        Matrix4x4f matrix;
        matrix.SetIdentity();
        for (int row = 0; row < 3; ++row)
        {
            matrix.Get(row, 0) = axes[face][0][row] * 10.0f;
            matrix.Get(row, 1) = axes[face][1][row] * 10.0f;
            matrix.Get(row, 3) = axes[face][2][row];
        }
        // The third axis is the quad's normal; its length does not matter for a flat quad.
        for (int row = 0; row < 3; ++row)
            matrix.Get(row, 2) = axes[face][2][row] / 5.0f;
        AddFixtureQuad(matrix, 0, colors[face]);
    }
    Camera& camera = NewOrthographicCamera("Probe", 0.0f, 0xFFFFFFFFu, ColorRGBAf(0, 0, 0, 1));
    camera.SetOrthographic(false);
    camera.SetNear(0.1f);
    camera.SetFar(50.0f);

    constexpr int32_t kFace = 16;
    auto* cube = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(cube);
    cube->SetWidth(kFace);
    cube->SetHeight(kFace);
    cube->SetDimension(4);
    cube->AwakeFromLoad(0);
    GfxDeviceGLES& device = real.Device();
    device.BeginFrame();
    EXPECT_TRUE(camera.RenderToCubemap(cube, 0x3F));

    // The faces side by side, face 0 on the left, rows top-down.
    RGBA8Image strip;
    strip.width = kFace * 6;
    strip.height = kFace;
    strip.pixels.resize(static_cast<size_t>(strip.width) * kFace * 4);
    for (int face = 0; face < 6; ++face)
    {
        ASSERT_TRUE(RenderTexture::SetActive(cube, 0, face));
        Image pixels(kFace, kFace, kTexFormatRGBA32);
        ImageReference reference = pixels;
        ASSERT_TRUE(device.ReadbackImage(reference, 0, 0, kFace, kFace, 0, 0));
        for (int y = 0; y < kFace; ++y)
            memcpy(&strip.pixels[(static_cast<size_t>(kFace - 1 - y) * strip.width + face * kFace) * 4],
                   pixels.GetRowPtr(y), kFace * 4);
        const uint8_t* centre = pixels.GetRowPtr(kFace / 2) + (kFace / 2) * 4;
        SCOPED_TRACE(face);
        EXPECT_EQ(centre[0], static_cast<uint8_t>(colors[face].r * 255));
        EXPECT_EQ(centre[1], static_cast<uint8_t>(colors[face].g * 255));
        EXPECT_EQ(centre[2], static_cast<uint8_t>(colors[face].b * 255));
    }
    device.EndFrame();
    real.RecordDriver("cubemap-faces-es3");
    // Each face is one flat colour.
    EXPECT_TRUE(
        MatchesGolden(strip, GoldenFolderGLES() + "cubemap-faces-es3.png", "cubemap-faces-es3", GoldenRule::kExact));
    DeleteObjectImmediately(cube);
    SetManagerInSlot(kScriptMapperSlot, nullptr);
    DeleteObjectImmediately(mapper);
    ForgetBlitCopyMaterial();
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
