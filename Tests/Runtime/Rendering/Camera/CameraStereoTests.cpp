// Cameras of a stereo display: per-eye matrices taken from the stereo device for the eyes it
// supplies, an eye's matrices made the camera's own, and the camera manager's render of one cull
// and render per eye with the camera's own matrices back afterwards.

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// The device and the fixture's own EyeView both use this distance, so the expected views follow
// any change to it.
constexpr float kEyeOffset = 0.5f;

// Eyes half a unit left and right of the camera, each with its own field of view.
class EyeSupplyingStereoDevice : public IStereoDevice
{
public:
    void OnDisplaySettingsChanged() override {}
    bool IsInUse() override { return inUse; }
    // The offset is multiplied in front of the camera's view, so it acts in view space, after the
    // world has been brought before the camera. Shifting the world by +0.5 puts eye 0 half a unit
    // to the left: with the camera at x = 1, eye 0 stands at 0.5 and eye 1 at 1.5. On false, out
    // is left untouched.
    bool GetEyeViewMatrix(int eye, const Matrix4x4f& cameraView, Matrix4x4f& out) override
    {
        if (!supplies[eye])
            return false;
        Matrix4x4f offset;
        offset.SetTranslate(Vector3f(eye == 0 ? kEyeOffset : -kEyeOffset, 0.0f, 0.0f));
        MultiplyMatrices4x4(offset, cameraView, out);
        return true;
    }
    bool GetEyeProjectionMatrix(int eye, float nearClip, float farClip, Matrix4x4f& out) override
    {
        if (!supplies[eye])
            return false;
        out.SetPerspective(FieldOfView(eye), 1.0f, nearClip, farClip);
        return true;
    }
    // The two angles differ so that one eye's projection cannot pass for the other's. Static,
    // because EyeProjection works out its expectation without asking the installed device.
    static float FieldOfView(int eye) { return eye == 0 ? 80.0f : 90.0f; }

    bool inUse = true;
    // Indexed by eye; a cleared entry withholds both the view and the projection of that eye.
    bool supplies[2] = {true, true};
};

class StereoScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 64; }
    int32_t GetHeight() const override { return 64; }
};

// Keeps every view matrix the render sets.
class ViewRecordingDevice : public NullGfxDevice
{
public:
    // The matrix is also passed on to the base device, so recording does not swallow the call.
    void SetViewMatrix(const Matrix4x4f& matrix) override
    {
        views.push_back(matrix);
        NullGfxDevice::SetViewMatrix(matrix);
    }
    std::vector<Matrix4x4f> views;
};

class CameraStereoTest : public SceneGraphTest
{
protected:
    // As a member, the queue exists before SetUp runs and outlives TearDown, so it covers the
    // camera's whole life.
    CameraStereoTest() : m_Queue(2) {}
    // The screen and the device are swapped in before the camera is made, so the camera meets the
    // test's 64 x 64 screen from the start. The recorder shares the camera's game object, and the
    // names in the expected events, such as "OnPreCull Eyes", come from that object.
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        CreateGlobalShaderState();
        m_PreviousScreen = GetScreenManager();
        SetScreenManager(&m_Screen);
        m_PreviousDevice = GetGfxDevice();
        SetGfxDevice(&m_Device);
        Kestrum::GameObject* gameObject = NewGameObject("Eyes");
        m_Roots.push_back(gameObject);
        AddNewComponent<RecordingComponent>(*gameObject);
        camera = AddNewComponent<Camera>(*gameObject);
        transform = &TransformOf(*gameObject);
        transform->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    }
    // The stereo device, the screen and the graphics device are members of the fixture, so no
    // global pointer to them may remain once it is gone. The base teardown runs while the screen
    // and the graphics device are still installed; the previous ones come back last.
    void TearDown() override
    {
        SetStereoDevice(nullptr);
        SceneGraphTest::TearDown();
        SetGfxDevice(m_PreviousDevice);
        SetScreenManager(m_PreviousScreen);
    }
    // The view of an eye of the device for the camera where it stands now.
    Matrix4x4f EyeView(int eye)
    {
        // This repeats the device's sum on the camera's current view. Once an eye has been set up,
        // that view already holds the offset and a call here would add it a second time, so tests
        // take the result beforehand.
        Matrix4x4f offset;
        offset.SetTranslate(Vector3f(eye == 0 ? kEyeOffset : -kEyeOffset, 0.0f, 0.0f));
        Matrix4x4f view;
        MultiplyMatrices4x4(offset, camera->GetWorldToCameraMatrix(), view);
        return view;
    }
    // Near and far are read at the time of the call, so a changed clip plane shows up in the
    // expectation too.
    Matrix4x4f EyeProjection(int eye) const
    {
        Matrix4x4f projection;
        projection.SetPerspective(EyeSupplyingStereoDevice::FieldOfView(eye), 1.0f, camera->GetNear(),
                                  camera->GetFar());
        return projection;
    }

    ScopedJobQueue m_Queue;
    StereoScreen m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    ViewRecordingDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    EyeSupplyingStereoDevice m_Stereo;
    Camera* camera = nullptr;
    Transform* transform = nullptr;
};

TEST_F(CameraStereoTest, EyeMatricesFollowTheDeviceForTheEyesItSupplies)
{
    Matrix4x4f identity;
    identity.SetIdentity();
    // Without a device both eyes keep their identity matrices.
    EXPECT_TRUE(CompareApproximately(camera->GetStereoViewMatrix(0), identity, 1e-9f));
    EXPECT_TRUE(CompareApproximately(camera->GetStereoProjectionMatrix(1), identity, 1e-9f));

    // Eye 0 is withheld before the device is installed, so it has never been supplied and must
    // still show the identity. Eye 1 is supplied from the first query.
    m_Stereo.supplies[0] = false;
    SetStereoDevice(&m_Stereo);
    EXPECT_TRUE(CompareApproximately(camera->GetStereoViewMatrix(0), identity, 1e-9f)) << "an eye not supplied";
    EXPECT_TRUE(CompareApproximately(camera->GetStereoProjectionMatrix(0), identity, 1e-9f));
    EXPECT_TRUE(CompareApproximately(camera->GetStereoViewMatrix(1), EyeView(1), 1e-6f));
    EXPECT_TRUE(CompareApproximately(camera->GetStereoProjectionMatrix(1), EyeProjection(1), 1e-6f));

    // Moving the camera or its clip planes moves the supplied eye with it.
    transform->SetPosition(Vector3f(-4.0f, 0.0f, 7.0f));
    camera->SetNear(1.5f);
    EXPECT_TRUE(CompareApproximately(camera->GetStereoViewMatrix(1), EyeView(1), 1e-6f));
    EXPECT_TRUE(CompareApproximately(camera->GetStereoProjectionMatrix(1), EyeProjection(1), 1e-6f));

    // An eye the device stops supplying keeps what it last had.
    const Matrix4x4f last = camera->GetStereoViewMatrix(1);
    // The flag goes down before the camera moves. The view asked for next would differ if the
    // device were still heeded, so equality with the copy shows that the old matrix was kept.
    m_Stereo.supplies[1] = false;
    transform->SetPosition(Vector3f(9.0f, 9.0f, 9.0f));
    EXPECT_TRUE(CompareApproximately(camera->GetStereoViewMatrix(1), last, 1e-9f));
}

TEST_F(CameraStereoTest, SettingUpAnEyeMakesItsMatricesTheCamerasOwn)
{
    SetStereoDevice(&m_Stereo);
    // Taken before any eye is set up, while the transform still drives the matrices. Restoring it
    // at the end of each turn lets eye 1 start from the same state as eye 0.
    const CameraMatricesState own = camera->GetMatricesState();
    for (int eye : {0, 1})
    {
        SCOPED_TRACE(eye);
        // Must come before SetupStereoEye, which replaces the camera's view that EyeView starts
        // from.
        const Matrix4x4f view = EyeView(eye);
        const CameraRenderState state = camera->SetupStereoEye(eye);
        EXPECT_TRUE(CompareApproximately(state.worldToCamera, view, 1e-6f));
        EXPECT_TRUE(CompareApproximately(state.projection, EyeProjection(eye), 1e-6f));
        // The eye stands half a unit beside the camera along its right axis (+x here).
        EXPECT_NEAR(state.position.x, eye == 0 ? 1.0f - kEyeOffset : 1.0f + kEyeOffset, 1e-5f);
        EXPECT_NEAR(state.position.y, 2.0f, 1e-5f);
        EXPECT_NEAR(state.position.z, 3.0f, 1e-5f);

        // Explicit: the transform no longer drives them, and world-to-clip is rebuilt from them.
        transform->SetPosition(Vector3f(5.0f, 5.0f, 5.0f));
        EXPECT_TRUE(CompareApproximately(camera->GetWorldToCameraMatrix(), view, 1e-6f));
        EXPECT_TRUE(CompareApproximately(camera->GetProjectionMatrix(), EyeProjection(eye), 1e-6f));
        Matrix4x4f clip;
        MultiplyMatrices4x4(EyeProjection(eye), view, clip);
        EXPECT_TRUE(CompareApproximately(camera->GetWorldToClipMatrix(), clip, 1e-5f));
        Matrix4x4f nearer;
        camera->CalculateProjectionMatrixForNear(nearer, camera->GetNear());
        EXPECT_TRUE(CompareApproximately(nearer, EyeProjection(eye), 1e-4f))
            << "a projection without an oblique plane is also the non-oblique one";
        camera->SetMatricesState(own);
        // The position checks of the next turn count on the camera standing at (1, 2, 3) again.
        transform->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    }
}

TEST_F(CameraStereoTest, TheCameraManagerRendersEachEyeThenGivesTheCameraItsMatricesBack)
{
    struct Case
    {
        const char* name;
        bool inUse;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"a stereo display culls and renders both eyes",
         true,
         {"OnPreCull Eyes", "OnPreRender Eyes", "OnPostRender Eyes", "OnPreCull Eyes", "OnPreRender Eyes",
          "OnPostRender Eyes"}},
        {"without one the camera renders once", false, {"OnPreCull Eyes", "OnPreRender Eyes", "OnPostRender Eyes"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The same device stays installed in both cases; only its answer to IsInUse changes. The
        // single render of the second case therefore comes from that answer and not from a missing
        // device.
        m_Stereo.inUse = test.inUse;
        SetStereoDevice(&m_Stereo);
        // All three views are worked out before the render, from the camera's own matrix, and
        // serve as the names for what the device records.
        const Matrix4x4f centre = camera->GetWorldToCameraMatrix();
        const Matrix4x4f left = EyeView(0);
        const Matrix4x4f right = EyeView(1);
        m_Device.views.clear();
        SceneGraphEvents().clear();
        GetCameraManager()->RenderCameras(0);

        std::vector<std::string> renderEvents;
        for (const std::string& event : SceneGraphEvents())
            if (event.rfind("OnP", 0) == 0)
                renderEvents.push_back(event);
        EXPECT_EQ(renderEvents, test.events);
        // A render sets its view several times; each run of one view counts once.
        std::vector<std::string> views;
        for (const Matrix4x4f& view : m_Device.views)
        {
            // The three views lie at least half a unit apart, far beyond the tolerance, so at most
            // one can match. "other" keeps an unexpected view visible in the result instead of
            // dropping it.
            const char* name = CompareApproximately(view, left, 1e-6f)     ? "left"
                               : CompareApproximately(view, right, 1e-6f)  ? "right"
                               : CompareApproximately(view, centre, 1e-6f) ? "centre"
                                                                           : "other";
            // Recorded views left, left, right shorten to left, right; a return to the left view
            // after the right one would add a third entry and fail.
            if (views.empty() || views.back() != name)
                views.push_back(name);
        }
        EXPECT_EQ(views,
                  test.inUse ? (std::vector<std::string>{"left", "right"}) : (std::vector<std::string>{"centre"}));

        // The camera follows its transform again.
        transform->SetPosition(Vector3f(0.0f, 0.0f, -2.0f));
        Matrix4x4f moved;
        moved.SetTranslate(Vector3f(0.0f, 0.0f, -2.0f));
        Matrix4x4f expected;
        Matrix4x4f flip;
        // View space looks along negative z, hence the flip after the inverse of the transform.
        // With the camera at z = -2, the world origin is at z = 2 in its local space and at z = -2
        // in its view.
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        Matrix4x4f toLocal;
        Matrix4x4f::Invert_Full(moved, toLocal);
        MultiplyMatrices4x4(flip, toLocal, expected);
        EXPECT_TRUE(CompareApproximately(camera->GetWorldToCameraMatrix(), expected, 1e-6f));
        transform->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    }
}

// The camera is destroyed from inside its own OnPreRender message for the first eye. Neither the
// OnPostRender of that eye nor any message for the second may follow, and the manager must not
// keep the destroyed camera as its current one.
TEST_F(CameraStereoTest, ACameraDestroyedWhileTheFirstEyeRendersStopsTheStereoRender)
{
    SetStereoDevice(&m_Stereo);
    Camera* pointer = camera;
    RecordingComponent& recorder = *camera->GetGameObjectPtr()->QueryComponent<RecordingComponent>();
    recorder.onMessage = [&](RecordingComponent&, const char* message) {
        if (std::string(message) != "OnPreRender" || pointer == nullptr)
            return;
        Camera* target = pointer;
        // Cleared before the destruction, so a further OnPreRender would return early and not
        // destroy the camera twice.
        pointer = nullptr;
        DestroyObjectHighLevel(target);
    };
    SceneGraphEvents().clear();
    GetCameraManager()->RenderCameras(0);
    std::vector<std::string> renderEvents;
    for (const std::string& event : SceneGraphEvents())
        if (event.rfind("OnP", 0) == 0)
            renderEvents.push_back(event);
    EXPECT_EQ(renderEvents, (std::vector<std::string>{"OnPreCull Eyes", "OnPreRender Eyes"}));
    EXPECT_EQ(GetCameraManager()->GetCurrentCamera(), nullptr);
}
}
