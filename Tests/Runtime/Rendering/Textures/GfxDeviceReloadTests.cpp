// What a restored device makes again: raising its restored callbacks recreates the live render
// textures, with the back buffer bound first, and says the shaders cannot be reloaded.

#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class GfxDeviceReloadTest : public RenderTextureTestBase<>
{
};

TEST_F(GfxDeviceReloadTest, ARestoredDeviceRecreatesTheCreatedRenderTexturesOnly)
{
    RenderTexture& created = MakeRenderTexture(64, 32);
    RenderTexture& idle = MakeRenderTexture(16, 16);
    ASSERT_TRUE(RenderTexture::SetActive(&created));
    m_Device.ClearCalls();

    LogRecorder log;
    GetDeviceEventCallbacks().deviceRestored.Invoke();

    EXPECT_TRUE(created.IsCreated());
    EXPECT_FALSE(idle.IsCreated()) << "a texture never created stays so";
    EXPECT_EQ(m_Device.CountCalls(RecordingGfxDevice::CallKind::kDestroyRenderSurface), 2u);
    EXPECT_EQ(m_Device.CountCalls(RecordingGfxDevice::CallKind::kCreateRenderSurface), 2u);
    EXPECT_EQ(m_Device.GetActiveRenderColorSurface(0), m_Device.GetBackBufferColorSurface());
    EXPECT_EQ(log.Count("Cannot reload shaders on this platform"), 1);
}
}
