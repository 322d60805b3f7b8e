/*
 * Puts a real OpenGL ES device, a square screen and a current camera into the global state, so
 * that a test can draw a frame and read its pixels. SetUp saves the global screen and device
 * before it replaces them, and TearDown puts them back once the scene and its textures are gone.
 * In between, a test calls BeginCameraFrame, draws, and takes the cropped image from EndFrame.
 */
#include "Tests/Runtime/Rendering/RealDeviceSceneTest.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/GUI/GUIElementRegistry.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Tests/Runtime/Rendering/GUI/GUITestElement.h"

namespace kestrum::test
{
void RealDeviceSceneTest::SetUp()
{
    SceneGraphTest::SetUp();
    EnsureTestGUIElementRegistered();
    CreateGUIElementRegistry();
    m_Real = std::make_unique<RealDevice>(kGfxLevelES3);
    if (!m_Real->IsValid())
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    // Saved only once the context is known to be valid; TearDown restores both under the same
    // condition.
    m_PreviousScreen = GetScreenManager();
    SetScreenManager(&m_Screen);
    m_PreviousDevice = GetGfxDevice();
    InstallGfxDeviceGLES();
    SetGfxDevice(&m_Real->Device());
    SetCurrentThreadAsMainThread();
    ShaderTagRegistry::Cleanup();
    ShaderTagRegistry::Initialize();
    Vellumor::ResetCurrentShaderName();
    InitGlobalMaximumLOD();
    TextureIDObjectMap::Initialize();
    Kestrum::GameObject* gameObject = NewGameObject("Camera");
    m_Roots.push_back(gameObject);
    m_Camera = AddNewComponent<Camera>(*gameObject);
    m_Camera->SetFieldOfView(60.0f);
    // A manager that already exists is reused. TearDown leaves it in place and only clears its
    // current camera.
    if (GetCameraManager() == nullptr)
        CreateCameraManager();
    GetCameraManager()->SetCurrentCamera(m_Camera);
}

void RealDeviceSceneTest::TearDown()
{
    if (m_Real == nullptr || !m_Real->IsValid())
        return;
    GetCameraManager()->SetCurrentCamera(nullptr);
    m_Real->Device().WaitForAllGfxJobs();
    SceneGraphTest::TearDown();
    GetGUIElementRegistry()->ApplyPendingChanges();
    // The textures go while the real device is still current; the previous device is put back only
    // afterwards.
    for (Object* object : m_Objects)
        DeleteObjectImmediately(object);
    Vellumor::ResetCurrentShaderName();
    SetGfxDevice(m_PreviousDevice);
    SetScreenManager(m_PreviousScreen);
}

Texture2D& RealDeviceSceneTest::NewTexture(int32_t width, int32_t height,
                                           const std::function<ColorRGBA32(int32_t, int32_t)>& texel,
                                           int32_t filterMode)
{
    auto* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(texture);
    m_Objects.push_back(texture);
    EXPECT_TRUE(texture->InitTextureStorage(width, height, kTexFormatRGBA32, 0, 1, 1, nullptr));
    std::vector<ColorRGBA32> pixels;
    for (int32_t y = 0; y < height; ++y)
    {
        // Rows are appended bottom to top, so texel (x, y) lands at index y * width + x: in a
        // texture 4 wide, (1, 2) is entry 9.
        for (int32_t x = 0; x < width; ++x)
            pixels.push_back(texel(x, y));
    }
    texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
    texture->SetFilterMode(filterMode);
    texture->Apply(false, false);
    return *texture;
}

void RealDeviceSceneTest::BeginCameraFrame(const ColorRGBAf& background)
{
    GfxDeviceGLES& device = m_Real->Device();
    device.BeginFrame();
    device.SetViewport(RectInt{0, 0, kFrameSize, kFrameSize});
    device.Clear(kGfxClearColor | kGfxClearDepth, background, 1.0f, 0);
    // With an identity world matrix, vertices drawn without a matrix of their own are taken as
    // world positions.
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetProjectionMatrix(m_Camera->GetProjectionMatrix());
    device.SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
    device.SetWorldMatrix(identity);
}

RGBA8Image RealDeviceSceneTest::EndFrame()
{
    m_Real->Device().EndFrame();
    // The viewport starts at (0, 0), so the drawn square is the bottom-left part of what is read
    // back.
    return CropBottomLeft(m_Real->ReadFrame(), kFrameSize);
}
}
