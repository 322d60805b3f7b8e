/*
 * Checks how the display manager keeps its connections in step with the screens that the shell
 * connects and disconnects. Connecting or disconnecting a screen makes the manager update its
 * displays, send the new list of handles through the delivery callback and, on connecting, raise a
 * platform event. The fixture starts each test with a new manager, records every delivered list,
 * and lets a test run its own check at the moment of delivery. Other tests build a connection
 * directly to check view sizes, and the last one needs a real GL context.
 */
#include "Classes/Kestrum/DisplayManager.h"

#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/GlesHelper.h"
#include "Classes/PlatformEventFlags.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace kestrum::test;

namespace
{
// Serving the flags also clears them, so a second call in a row returns 0. Pending events of other
// kinds are consumed too, uncounted.
int CountDisplaysChangedEvents()
{
    int count = 0;
    ServePlatformEventFlags([&](PlatformEvent event) { count += event == PlatformEvent::kDisplaysChanged ? 1 : 0; });
    return count;
}

// The preferred mode is the bounds in pixels: 320 by 180 at scale 2 gives 640 by 360.
shell::Screen ExternalScreen(double width, double height, double scale)
{
    shell::Screen screen;
    screen.boundsWidth = width;
    screen.boundsHeight = height;
    screen.scale = scale;
    screen.preferredModeWidth = static_cast<int32_t>(width * scale);
    screen.preferredModeHeight = static_cast<int32_t>(height * scale);
    return screen;
}

// A fresh manager over the host's screens, with the display lists it sends recorded. Each test
// disconnects the screens it connected before they go out of scope.
class DisplayManagerTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // The manager is a singleton, so an instance from an earlier test has to go before
        // Instance can make a new one.
        DisplayManager::Destroy();
        DisplayManager::SetDisplayListDelivery([this](const std::vector<void*>& handles) {
            lists.push_back(handles);
            onDelivery();
        });
        // Drains an event left pending by earlier work, which would otherwise be counted in the
        // test.
        CountDisplaysChangedEvents();
    }

    void TearDown() override
    {
        DisplayManager::Destroy();
        // The callback captures this fixture, so it must not stay installed after the fixture is
        // gone.
        DisplayManager::SetDisplayListDelivery(nullptr);
        SceneGraphTest::TearDown();
    }

    std::vector<std::vector<void*>> lists;
    // Does nothing by default, so the delivery callback can call it without a check; a test
    // replaces it to look at the state during a delivery.
    std::function<void()> onDelivery = [] {};
};

TEST_F(DisplayManagerTest, ConnectingAScreenSendsBothDisplaysAndFiresTheUpdateOnce)
{
    DisplayManager& manager = DisplayManager::Instance();
    EXPECT_EQ(manager.DisplayCount(), 1);
    ASSERT_NE(manager.MainDisplay(), nullptr);
    EXPECT_EQ(&manager.MainDisplay()->Screen(), &shell::MainScreen());

    shell::Screen external = ExternalScreen(320, 180, 2);
    // Differs from the 640 by 360 that bounds and scale would give, so the sizes checked below can
    // only come from the preferred mode.
    external.preferredModeWidth = 1920;
    external.preferredModeHeight = 1080;
    shell::ConnectScreen(external);
    ASSERT_EQ(lists.size(), 1u);
    // The handles in the list are the addresses of the screens, with the main screen first.
    EXPECT_EQ(lists[0], (std::vector<void*>{&shell::MainScreen(), &external}));
    EXPECT_TRUE(manager.DisplayAvailable(external));
    EXPECT_EQ(GetDisplayCount(), 2);
    // The connection puts the screen in its preferred mode.
    EXPECT_EQ(external.currentModeWidth, 1920);
    EXPECT_EQ(external.overscanCompensation, 2);
    EXPECT_EQ(manager.Display(external)->ScreenWidth(), 1920.0);

    EXPECT_EQ(CountDisplaysChangedEvents(), 1);
    EXPECT_EQ(CountDisplaysChangedEvents(), 0);
    shell::DisconnectScreen(external);
}

TEST_F(DisplayManagerTest, DisconnectingDetachesItsCamerasBeforeSendingTheShorterList)
{
    DisplayManager& manager = DisplayManager::Instance();
    shell::Screen external = ExternalScreen(320, 180, 1);
    shell::ConnectScreen(external);
    DisplayConnection* connection = manager.Display(external);
    ASSERT_NE(connection, nullptr);
    // A surface record without a context: only its engine surfaces matter here.
    connection->InitRendering(3, nullptr);
    RenderSurfaceBase color{};
    color.width = 320;
    color.height = 180;
    color.colorSurface = 1;
    connection->Surface()->renderColorBuffer = &color;

    Kestrum::GameObject* gameObject = NewGameObject("On the external screen");
    m_Roots.push_back(gameObject);
    Camera& camera = *AddNewComponent<Camera>(*gameObject);
    RenderSurfaceBase* colors[] = {&color};
    Texture* owners[] = {nullptr};
    // This camera renders into the external display's colour buffer, and the other one into an
    // unrelated surface, so the test can tell a targeted detach from one that hits every camera.
    camera.SetTargetBuffers(nullptr, 1, colors, nullptr, owners);
    Kestrum::GameObject* otherObject = NewGameObject("On the main screen");
    m_Roots.push_back(otherObject);
    Camera& other = *AddNewComponent<Camera>(*otherObject);
    RenderSurfaceBase elsewhere{};
    elsewhere.width = elsewhere.height = 8;
    RenderSurfaceBase* otherColors[] = {&elsewhere};
    other.SetTargetBuffers(nullptr, 1, otherColors, nullptr, owners);

    lists.clear();
    bool detachedFirst = false;
    // Runs inside the delivery, so it records whether the camera had already let go of the buffer
    // when the list was sent. Looking after DisconnectScreen returns could not show the order.
    onDelivery = [&] { detachedFirst = camera.GetTargetColorBuffer(0) != &color; };
    shell::DisconnectScreen(external);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], (std::vector<void*>{&shell::MainScreen()}));
    EXPECT_TRUE(detachedFirst);
    EXPECT_EQ(other.GetTargetColorBuffer(0), &elsewhere);
    EXPECT_FALSE(manager.DisplayAvailable(external));
    EXPECT_EQ(manager.DisplayCount(), 1);
}

TEST_F(DisplayManagerTest, InitializingAfterTheInstanceExistsIsRefused)
{
    DisplayManager& first = DisplayManager::Instance();
    LogRecorder log;
    DisplayManager::Initialize();
    EXPECT_EQ(log.Count("[DisplayManager Initialize] called after creating handler"), 1);
    // The refused call must leave the existing instance in place, not only log.
    EXPECT_EQ(&DisplayManager::Instance(), &first);
}

TEST_F(DisplayManagerTest, RenderingSizesExistOnlyForConnectedDisplaysOfTheFirstEight)
{
    // Index 8 is just past the last valid one, 7; -1 and 100 are out of range as well. Index 1 is
    // in range but has no connected display.
    for (const int32_t index : {8, -1, 1, 100})
        EXPECT_EQ(GetDisplayRenderingSize(index), nullptr) << index;
}

TEST_F(DisplayManagerTest, TheScreenScaleIsTheNativeOneUnlessItIsNotANumber)
{
    struct Case
    {
        const char* name;
        bool hasNativeScale;
        double nativeScale;
        int32_t expectedWidth;
    };
    // The screen is 100 points wide with scale 2. Without a native scale the width is 100 * 2 =
    // 200, with native scale 3 it is 300, and NaN falls back to a scale of 1, giving 100.
    const Case cases[] = {
        {"no native scale", false, 0.0, 200},
        {"native scale", true, 3.0, 300},
        {"native scale NaN", true, std::numeric_limits<double>::quiet_NaN(), 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        shell::Screen screen = ExternalScreen(100, 50, 2);
        screen.hasNativeScale = c.hasNativeScale;
        screen.nativeScale = c.nativeScale;
        DisplayConnection connection(screen);
        connection.CreateView();
        ASSERT_NE(connection.Layer(), nullptr);
        EXPECT_EQ(connection.Layer()->width, c.expectedWidth);
        EXPECT_EQ(connection.Layer()->height, c.expectedWidth / 2);
    }
}

TEST_F(DisplayManagerTest, TheMainScreensLayerComesWithTheMainView)
{
    DisplayConnection connection(shell::MainScreen());
    LogRecorder log;
    connection.CreateView();
    EXPECT_EQ(log.Count("DisplayConnection for mainScreen should be created with createWithWindow:andView:"), 1);
    // The refused call leaves the connection without a layer.
    EXPECT_EQ(connection.Layer(), nullptr);
}

TEST_F(DisplayManagerTest, ASecondaryDisplayIsPreparedAtItsScreensSizeAndFollowsResolutionRequests)
{
    // Skips before any screen is connected, so nothing has to be disconnected on this path.
    if (!AcquireMainContextGLES(3))
        GTEST_SKIP() << "no OpenGL ES 3 on this machine";
    shell::Screen external = ExternalScreen(320, 180, 2);
    shell::ConnectScreen(external);
    const DisplayRenderingSize* size = GetDisplayRenderingSize(1);
    ASSERT_NE(size, nullptr);
    // The size is in pixels: 320 by 180 points at scale 2.
    EXPECT_EQ(size->width, 640);
    EXPECT_EQ(size->height, 360);
    EXPECT_EQ(GetMainDisplayContext(), GetCurrentGLContext());

    DisplayConnection& connection = *DisplayManager::Instance().Display(external);
    connection.RequestRenderingResolution(64, 36);
    DisplayManager::Instance().Present();
    EXPECT_EQ(connection.RequestedWidth(), 64.0);
    // The request takes effect with the manager's present, and the reported size follows it from
    // 640 to 64. The rebuild below, with default parameters, brings back the screen's own size.
    EXPECT_EQ(GetDisplayRenderingSize(1)->width, 64);
    connection.RecreateSurface(RenderingSurfaceParams());
    EXPECT_EQ(GetDisplayRenderingSize(1)->height, 360);

    // The display goes first, while the GL context its surface was made on still exists.
    shell::DisconnectScreen(external);
    ReleaseMainContextGLES();
}
}
