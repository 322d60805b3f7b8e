// Which depth passes a camera renders before it draws, the soft-particles keyword, and the
// pooled depth textures given back when the render ends.

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/RenderLoops/DeferredShadingRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/LightPrePassRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// Index into the global keyword mask. It has to be the same keyword that RenderDepthTextures
// switches, or the check for it proves nothing.
constexpr int kSoftParticles = 25;

class CameraDepthTexturesTest : public RenderTextureCameraTestBase
{
protected:
    CameraDepthTexturesTest() : RenderTextureCameraTestBase(64, 32) {}
    void SetUp() override
    {
        RenderTextureCameraTestBase::SetUp();
        CreateGlobalShaderState();
        m_Camera = &NewCamera();
        // The depth passes are called directly in these tests, without a full render around them,
        // so the fixture names the current camera itself.
        GetCameraManager()->SetCurrentCamera(m_Camera);
    }
    void TearDown() override
    {
        GetTempRenderTexturePool().ReleaseAll();
        RenderTextureCameraTestBase::TearDown();
    }
    Camera* m_Camera = nullptr;
};

TEST_F(CameraDepthTexturesTest, TheModeAndThePathPickThePasses)
{
    struct Case
    {
        int32_t path;
        int32_t mode;
        uint32_t passes;
    };
    // Both deferred paths are declared supported, so the rows for paths 2 and 3 do not depend on
    // what the test device reports.
    GetGraphicsCaps().hasDeferredShading = true;
    GetGraphicsCaps().hasPrePassRenderLoop = true;
    // On paths 0 and 1 the result equals the mode, bit for bit: mode 3 gives passes 3. On paths 2
    // and 3 it is 1 whatever the mode, so path 3 gives 1 for mode 0 as well as for mode 2.
    const Case cases[] = {{1, 0, 0}, {1, 1, 1}, {1, 2, 2}, {1, 3, 3}, {0, 3, 3}, {3, 0, 1}, {3, 2, 1}, {2, 3, 1}};
    CullingOutput results;
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "path " << test.path << " mode " << test.mode);
        m_Camera->SetRenderingPath(test.path);
        m_Camera->SetDepthTextureMode(test.mode);
        EXPECT_EQ(m_Camera->GetDepthTexturePasses(results), test.passes);
    }
    // The mode is still 3 from the last row, and path 1 would turn that into passes 3. The missing
    // depth format alone brings the result down to 0.
    GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatDepth] = false;
    m_Camera->SetRenderingPath(1);
    EXPECT_EQ(m_Camera->GetDepthTexturePasses(results), 0u) << "no depth render textures on the device";
}

TEST_F(CameraDepthTexturesTest, ADeferredLoopThatResolvesItsOwnDepthTakesTheDepthPassOver)
{
    struct Case
    {
        int32_t path;
        int32_t mode;
        bool loopRegistered;
        uint32_t passes;
    };
    // Loop registration is global, so the state found here is remembered and put back at the end
    // for the tests that follow.
    const bool hadLoop = HasDeferredRenderLoop(kRenderLoopPathDeferred);
    const bool hadPrePass = HasDeferredRenderLoop(kRenderLoopPathLightPrePass);
    GraphicsCapabilities& caps = GetGraphicsCaps();
    caps.hasDeferredShading = caps.hasPrePassRenderLoop = caps.hasDeferredDepthTexture = true;
    // Without its loop a deferred path draws forward, and its camera renders the depth texture.
    const Case cases[] = {{3, 1, true, 0}, {3, 3, true, 0},  {3, 0, false, 1},
                          {2, 1, true, 0}, {2, 1, false, 1}, {1, 1, true, 1}};
    CullingOutput results;
    // With its loop registered, path 3 goes to 0 passes even for mode 3; without it, mode 0 still
    // gives 1. The last row shows that registered loops change nothing on path 1, where mode 1
    // stays 1.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "path " << test.path << " mode " << test.mode);
        if (test.loopRegistered)
        {
            InstallDeferredShadingRenderLoop();
            InstallLightPrePassRenderLoop();
        }
        else
        {
            RemoveDeferredShadingRenderLoop();
            RemoveLightPrePassRenderLoop();
        }
        m_Camera->SetRenderingPath(test.path);
        m_Camera->SetDepthTextureMode(test.mode);
        // A non-fatal check on purpose: an ASSERT would return from the test and skip the code
        // below that restores the loops.
        EXPECT_EQ(m_Camera->GetDepthTexturePasses(results), test.passes);
    }
    if (hadLoop)
        InstallDeferredShadingRenderLoop();
    else
        RemoveDeferredShadingRenderLoop();
    // Restored apart from the deferred shading loop, since either one may have been registered
    // without the other.
    if (hadPrePass)
        InstallLightPrePassRenderLoop();
    else
        RemoveLightPrePassRenderLoop();
}

TEST_F(CameraDepthTexturesTest, AForwardCameraWithoutAModeRendersNoPassAndNoSoftParticles)
{
    // Switched on beforehand, so finding it off afterwards proves that RenderDepthTextures cleared
    // it and did not just leave it alone.
    GetGlobalShaderState().keywords.Enable(kSoftParticles);
    m_Camera->SetRenderingPath(1);
    CullingOutput results;
    m_Camera->RenderDepthTextures(results);
    EXPECT_FALSE(GetGlobalShaderState().keywords.IsEnabled(kSoftParticles));
    EXPECT_EQ(m_Camera->GetDepthTexture(), nullptr);
    EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 0u);
}

TEST_F(CameraDepthTexturesTest, TheDepthTextureIsPooledUntilTheRenderEnds)
{
    m_Camera->SetRenderingPath(1);
    // Mode 1 on path 1 asks for a single pass, which is why exactly one pooled texture is in use
    // below.
    m_Camera->SetDepthTextureMode(1);
    CullingOutput results;
    m_Camera->RenderDepthTextures(results);
    RenderTexture* depth = m_Camera->GetDepthTexture();
    // Fatal, because the next lines read through the pointer.
    ASSERT_NE(depth, nullptr);
    // Wrapped in std::string so that the characters are compared and not the pointers.
    EXPECT_EQ(depth->GetName(), std::string("Camera DepthTexture"));
    EXPECT_EQ(depth->GetColorFormat(), kRTFormatDepth);
    EXPECT_EQ(depth->GetDataWidth(), 64);
    EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 1u);
    // Ends the camera's hold on the texture: its pointer is cleared and the pool counts it as
    // free. The local depth pointer must not be used after this.
    m_Camera->ClearPerFrameData(&results);
    EXPECT_EQ(m_Camera->GetDepthTexture(), nullptr);
    EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 0u);
}
}
