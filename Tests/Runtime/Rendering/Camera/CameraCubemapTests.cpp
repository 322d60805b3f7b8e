// Rendering a camera into the faces of a cube render texture: what is refused, which faces render,
// and the camera and the pool as they were afterwards.

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Tests/Runtime/Rendering/Textures/RenderTextureTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
class CameraCubemapTest : public RenderTextureCameraTestBase
{
protected:
    CameraCubemapTest() : RenderTextureCameraTestBase(64, 32), m_Queue(2) {}
    void SetUp() override
    {
        RenderTextureCameraTestBase::SetUp();
        CreateGlobalShaderState();
        m_Camera = &NewCamera();
        AddNewComponent<RecordingComponent>(*m_Camera->GetGameObjectPtr());
    }
    void TearDown() override
    {
        GetTempRenderTexturePool().ReleaseAll();
        RenderTextureCameraTestBase::TearDown();
    }
    RenderTexture& MakeCube(int32_t side)
    {
        RenderTexture& cube = MakeRenderTexture(side, side);
        cube.SetDimension(4);
        return cube;
    }
    size_t FacesRendered() const { return SceneGraphEventsStartingWith("OnPreRender ").size(); }

    ScopedJobQueue m_Queue;
    Camera* m_Camera = nullptr;
};

TEST_F(CameraCubemapTest, AnythingButACubeRenderTextureIsRefused)
{
    RenderTexture& flat = MakeRenderTexture(64, 64);
    LogRecorder log;
    EXPECT_FALSE(m_Camera->RenderToCubemap(nullptr, 0x3F));
    EXPECT_EQ(log.Count("A valid Cubemap texture or render texture must be provided"), 1);
    EXPECT_FALSE(m_Camera->RenderToCubemap(&flat, 0x3F));
    EXPECT_EQ(log.Count("Render texture must be a cubemap"), 1);
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[1].instanceID, m_Camera->GetInstanceID());
    EXPECT_EQ(FacesRendered(), 0u);
}

TEST_F(CameraCubemapTest, TheFacesOfTheMaskRenderAndTheCameraIsAsBefore)
{
    struct Case
    {
        int32_t mask;
        size_t faces;
    };
    const Case cases[] = {{0, 0}, {0x1, 1}, {0x5, 2}, {0x3F, 6}};
    RenderTexture& cube = MakeCube(32);
    RenderTexture& target = MakeRenderTexture(16, 16);
    m_Camera->SetTargetTexture(&target);
    m_Camera->SetFieldOfView(40.0f);
    m_Camera->SetAspect(2.0f);
    m_Camera->SetRenderingPath(Camera::kRenderPathDeferred);
    const Matrix4x4f view = m_Camera->GetWorldToCameraMatrix();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mask);
        SceneGraphEvents().clear();
        EXPECT_TRUE(m_Camera->RenderToCubemap(&cube, test.mask));
        EXPECT_EQ(FacesRendered(), test.faces);
        EXPECT_EQ(m_Camera->GetFieldOfView(), 40.0f);
        EXPECT_EQ(m_Camera->GetAspect(), 2.0f);
        EXPECT_EQ(m_Camera->GetRawRenderingPath(), Camera::kRenderPathDeferred);
        EXPECT_EQ(m_Camera->GetTargetTexture(), &target);
        EXPECT_TRUE(CompareApproximately(m_Camera->GetWorldToCameraMatrix(), view, 1e-6f)) << "implicit again";
        EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 0u);
        EXPECT_FALSE(m_Device.IsInsideFrame()) << "the frame it began is ended";
        EXPECT_FALSE(m_Device.GetUserBackfaceMode());
    }
}
}
