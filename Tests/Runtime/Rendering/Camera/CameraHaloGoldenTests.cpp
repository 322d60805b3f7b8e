// A golden frame of halos drawn by a camera's own render, through the render loop's renderables.

#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Culling/SceneRendererList.h"
#include "Runtime/Rendering/Halos/HaloManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Tests/Runtime/Rendering/Halos/ScreenEffectsTestSupport.h"
#include "Tests/Runtime/Rendering/RealDeviceSceneTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrum::test
{
namespace
{
// The camera manager's halo manager and the engine shaders outlive a test's device: each test
// starts with a fresh halo manager and leaves one, with no shader built on its device.
class CameraHaloGoldenTest : public RealDeviceSceneTest
{
protected:
    void SetUp() override
    {
        RealDeviceSceneTest::SetUp();
        if (IsSkipped())
            return;
        HaloManager::Destroy();
        HaloManager::Create();
        CreateGlobalShaderState();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            HaloManager::Destroy();
            HaloManager::Create();
            DropScreenEffectShaders();
        }
        RealDeviceSceneTest::TearDown();
    }
};

TEST_F(CameraHaloGoldenTest, TheCamerasRenderDrawsItsHalosAtTheirRenderQueue)
{
    const bool ownsScene = GetRendererScene() == nullptr;
    InitSceneRendererList();
    HaloManager& halos = *GetHaloManager();
    const int32_t warm = halos.AddHalo();
    halos.UpdateHalo(warm, Vector3f(-1.5f, 0.5f, 8.0f), ColorRGBA32(255, 140, 40, 255), 1, 1.5f);
    const int32_t cold = halos.AddHalo();
    halos.UpdateHalo(cold, Vector3f(1.5f, -0.5f, 6.0f), ColorRGBA32(60, 160, 255, 255), 1, 1.0f);
    const int32_t hidden = halos.AddHalo();
    halos.UpdateHalo(hidden, Vector3f(0.0f, 1.5f, 8.0f), ColorRGBA32(255, 255, 255, 255), 2, 1.0f);
    m_Camera->SetClearFlags(Camera::kClearSolidColor);
    m_Camera->SetBackgroundColor(ColorRGBAf(0.02f, 0.02f, 0.05f, 1.0f));
    m_Camera->SetCullingMask(1);

    GfxDeviceGLES& device = m_Real->Device();
    device.BeginFrame();
    CullingOutput results;
    m_Camera->Cull(results);
    m_Camera->Render(results, Camera::kRenderFlagSetRenderTarget);
    WaitForCullingJobs(results);
    const RGBA8Image image = EndFrame();
    if (ownsScene)
        ShutdownSceneRendererList();

    // The brightest pixel of each half (rows from the top) has its halo's hue; the halo of a layer
    // outside the culling mask leaves its place dark.
    auto brightest = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        const uint8_t* best = &image.pixels[0];
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
            {
                const uint8_t* p = &image.pixels[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
                if (p[0] + p[1] + p[2] > best[0] + best[1] + best[2])
                    best = p;
            }
        return std::vector<int>{best[0], best[1], best[2]};
    };
    const std::vector<int> left = brightest(0, kFrameSize / 2, 0, kFrameSize);
    EXPECT_GT(left[0], 150);
    EXPECT_GT(left[0], left[2] + 80);
    const std::vector<int> right = brightest(kFrameSize / 2, kFrameSize, 0, kFrameSize);
    EXPECT_GT(right[2], 150);
    EXPECT_GT(right[2], right[0] + 80);
    const std::vector<int> hiddenPlace = brightest(56, 72, 34, 50);
    EXPECT_LT(hiddenPlace[0] + hiddenPlace[1] + hiddenPlace[2], 60);
    m_Real->RecordDriver("camera-halos-es3");
    EXPECT_TRUE(
        MatchesGolden(image, GoldenFolderGLES() + "camera-halos-es3.png", "camera-halos-es3", GoldenRule::kSoft));
}
}
}
