/*
 * Checks a camera's defaults, its stored layout, the repair of values read from files, and its
 * behaviour in a scene: depth order, rendering path, validity, target surfaces and one-frame
 * renderers. The fixture installs a fixed 800 x 600 screen, from which the expected aspect and
 * pixel rectangle follow. Scene tests make their cameras through the fixture, and an active one is
 * registered with the camera manager at once. File tests instead write a small stand-alone struct
 * under the camera's field names, read it into a fresh camera through the converting reader, and
 * then call CheckConsistency before looking at the values.
 */
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/IntermediateRenderer.h"
#include "Runtime/Rendering/IntermediateRendererList.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Support/EveryReaderTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kestrum::test;

namespace
{
// A one-frame renderer that draws nothing.
class SilentOneFrameRenderer : public IntermediateRenderer
{
public:
    void Render(int) override {}
};

// Width and height differ, so a swapped aspect or rectangle would show.
class CameraScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
};

class CameraTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
    }
    // The base teardown runs while the test's screen is still installed; the previous one is put
    // back before the member it replaced goes away.
    void TearDown() override
    {
        SceneGraphTest::TearDown();
        SetScreenManager(m_PreviousScreen);
    }
    // The game object goes into m_Roots and stays in the fixture's hands; the caller gets a
    // reference to the component. With active false the camera exists but is not registered with
    // the camera manager.
    Camera& NewCamera(const char* name, bool active = true)
    {
        Kestrum::GameObject* gameObject = NewGameObject(name, active);
        m_Roots.push_back(gameObject);
        return *AddNewComponent<Camera>(*gameObject);
    }

    CameraScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
};

TEST_F(CameraTest, ANewCameraHasTheDefaults)
{
    Camera& camera = NewCamera("Main");
    EXPECT_EQ(camera.GetClearFlags(), 1u);
    const ColorRGBAf& background = camera.GetBackgroundColor();
    // The background is given in steps of 1/255, one byte per channel.
    EXPECT_FLOAT_EQ(background.r, 49.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.g, 77.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.b, 121.0f / 255.0f);
    EXPECT_FLOAT_EQ(background.a, 5.0f / 255.0f);
    EXPECT_EQ(camera.GetNormalizedViewportRect(), Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(camera.GetNear(), 0.3f);
    EXPECT_FLOAT_EQ(camera.GetFar(), 1000.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 60.0f);
    EXPECT_FLOAT_EQ(camera.GetOrthographicSize(), 5.0f);
    EXPECT_EQ(camera.GetDepth(), 0.0f);
    EXPECT_EQ(camera.GetCullingMask(), 0xFFFFFFFFu);
    // The raw path is the stored value. GetRenderingPath can answer differently, since it also
    // weighs the projection and the graphics capabilities.
    EXPECT_EQ(camera.GetRawRenderingPath(), -1);
    EXPECT_EQ(camera.GetTargetEye(), 3);
    EXPECT_TRUE(camera.GetOcclusionCulling());
    // The aspect follows the 800 x 600 screen.
    EXPECT_FLOAT_EQ(camera.GetAspect(), 800.0f / 600.0f);
    EXPECT_TRUE(GetCameraManager()->IsRegistered(camera));
}

TEST_F(CameraTest, StoredLayoutAndEveryReader)
{
    Produced<Camera> camera;
    const std::vector<std::string> tree = DescribeTree(TreeOf(*camera));
    // Stops the test here if the tree is too short, because the first entry and the last ten are
    // read below without further checks.
    ASSERT_GE(tree.size(), 30u);
    EXPECT_EQ(tree[0], "0 Base Camera size=109 index=0 flags=0x8000 version=2 array=0");
    // The last ten nodes in stored order. A field that is added, removed or moved shifts the index
    // of those behind it and fails here. The pointer's 12 bytes are its two children, 4 for the
    // file and 8 for the path.
    const std::vector<std::string> expectedTail = {
        "1 m_TargetTexture PPtr<RenderTexture> size=12 index=25 flags=0x0 version=1 array=0",
        "2 m_FileID int size=4 index=26 flags=0x1 version=1 array=0",
        "2 m_PathID SInt64 size=8 index=27 flags=0x1 version=1 array=0",
        "1 m_TargetDisplay int size=4 index=28 flags=0x0 version=1 array=0",
        "1 m_TargetEye int size=4 index=29 flags=0x0 version=1 array=0",
        "1 m_HDR bool size=1 index=30 flags=0x0 version=1 array=0",
        "1 m_OcclusionCulling bool size=1 index=31 flags=0x4000 version=1 array=0",
        "1 m_StereoConvergence float size=4 index=32 flags=0x0 version=1 array=0",
        "1 m_StereoSeparation float size=4 index=33 flags=0x0 version=1 array=0",
        "1 m_StereoMirrorMode bool size=1 index=34 flags=0x0 version=1 array=0",
    };
    EXPECT_EQ(std::vector<std::string>(tree.end() - 10, tree.end()), expectedTail);
    // Clear flags, depth, culling mask and viewport all get values other than a new camera's, so a
    // reader that skipped one of them would leave the default and be noticed.
    camera->SetClearFlags(2);
    camera->SetDepth(4.0f);
    camera->SetOrthographic(true);
    camera->SetCullingMask(0x00FF00FFu);
    camera->SetNormalizedViewportRect(Rectf(0.25f, 0, 0.5f, 1));
    ExpectEveryReaderReadsBack<Camera>(StreamedDataOf(*camera), [](Camera& read) {
        EXPECT_EQ(read.GetClearFlags(), 2u);
        EXPECT_EQ(read.GetDepth(), 4.0f);
        EXPECT_TRUE(read.GetOrthographic());
        EXPECT_EQ(read.GetCullingMask(), 0x00FF00FFu);
        EXPECT_EQ(read.GetNormalizedViewportRect(), Rectf(0.25f, 0, 0.5f, 1));
    });
}

// The camera fields CheckConsistency looks at, as a file may hold them.
struct StoredCamera
{
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    bool orthographic = false;
    // Not stored itself; it picks the name under which the orthographic flag is written.
    bool oldOrthographicName = false;
    int32_t renderingPath = -1;
    Rectf viewport = Rectf(0, 0, 1, 1);
    int32_t targetDisplay = 0;

    // The same type name as the real component, so that the data passes for a camera's.
    static const char* GetTypeString() { return "Camera"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The same version as the root of the camera's own tree.
        transfer.SetVersion(2);
        transfer.Transfer(nearPlane, "near clip plane");
        transfer.Transfer(farPlane, "far clip plane");
        transfer.Transfer(orthographic, oldOrthographicName ? "is ortho graphic" : "orthographic");
        // The flag before this takes one byte; the alignment brings the four-byte path after it
        // back to a four-byte boundary.
        transfer.Align();
        transfer.Transfer(renderingPath, "m_RenderingPath");
        transfer.Transfer(viewport, "m_NormalizedViewPortRect");
        transfer.Transfer(targetDisplay, "m_TargetDisplay");
    }
};

// Each case is written, read into a new camera and then made consistent. For a perspective camera
// near is at least 0.01, and far is kept at least 0.01 beyond near: 0 and 0.005 become 0.01 and
// 0.02, while 5 and 1 become 5 and 5.01. An orthographic camera may keep a near of zero or below.
// The rendering path is held within -1 to 3.
TEST_F(CameraTest, ValuesFromFilesAreMadeConsistent)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        StoredCamera stored;
        float expectedNear;
        float expectedFar;
        bool expectedOrthographic;
        int32_t expectedPath;
    };
    // The braces fill near, far, orthographic, old name and path in the order of declaration;
    // viewport and display keep the struct's defaults.
    const Case cases[] = {
        {"perspective near 0 is raised", {0.0f, 0.005f, false, false, 1}, 0.01f, 0.02f, false, 1},
        {"orthographic keeps a near of 0", {0.0f, 50.0f, true, false, 1}, 0.0f, 50.0f, true, 1},
        {"orthographic keeps a negative near", {-2.0f, 50.0f, true, false, 1}, -2.0f, 50.0f, true, 1},
        {"far below near is raised", {5.0f, 1.0f, false, false, 1}, 5.0f, 5.01f, false, 1},
        {"path 7 becomes 3", {0.3f, 1000.0f, false, false, 7}, 0.3f, 1000.0f, false, 3},
        {"path -5 becomes -1", {0.3f, 1000.0f, false, false, -5}, 0.3f, 1000.0f, false, -1},
        {"the old orthographic name is read", {0.3f, 100.0f, true, true, 0}, 0.3f, 100.0f, true, 0},
        {"NaN planes count as 0", {nan, nan, false, false, 1}, 0.01f, 0.02f, false, 1},
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        StoredCamera stored = test.stored;
        // The tree is built from the struct as filled in, so it carries the old or the new field
        // name that this case asks for.
        const TypeTree tree = BuildTypeTree(stored, "Camera");
        Produced<Camera> camera;
        ReadConvertingSlot(*camera, tree, WriteStreamed(stored));
        camera->CheckConsistency();
        EXPECT_NEAR(camera->GetNear(), test.expectedNear, 1e-6f);
        EXPECT_NEAR(camera->GetFar(), test.expectedFar, 1e-5f);
        EXPECT_EQ(camera->GetOrthographic(), test.expectedOrthographic);
        EXPECT_EQ(camera->GetRawRenderingPath(), test.expectedPath);
    }

    struct ViewportCase
    {
        const char* name;
        Rectf stored;
        int32_t display;
        Rectf expected;
        int32_t expectedDisplay;
    };
    // Each part of the viewport is judged alone: in the second case x, width and height are
    // replaced by 0, 1 and 1 while y keeps its 0.5. Displays 0 to 7 are valid. One outside that
    // range goes to 0 and not to the nearest valid number, so 8 does not become 7.
    const ViewportCase viewportCases[] = {
        {"a usable viewport stays", Rectf(0.25f, 0.5f, 0.5f, 0.25f), 3, Rectf(0.25f, 0.5f, 0.5f, 0.25f), 3},
        {"non-finite parts take the full screen's", Rectf(nan, 0.5f, inf, nan), 7, Rectf(0, 0.5f, 1, 1), 7},
        {"a display past the last is the main one", Rectf(0, 0, 1, 1), 8, Rectf(0, 0, 1, 1), 0},
        {"a negative display is the main one", Rectf(0, 0, 1, 1), -2, Rectf(0, 0, 1, 1), 0},
    };
    for (const ViewportCase& test : viewportCases)
    {
        SCOPED_TRACE(test.name);
        StoredCamera stored;
        stored.viewport = test.stored;
        stored.targetDisplay = test.display;
        const TypeTree tree = BuildTypeTree(stored, "Camera");
        Produced<Camera> camera;
        ReadConvertingSlot(*camera, tree, WriteStreamed(stored));
        camera->CheckConsistency();
        EXPECT_EQ(camera->GetNormalizedViewportRect(), test.expected);
        EXPECT_EQ(camera->GetTargetDisplay(), test.expectedDisplay);
    }
}

TEST_F(CameraTest, SettingDepthResortsAnEnabledCameraAtOnce)
{
    Camera& first = NewCamera("First");
    Camera& second = NewCamera("Second");
    Camera& inactive = NewCamera("Inactive", false);
    // A reference to the manager's own list, so the checks after each SetDepth see the new order
    // without fetching it again.
    const dynamic_array<int32_t>& cameras = GetCameraManager()->GetOnscreenCameras();
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0], first.GetInstanceID());
    EXPECT_EQ(cameras[1], second.GetInstanceID());

    // Both cameras had depth 0 and stood in the order they were made; with depth 2 the first sorts
    // behind the second.
    first.SetDepth(2.0f);
    ASSERT_EQ(cameras.size(), 2u);
    EXPECT_EQ(cameras[0], second.GetInstanceID());
    EXPECT_EQ(cameras[1], first.GetInstanceID());

    // The depth is stored on an inactive camera too, but setting it must not enter the camera into
    // the manager's list.
    inactive.SetDepth(-1.0f);
    EXPECT_EQ(inactive.GetDepth(), -1.0f);
    EXPECT_FALSE(GetCameraManager()->IsRegistered(inactive));
}

TEST_F(CameraTest, RenderingPathAndValidity)
{
    Camera& camera = NewCamera("Cam");
    GraphicsCapabilities& caps = GetGraphicsCaps();
    // The capabilities are global and are changed through the reference, so this copy has to be
    // put back. The checks in between are EXPECT ones, which carry on after a failure and so still
    // reach the restore.
    const GraphicsCapabilities saved = caps;
    caps.hasDeferredShading = true;
    caps.hasRenderToTexture = true;
    camera.SetRenderingPath(3);
    EXPECT_EQ(camera.GetRenderingPath(), 3);
    camera.SetOrthographic(true);
    EXPECT_EQ(camera.GetRenderingPath(), 1) << "orthographic cameras cannot shade deferred";
    camera.SetOrthographic(false);
    Matrix4x4f oblique;
    oblique.SetPerspective(60, 1, 0.3f, 100);
    // A plain perspective matrix has zero here; the value makes depth depend on more than the
    // distance, which is what a slanted near plane does.
    oblique[2] = 0.5f;
    camera.SetProjectionMatrix(oblique);
    EXPECT_EQ(camera.GetRenderingPath(), 1) << "an oblique near plane forces forward";
    // Without the oblique matrix, the capability switched off next is the one reason left for
    // falling back to path 1.
    camera.ResetProjectionMatrix();
    caps.hasDeferredShading = false;
    camera.GetProjectionMatrix();
    EXPECT_EQ(camera.GetRenderingPath(), 1);
    caps = saved;

    EXPECT_TRUE(camera.IsValidToRender());
    // Three ways to be unfit to render follow: no height, a viewport starting at the right edge of
    // the screen, and a far plane of 0.2 in front of the near plane of 0.3. The full viewport is
    // restored before the last, so the planes alone decide it.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 0));
    EXPECT_FALSE(camera.IsValidToRender());
    EXPECT_EQ(camera.GetAspect(), 1.0f) << "a zero-height viewport gives aspect 1";
    camera.SetNormalizedViewportRect(Rectf(1, 0, 1, 1));
    EXPECT_FALSE(camera.IsValidToRender());
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    camera.SetFar(0.2f);
    EXPECT_FALSE(camera.IsValidToRender());
}

TEST_F(CameraTest, FieldOfViewSetByScriptIsExplicit)
{
    Camera& camera = NewCamera("Cam");
    // A copy, so the later projection is compared with the one for the default 60 degrees.
    const Matrix4x4f before = camera.GetProjectionMatrix();
    camera.SetFieldOfView(90.0f);
    EXPECT_EQ(camera.GetFieldOfView(), 90.0f);
    EXPECT_FALSE(CompareApproximately(before, camera.GetProjectionMatrix(), 1e-6f));
}

TEST_F(CameraTest, ReleasingTheTargetSurfaceFallsBackToTheScreen)
{
    Camera& camera = NewCamera("Cam");
    // Lives on the stack and is handed over by pointer, so it has to outlast the camera's use of
    // it; releasing it below ends that use.
    RenderSurfaceBase surface{};
    surface.width = 64;
    surface.height = 32;
    RenderSurfaceBase* colors[] = {&surface};
    Texture* owners[] = {nullptr};
    camera.SetTargetBuffers(nullptr, 1, colors, nullptr, owners);
    EXPECT_EQ(camera.GetPixelRect(), Rectf(0, 0, 64, 32));

    // Starts after the target was set, so it holds just what the release logs. The message must
    // appear once, be the sole entry and name this camera.
    LogRecorder log;
    camera.OnRenderSurfacesReleased(&surface, nullptr);
    EXPECT_EQ(log.Count("Releasing render texture whose render buffer is set as Camera's target buffer with "
                        "Camera.SetTargetBuffers!"),
              1);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].instanceID, camera.GetInstanceID());
    // The number of colour targets stays at 1 after the release even though the pixel rectangle is
    // the screen's again.
    EXPECT_EQ(camera.GetTargetColorBufferCount(), 1);
    EXPECT_EQ(camera.GetPixelRect(), Rectf(0, 0, 800, 600));
}

TEST_F(CameraTest, OneFrameRenderersAreClearedWhenTheCameraLeaves)
{
    Camera& camera = NewCamera("Cam");
    for (int i = 0; i < 5; ++i)
    {
        // The test never deletes these renderers; they are handed to the camera's list.
        IntermediateRenderer* renderer = new SilentOneFrameRenderer();
        Matrix4x4f matrix;
        matrix.SetTranslate(Vector3f(static_cast<float>(i), 0, 0));
        // Renderer i is moved to x = i and gets layer i, so its place in the list can be told from
        // its bounds and its node. The last one asks for layer 40, beyond the 32 layers of a
        // culling mask.
        renderer->Initialize(matrix, AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), 0, i == 4 ? 40 : i, 1, 1);
        camera.GetIntermediateRenderers().Add(renderer);
    }
    IntermediateRendererList& list = camera.GetIntermediateRenderers();
    EXPECT_EQ(list.GetNodes()[4].layer, 0) << "layer 40 draws on layer 0";
    // The argument is the number to keep from the front: of five renderers, 0 to 2 stay and 3 and
    // 4 go. Bounds and nodes must shrink together, so index 2 still shows x = 2 and layer 2 in
    // both.
    list.Clear(3);
    ASSERT_EQ(list.GetCount(), 3u);
    EXPECT_EQ(list.GetBounds()[2].m_Center.x, 2.0f);
    EXPECT_EQ(list.GetNodes()[2].layer, 2);
    // Disabling the camera empties the rest of the list; the reference taken above still points at
    // the camera's list.
    camera.SetEnabled(false);
    EXPECT_EQ(list.GetCount(), 0u);
}
}
