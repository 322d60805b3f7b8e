#pragma once

// The fixture of the render-texture tests: a recording device that also counts resolves and grabs
// and can refuse every size, capabilities of a device that renders into every kind of texture,
// back-buffer surfaces, and the render textures a test makes deleted after it.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/RenderSurfaceTextureMap.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrum::test
{
class RenderTargetRecordingDevice : public RecordingGfxDevice
{
public:
    struct Grab
    {
        RenderSurfaceBase* color;
        int32_t x, y, width, height;
    };

    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override
    {
        resolves.push_back({source, destination});
    }
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int32_t x, int32_t y, int32_t width,
                               int32_t height) override
    {
        grabs.push_back({color, x, y, width, height});
    }
    void DiscardContents(RenderSurfaceBase*& surface) override { discards.push_back(surface); }
    void SurfaceHint(RenderSurfaceBase* surface, uint32_t value, uint32_t mask) override
    {
        hints.push_back({surface, value, mask});
    }
    bool IsRenderTargetSizeValid(int32_t width, int32_t height, int32_t colorFormat, int32_t depthFormat) const override
    {
        return !refuseEverySize && RecordingGfxDevice::IsRenderTargetSizeValid(width, height, colorFormat, depthFormat);
    }

    std::vector<std::pair<RenderSurfaceBase*, RenderSurfaceBase*>> resolves;
    std::vector<Grab> grabs;
    std::vector<RenderSurfaceBase*> discards;
    struct Hint
    {
        RenderSurfaceBase* surface;
        uint32_t value, mask;
    };
    std::vector<Hint> hints;
    bool refuseEverySize = false;
};

// Base is the test class the fixture extends (a scene-graph test when cameras take part).
template<class Base = ::testing::Test>
class RenderTextureTestBase : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        EnsureObjectModelStarted();
        m_Setup.Install(m_Device);
        RenderSurfaceTextureMap::Initialize();
        GraphicsCapabilities& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.maxRenderTextureSize = 2048;
        caps.npotRenderTargets = 2;
        caps.hasRenderToCubemap = true;
        caps.has3DTextures = true;
        caps.hasRenderTo3D = true;
        caps.hasDepthRenderTextures = true;
        caps.hasNativeShadowMap = true;
        caps.hasMipmappedRenderTextures = true;
        caps.hasRenderTextureDepthSampling = true;
        caps.hasMultisampling = true;
        caps.noTargetProjectionFlip = false;
        for (bool& supported : caps.supportsRenderTextureFormat)
            supported = true;
        // 1, 2, 4 and 8 samples for every format.
        for (uint32_t& mask : caps.sampleCountMasks)
            mask = (1u << 1) | (1u << 2) | (1u << 4) | (1u << 8);

        RenderSurfaceBase color{};
        color.width = 1136;
        color.height = 640;
        color.colorSurface = 1;
        RenderSurfaceBase depth{};
        depth.width = 1136;
        depth.height = 640;
        m_Device.SetBackBufferColorDepthSurface(&color, &depth);
    }
    void TearDown() override
    {
        for (RenderTexture* texture : m_Textures)
            DeleteObjectImmediately(texture);
        m_Textures.clear();
        RenderSurfaceTextureMap::Cleanup();
        m_Setup.Restore();
        Base::TearDown();
    }

    // A 2D texture of the size with the defaults otherwise, awoken as a loaded one would be.
    RenderTexture& MakeRenderTexture(int32_t width = 256, int32_t height = 256)
    {
        auto* texture = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Textures.push_back(texture);
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeFromLoad(0);
        return *texture;
    }

    RenderTargetRecordingDevice m_Device;
    TextureDeviceSetup m_Setup;
    std::vector<RenderTexture*> m_Textures;
};

// The render-texture fixture in a scene with a camera manager and a screen of the given size;
// NewCamera adds a camera, which is not current until a test makes it so.
class RenderTextureCameraTestBase : public RenderTextureTestBase<SceneGraphTest>
{
protected:
    RenderTextureCameraTestBase(int32_t screenWidth, int32_t screenHeight) : m_Screen(screenWidth, screenHeight) {}
    void SetUp() override
    {
        RenderTextureTestBase<SceneGraphTest>::SetUp();
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        m_MadeCameraManager = GetCameraManager() == nullptr;
        CreateCameraManager();
    }
    void TearDown() override
    {
        GetCameraManager()->SetCurrentCamera(nullptr);
        RenderTextureTestBase<SceneGraphTest>::TearDown();
        if (m_MadeCameraManager)
            DestroyCameraManager();
        SetScreenManager(m_PreviousScreen);
    }
    Camera& NewCamera()
    {
        Kestrum::GameObject* gameObject = NewGameObject("Camera");
        m_Roots.push_back(gameObject);
        return *AddNewComponent<Camera>(*gameObject);
    }

    FixedScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    bool m_MadeCameraManager = false;
};
}
