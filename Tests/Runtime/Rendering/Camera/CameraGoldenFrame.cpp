/*
 * Draws camera frames through the engine on a graphics device and checks the pixels read back. The
 * constructor of CameraGoldenFrame installs the screen, shader state, renderer scene and fixture
 * material that a render needs, so the object must exist before a frame is drawn and must be
 * destroyed before its device. RenderTwoCameraFrame builds the scene, lets Render walk the
 * on-screen cameras and takes the scene down again. The image then passes to the colour probes and
 * to the golden comparison.
 */
#include "Tests/Runtime/Rendering/Camera/CameraGoldenFrame.h"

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
// The depth test of the vertex-colour shader's pass: always.
constexpr float kZTestAlways = 8.0f;

// Fixes the size that viewport rectangles are resolved against at 64 by 64, so probes can name
// exact pixels: the rectangle (0.5, 0.5, 0.5, 0.5) becomes the 32 by 32 square in the top-right
// corner.
class FrameScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kCameraFrameSide; }
    int32_t GetHeight() const override { return kCameraFrameSide; }
};

// The filter signature has no room for a material, so it arrives through this static.
// RenderTwoCameraFrame sets it before a filtered render and resets it to null afterwards;
// InvertColours dereferences it without a check.
Material* s_InvertMaterial = nullptr;

// Draws one minus the source's colour into the destination.
void InvertColours(Object*, RenderTexture* source, RenderTexture* destination)
{
    Graphics::BlitMaterial(source, destination, *s_InvertMaterial, -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
}
}

// The read-back lambda holds a reference to the real device, which must therefore outlive this
// object.
CameraGoldenFrame::CameraGoldenFrame(RealDevice& real)
    : CameraGoldenFrame(real.Device(), [&real] { return real.ReadFrame(); })
{
}

CameraGoldenFrame::CameraGoldenFrame(GfxDevice& device, std::function<RGBA8Image()> readFrame)
    : m_Device(device),
      m_ReadFrame(std::move(readFrame)),
      m_Engine(device),
      m_Screen(std::make_unique<FrameScreen>())
{
    // Remembered so the destructor can reinstate it; m_Screen dies with this object and the global
    // must not keep pointing at it.
    m_PreviousScreen = GetScreenManager();
    SetScreenManager(m_Screen.get());
    CreateGlobalShaderState();
    RenderSurfaceTextureMap::Initialize();
    // Has to be asked before InitSceneRendererList, after which a scene exists either way. A scene
    // that was already there is left standing by the destructor.
    m_OwnsScene = GetRendererScene() == nullptr;
    InitSceneRendererList();
    m_Shader = GetBuiltinUIDefaultShader();
    EXPECT_NE(m_Shader, nullptr);
    m_Material = Material::CreateMaterial(m_Shader, 61);
    SetFixtureLoopMaterial(m_Material);
    UI::SetCanvasZTestMode(kZTestAlways);
}

CameraGoldenFrame::~CameraGoldenFrame()
{
    // The fixture loop holds a bare pointer to the material deleted below, so it lets go first.
    // This body runs before the members are destroyed, which keeps m_Engine alive throughout the
    // cleanup.
    SetFixtureLoopMaterial(nullptr);
    GetTempRenderTexturePool().ReleaseAll();
    RenderSurfaceTextureMap::Cleanup();
    GetRendererScene()->ClearIntermediateRenderers();
    if (m_OwnsScene)
        ShutdownSceneRendererList();
    // The material was created from the shader, so it goes first. The built-in shader is then
    // forgotten as well, so that a later fixture does not receive the deleted object.
    DeleteObjectImmediately(m_Material);
    DeleteObjectImmediately(m_Shader);
    ForgetBuiltinUIDefaultShader();
    SetScreenManager(m_PreviousScreen);
}

RGBA8Image CameraGoldenFrame::Render()
{
    m_Device.BeginFrame();
    // A copy of the instance IDs, so the loop does not depend on the manager's list staying
    // unchanged while cameras cull and render.
    const dynamic_array<int32_t> cameras(GetCameraManager()->GetOnscreenCameras());
    for (int32_t id : cameras)
    {
        Camera& camera = *Camera::FindLiving(id);
        // This loop takes the place of the manager's own pass, so it has to name the current
        // camera itself.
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
        // The culling record is a local of this iteration, so jobs working on it must finish
        // before it is cleaned up and goes out of scope.
        WaitForCullingJobs(results);
        camera.ClearPerFrameData(&results);
    }
    m_Device.EndFrame();
    return m_ReadFrame();
}

Camera& CameraGoldenFrameTest::NewOrthographicCamera(const char* name, float depth, uint32_t cullingMask,
                                                     const ColorRGBAf& background)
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

RGBA8Image CameraGoldenFrameTest::RenderTwoCameraFrame(CameraGoldenFrame& frame, bool withFilter)
{
    Camera& full = NewOrthographicCamera("Full", 0.0f, 0x3u, ColorRGBAf(0.1f, 0.1f, 0.1f, 1.0f));
    // Depth 1 against 0 makes the inset draw second, over the finished picture of the full camera.
    // Its colours therefore never pass through the full camera's filter.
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
        // With texel 0.1 the colour becomes (0.1 - 1) x -1 = 0.9, and 1 becomes 0. Alpha has add 0
        // and tint 1, so it passes through unchanged.
        invert->SetColor(FastPropertyName::Named("_Color"), ColorRGBAf(-1, -1, -1, 1));
        invert->SetColor(FastPropertyName::Named("_TextureSampleAdd"), ColorRGBAf(-1, -1, -1, 0));
        s_InvertMaterial = invert;
        // The filter entry needs the instance ID of an object; a recording component on the same
        // game object supplies it.
        Kestrum::Component* behaviour = AddNewComponent<RecordingComponent>(*full.GetGameObjectPtr());
        ImageFilter filter;
        filter.objectInstanceID = behaviour->GetInstanceID();
        filter.function = &InvertColours;
        full.AddImageFilter(filter);
    }
    const RGBA8Image image = CropBottomLeft(frame.Render(), kCameraFrameSide);
    // The material may go only now that the frame has been rendered, since the filter draws with
    // it.
    if (invert != nullptr)
        DeleteObjectImmediately(invert);
    s_InvertMaterial = nullptr;
    GetRendererScene()->ClearIntermediateRenderers();
    for (Kestrum::GameObject* root : m_Roots)
        DestroyHierarchy(root);
    m_Roots.clear();
    return image;
}

void CameraGoldenFrameTest::ExpectTwoCameraProbes(const RGBA8Image& image, bool withFilter)
{
    // Probes (rows top-down): the full camera's red and green quads on the lower half's middle
    // row, no blue there; the inset's white background, green and blue quads.
    auto pixel = [&](int32_t x, int32_t y) {
        // Rows are stored top-down with four bytes per pixel: (12, 32) starts at byte (32 * 64 +
        // 12) * 4 = 8240. Alpha is not compared.
        const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * kCameraFrameSide + static_cast<size_t>(x)) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    // Used just for probes the full camera owns. Its background 0.1 is stored as 26, which the
    // filter turns into 229.
    auto fullColour = [&](int r, int g, int b) {
        return withFilter ? std::vector<int>{255 - r, 255 - g, 255 - b} : std::vector<int>{r, g, b};
    };
    // An orthographic size of 1 spans two units over 64 pixels, so x lands at column 32 + 32x: red
    // at -0.6 is near 12, blue at 0.6 near 51. Rows from 32 down lie below the inset.
    EXPECT_EQ(pixel(12, 32), fullColour(255, 0, 0));
    EXPECT_EQ(pixel(30, 36), fullColour(0, 255, 0));
    EXPECT_EQ(pixel(51, 36), fullColour(26, 26, 26)) << "blue is not in the full camera's mask";
    EXPECT_EQ(pixel(34, 2), (std::vector<int>{255, 255, 255}));
    // In the inset a unit is 16 pixels around column 48 and row 16, which puts red near 38, green
    // at 48 and blue near 57.
    EXPECT_EQ(pixel(48, 16), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(pixel(57, 16), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(38, 16), (std::vector<int>{255, 255, 255})) << "red is not in the inset's mask";
}

void CameraGoldenFrameTest::ExpectTwoCameraFrame(uint32_t level, const std::string& name, bool withFilter)
{
    // Declared before the frame, so that it is destroyed after it and the frame's cleanup still
    // has a device.
    RealDevice real(level);
    if (!real.IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    CameraGoldenFrame frame(real);
    const RGBA8Image image = RenderTwoCameraFrame(frame, withFilter);
    ExpectTwoCameraProbes(image, withFilter);
    real.RecordDriver(name);
    EXPECT_TRUE(MatchesGolden(image, GoldenFolderGLES() + name + ".png", name, GoldenRule::kExact));
}
}
