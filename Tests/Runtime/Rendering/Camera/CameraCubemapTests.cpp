// Rendering a camera into the faces of a cube render texture: what is refused, which faces render,
// and the camera and the pool as they were afterwards.

#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/Textures/Cubemap.h"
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
        // The recorder sits on the camera's own object, so it receives the OnPreRender event that
        // FacesRendered counts.
        AddNewComponent<RecordingComponent>(*m_Camera->GetGameObjectPtr());
    }
    void TearDown() override
    {
        // Pooled textures are dropped before the base class takes down what the test ran on, and
        // so that none carries over into the next test.
        GetTempRenderTexturePool().ReleaseAll();
        RenderTextureCameraTestBase::TearDown();
    }
    RenderTexture& MakeCube(int32_t side)
    {
        RenderTexture& cube = MakeRenderTexture(side, side);
        // Starts out as the same kind of texture as the flat one that the first test expects to be
        // refused; setting the dimension makes the difference.
        cube.SetDimension(4);
        return cube;
    }
    // Counts from the last time the event list was cleared, so a test that renders more than once
    // has to clear SceneGraphEvents() before each render.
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
    // Two calls and two entries: each refusal logs one message and nothing else. Fatal, because
    // the next line indexes the second entry.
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
    // Each set bit asks for one face: 0x5 has bits 0 and 2 set and renders two, 0x3F renders all
    // six. An empty mask renders nothing but still counts as success.
    const Case cases[] = {{0, 0}, {0x1, 1}, {0x5, 2}, {0x3F, 6}};
    RenderTexture& cube = MakeCube(32);
    RenderTexture& target = MakeRenderTexture(16, 16);
    m_Camera->SetTargetTexture(&target);
    // A cube face needs a 90 degree view at aspect 1, so 40 and 2.0 would expose any setting that
    // the face renders leave behind.
    m_Camera->SetFieldOfView(40.0f);
    m_Camera->SetAspect(2.0f);
    m_Camera->SetRenderingPath(Camera::kRenderPathDeferred);
    // Taken while the view matrix still follows the transform; each case must end with this same
    // matrix.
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
        // Whatever the faces borrowed from the pool has to be returned by the time the call comes
        // back, even when the mask is 0.
        EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 0u);
        EXPECT_FALSE(m_Device.IsInsideFrame()) << "the frame it began is ended";
        EXPECT_FALSE(m_Device.GetUserBackfaceMode());
    }
}

TEST_F(CameraCubemapTest, ACubemapMustBeReadableAndOfACopyFormatAndIsUploadedAfter)
{
    std::vector<Cubemap*> cubes;
    auto makeCubemap = [&](TextureFormat format, bool readable) -> Cubemap& {
        auto* cubemap = KS_NEW(Cubemap, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(cubemap);
        // The test owns these cubemaps; the list lets it delete them all at the end.
        cubes.push_back(cubemap);
        EXPECT_TRUE(cubemap->InitTextureStorage(16, 16, format, 0, 6, -1, nullptr));
        cubemap->SetIsReadable(readable);
        if (!readable)
            cubemap->ReleaseTextureData();
        return *cubemap;
    };
    const struct
    {
        TextureFormat format;
        bool readable;
        const char* message;
        // Used as a flag, not as an ID: 0 expects an entry without an object, any other value
        // expects the camera's instance ID.
        int32_t messageInstanceID;
    } rows[] = {
        {kTexFormatARGB32, false, "Unable to render to cubemap, make sure it's marked as'Readable'", 0},
        {kTexFormatRGBA32, true, "Unsupported cubemap format - needs to be ARGB32 or RGB24", 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.message);
        Cubemap& cubemap = makeCubemap(row.format, row.readable);
        SceneGraphEvents().clear();
        // Created after the cubemap and anew for each row, so the single entry expected below can
        // only come from this refusal.
        LogRecorder log;
        EXPECT_FALSE(m_Camera->RenderToCubemap(&cubemap, 0x3F));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, row.message);
        EXPECT_EQ(log.Entries()[0].instanceID, row.messageInstanceID != 0 ? m_Camera->GetInstanceID() : 0);
        EXPECT_EQ(FacesRendered(), 0u) << "refused before anything renders";
    }

    Cubemap& cubemap = makeCubemap(kTexFormatRGB24, true);
    // Forgets the device calls made so far, so the count below covers this render alone.
    m_Device.ClearCalls();
    SceneGraphEvents().clear();
    EXPECT_TRUE(m_Camera->RenderToCubemap(&cubemap, 0x3));
    EXPECT_EQ(FacesRendered(), 2u);
    EXPECT_EQ(cubemap.GetStoredColorSpace(), 1);
    EXPECT_TRUE(cubemap.IsUploaded());
    // Two faces were rendered but the texture goes up once, after the faces are in place, not once
    // per face.
    EXPECT_EQ(m_Device.CountCalls(RecordingGfxDevice::CallKind::kUploadTextureCube), 1u);
    EXPECT_EQ(GetTempRenderTexturePool().GetInUseCount(), 0u);
    for (Cubemap* cube : cubes)
        DeleteObjectImmediately(cube);
}
}
