// Grab passes applied through a material's pass: each unnamed one copies the current camera's image
// anew into the shared "_GrabTexture", a named one copies once per camera, and the render loop's
// release at the end of a camera returns every copy to the temporary pool.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/GrabPassState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class GrabPassStateTest : public RenderTextureCameraTestBase
{
protected:
    GrabPassStateTest() : RenderTextureCameraTestBase(64, 32) {}
    void SetUp() override
    {
        RenderTextureCameraTestBase::SetUp();
        CreateGlobalShaderState();
        GrabPassState::Install();
        m_Camera = &NewCamera();
        GetCameraManager()->SetCurrentCamera(m_Camera);
    }
    void TearDown() override
    {
        GrabPassState::ReleaseAll();
        GrabPassState::Forget();
        GetTempRenderTexturePool().ReleaseAll();
        RenderTextureCameraTestBase::TearDown();
    }

    // Applies a grab pass as a material does; an empty name is the unnamed grab.
    static void ApplyGrabPass(const char* textureName)
    {
        Vellumor::Pass* pass = KS_NEW(Vellumor::Pass, MemoryLabel::Shader)(Vellumor::kPassGrab);
        if (textureName[0] != '\0')
            pass->grabTextureName = FastPropertyName::LookupOrRegister(textureName);
        GlobalShaderState& global = GetGlobalShaderState();
        EXPECT_EQ(pass->Apply(0, nullptr, global, nullptr), nullptr);
        pass->Release();
    }
    // The render texture whose id the global sheet holds under the name, null when none.
    static RenderTexture* BoundTexture(const char* name)
    {
        const ShaderPropertySheet& sheet = GetGlobalShaderState().properties;
        const int offset = sheet.FindTextureOffset(FastPropertyName::Named(name));
        if (offset < 0)
            return nullptr;
        const int32_t id = sheet.GetTextureSlotAtOffset(offset).textureID;
        for (auto& node : GetRenderTextureList())
            if (id != 0 && static_cast<int32_t>(node.GetData()->GetTextureID().value) == id)
                return node.GetData();
        return nullptr;
    }
    size_t InUse() const { return GetTempRenderTexturePool().GetInUseCount(); }

    Camera* m_Camera = nullptr;
};

TEST_F(GrabPassStateTest, AnUnnamedGrabCopiesTheCameraImageEveryTimeIntoTheSharedTexture)
{
    ApplyGrabPass("");
    ApplyGrabPass("");

    ASSERT_EQ(m_Device.grabs.size(), 2u);
    RenderTexture* bound = BoundTexture("_GrabTexture");
    ASSERT_NE(bound, nullptr);
    EXPECT_STREQ(bound->GetName(), "GrabPass Temp");
    EXPECT_EQ(bound->GetDataWidth(), 64);
    EXPECT_EQ(bound->GetDataHeight(), 32);
    EXPECT_EQ(m_Device.grabs[1].color, bound->GetColorSurface());
    EXPECT_EQ(m_Device.grabs[1].x, 0);
    EXPECT_EQ(m_Device.grabs[1].width, 64);
    EXPECT_EQ(m_Device.grabs[1].height, 32);
    // The first copy went back to the pool before the second was taken.
    EXPECT_EQ(InUse(), 1u);
}

TEST_F(GrabPassStateTest, ANamedGrabCopiesOncePerCameraUntilTheLoopReleasesIt)
{
    ApplyGrabPass("_Behind");
    ApplyGrabPass("_Behind");
    ApplyGrabPass("_Other");
    EXPECT_EQ(m_Device.grabs.size(), 2u);
    RenderTexture* behind = BoundTexture("_Behind");
    ASSERT_NE(behind, nullptr);
    EXPECT_NE(behind, BoundTexture("_Other"));
    EXPECT_EQ(m_Device.grabs[0].color, behind->GetColorSurface());
    EXPECT_EQ(InUse(), 2u);

    GrabPassState::ReleaseAll();
    EXPECT_EQ(InUse(), 0u);
    ApplyGrabPass("_Behind");
    EXPECT_EQ(m_Device.grabs.size(), 3u);
}

TEST_F(GrabPassStateTest, TheGrabTakesTheCameraRectangleAndItsSize)
{
    m_Camera->SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 1.0f));
    ApplyGrabPass("");
    ASSERT_EQ(m_Device.grabs.size(), 1u);
    EXPECT_EQ(m_Device.grabs[0].x, 32);
    EXPECT_EQ(m_Device.grabs[0].width, 32);
    EXPECT_EQ(m_Device.grabs[0].height, 32);
    RenderTexture* bound = BoundTexture("_GrabTexture");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->GetDataWidth(), 32);
}

TEST_F(GrabPassStateTest, WithoutACurrentCameraOrAfterTheTexturesAreForgottenNothingIsGrabbed)
{
    GetCameraManager()->SetCurrentCamera(nullptr);
    ApplyGrabPass("");
    ApplyGrabPass("_Behind");
    EXPECT_TRUE(m_Device.grabs.empty());
    EXPECT_EQ(BoundTexture("_GrabTexture"), nullptr);

    GetCameraManager()->SetCurrentCamera(m_Camera);
    GrabPassState::Forget();
    ApplyGrabPass("");
    EXPECT_TRUE(m_Device.grabs.empty());
    EXPECT_EQ(InUse(), 0u);
}
}
