// A grab pass on the real device: the texture bound as "_GrabTexture" holds what the camera had
// drawn when the pass was applied.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Rendering/Textures/GrabPassState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Tests/Runtime/Rendering/RealDeviceSceneTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrum::test;

namespace
{
class GrabPassFrameTest : public RealDeviceSceneTest
{
protected:
    void SetUp() override
    {
        RealDeviceSceneTest::SetUp();
        // A skip in the base SetUp does not leave this function by itself, so it is tested here
        // before any graphics state is touched.
        if (IsSkipped())
            return;
        // The state is created only when there is none, so one left by an earlier test is used
        // again.
        if (GetGlobalShaderStatePointer() == nullptr)
            CreateGlobalShaderState();
        GrabPassState::Install();
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too, when there may be no device. With one, the
        // grabs go back to the pool first and the pool is emptied next, both before the base
        // class's TearDown.
        if (m_Real != nullptr && m_Real->IsValid())
        {
            GrabPassState::ReleaseAll();
            GrabPassState::Forget();
            GetTempRenderTexturePool().ReleaseAll();
        }
        RealDeviceSceneTest::TearDown();
    }

    // The RGBA of the texture's texel (x, y), row 0 at the bottom.
    std::vector<uint8_t> ReadTexel(RenderTexture& texture, int32_t x, int32_t y)
    {
        std::vector<uint8_t> texel(4);
        // The read takes its pixels from the active target, so the texture is made active first
        // and the active target is set back to null afterwards.
        EXPECT_TRUE(RenderTexture::SetActive(&texture));
        EXPECT_TRUE(m_Real->Device().ReadPixelsRGBA8(x, y, 1, 1, texel.data(), texel.size()));
        RenderTexture::SetActive(nullptr);
        return texel;
    }
};

TEST_F(GrabPassFrameTest, TheGrabTextureHoldsWhatTheCameraHadDrawn)
{
    GfxDeviceGLES& device = m_Real->Device();
    BeginCameraFrame(ColorRGBAf(0.0f, 0.0f, 1.0f, 1.0f));
    // The scissor limits the red clear to the left half, leaving the right half blue. It is
    // switched off again before the grab.
    device.SetScissorRect(RectInt{0, 0, kFrameSize / 2, kFrameSize});
    device.Clear(kGfxClearColor, ColorRGBAf(1.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    device.DisableScissor();

    Vellumor::Pass* pass = KS_NEW(Vellumor::Pass, MemoryLabel::Shader)(Vellumor::kPassGrab);
    EXPECT_EQ(pass->Apply(0, nullptr, GetGlobalShaderState(), nullptr), nullptr);
    pass->Release();

    const ShaderPropertySheet& sheet = GetGlobalShaderState().properties;
    const int offset = sheet.FindTextureOffset(FastPropertyName::Named("_GrabTexture"));
    ASSERT_GE(offset, 0);
    const int32_t boundID = sheet.GetTextureSlotAtOffset(offset).textureID;
    RenderTexture* grabbed = nullptr;
    // An id of 0 means that nothing is bound and must not match a texture; grabbed then stays null
    // and the assertion below stops the test.
    for (auto& node : GetRenderTextureList())
        if (boundID != 0 && static_cast<int32_t>(node.GetData()->GetTextureID().value) == boundID)
            grabbed = node.GetData();
    ASSERT_NE(grabbed, nullptr);
    EXPECT_EQ(grabbed->GetDataWidth(), kFrameSize);
    // The two samples lie ten texels in from the left and right edges, well away from the border
    // between the colours.
    EXPECT_EQ(ReadTexel(*grabbed, 10, 64), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(ReadTexel(*grabbed, kFrameSize - 10, 64), (std::vector<uint8_t>{0, 0, 255, 255}));
    device.EndFrame();
}
}
