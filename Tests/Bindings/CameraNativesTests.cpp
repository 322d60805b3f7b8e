/*
 * Covers Camera natives for depth, for listing cameras and for turning world points into viewport
 * points. The fixture replaces the screen with one of fixed size, so results do not depend on the
 * machine. A single test then creates two cameras, reorders them by depth, fills script arrays
 * that are large enough, too small, missing or too large, and converts one point.
 */
#include "NativeCallTestSupport.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

typedef void (*FloatSetter)(ScriptingObjectPtr, float);
typedef int32_t (*CountGetter)();
typedef int32_t (*CameraArrayFiller)(ScriptingArrayPtr);
typedef void (*PointConversion)(ScriptingObjectPtr, const Vector3f*, Vector3f*);

class SmallScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 320; }
    int32_t GetHeight() const override { return 240; }
};

class CameraNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        m_Previous = GetScreenManager();
        // The engine keeps a plain pointer to this member, so tear-down must put the old manager
        // back before the fixture is destroyed.
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        // The base cleans up first, while the small screen is still installed, so its clean-up
        // sees the same screen as the test.
        ObjectNativesTest::TearDown();
        SetScreenManager(m_Previous);
    }

    SmallScreen m_Screen;
    ScreenManager* m_Previous = nullptr;
};

TEST_F(CameraNativesTest, DepthListsAndConversions)
{
    Camera* first = kestrum::test::AddNewComponent<Camera>(NewGameObject("First"));
    Camera* second = kestrum::test::AddNewComponent<Camera>(NewGameObject("Second"));
    const auto setDepth = RegisteredNative<FloatSetter>("KestrumEngine.Camera::set_depth");
    const auto count = RegisteredNative<CountGetter>("KestrumEngine.Camera::get_allCamerasCount");
    const auto fill = RegisteredNative<CameraArrayFiller>("KestrumEngine.Camera::GetAllCameras");
    const auto toViewport =
        RegisteredNative<PointConversion>("KestrumEngine.Camera::INTERNAL_CALL_WorldToViewportPoint");

    EXPECT_EQ(count(), 2);
    setDepth(Wrap(*first), 5.0f);
    ASSERT_EQ(GetCameraManager()->GetOnscreenCameras().size(), 2u);
    // Cameras are sorted by rising depth. Second keeps its starting depth and First was moved to
    // 5, so the camera created last now comes first.
    EXPECT_EQ(GetCameraManager()->GetOnscreenCameras()[0], second->GetInstanceID());

    ScriptingArrayPtr cameras = ScriptingArrayNew(GetCoreScriptingClasses()->camera, 2);
    EXPECT_EQ(fill(cameras), 2);
    // The array follows the same depth order as the manager's list, not the order of creation.
    EXPECT_EQ(ScriptingArrayGetObject(cameras, 0), Wrap(*second));
    EXPECT_EQ(ScriptingArrayGetObject(cameras, 1), Wrap(*first));
    // One slot for two cameras: the fill must refuse instead of returning part of the list.
    ScriptingArrayPtr small = ScriptingArrayNew(GetCoreScriptingClasses()->camera, 1);
    const auto raised = CatchScriptException([&] { fill(small); });
    EXPECT_EQ(raised.className, "System.ArgumentException");
    // The whole message is compared, so any change to its wording fails here.
    EXPECT_EQ(raised.message, "Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                              "Camera.allCamerasCount to get the needed size.");
    const auto noArray = CatchScriptException([&] { fill(nullptr); });
    EXPECT_EQ(noArray.className, "System.NullReferenceException");
    EXPECT_EQ(noArray.message, "(null)");
    // Entries beyond the cameras are set to null.
    ScriptingArrayPtr large = ScriptingArrayNew(GetCoreScriptingClasses()->camera, 3);
    // Puts a camera in the spare slot beforehand; otherwise a null there afterwards would not show
    // that the fill cleared it.
    ScriptingArraySetReference(large, 2, Wrap(*first));
    EXPECT_EQ(fill(large), 2);
    EXPECT_EQ(ScriptingArrayGetObject(large, 2), nullptr);

    // A point straight ahead lands in the middle of the viewport.
    const Vector3f ahead(0, 0, 10);
    Vector3f viewport;
    toViewport(Wrap(*first), &ahead, &viewport);
    EXPECT_NEAR(viewport.x, 0.5f, 1e-5f);
    EXPECT_NEAR(viewport.y, 0.5f, 1e-5f);
    // x and y are fractions of the viewport, but z stays a distance in world units: 10 ahead gives
    // 10.
    EXPECT_NEAR(viewport.z, 10.0f, 1e-5f);
    EXPECT_EQ(CatchScriptException([&] { toViewport(nullptr, &ahead, &viewport); }).className,
              "System.NullReferenceException");
}
}
