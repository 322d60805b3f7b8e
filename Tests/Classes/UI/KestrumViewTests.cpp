/*
 * Exercises how the view follows size and orientation changes, and how it rebuilds its drawing
 * surface. A change of bounds reports the new pixel size to the screen manager and marks the view,
 * and a later rebuild clears that mark. The fixture installs its own screen manager and lowers the
 * three shell flags, so a test starts in the state before graphics unless it raises them. The last
 * test does so on a real OpenGL ES 3 context, with a recording player to count frames and a render
 * delegate to choose the sample count.
 */
#include "Classes/UI/KestrumView.h"

#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/DisplayManager.h"
#include "Classes/Kestrum/GlesHelper.h"
#include "Classes/Kestrum/RenderPluginDelegate.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Tests/Classes/Kestrum/RecordingPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Grants every GLES context and refuses Metal, so a controller that asks it is left with OpenGL
// ES.
class AlwaysSupportedProbe : public IRenderingAPIProbe
{
public:
    bool CreateGLESContext(int32_t) override { return true; }
    bool CreateMetalDevice() override { return false; }
};

// Sets the sample count it is given and counts the calls around each rebuild.
class SampleSettingDelegate : public RenderPluginDelegate
{
public:
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override
    {
        ++before;
        // The parameters are still open to change at this point, so the value written here decides
        // whether the rebuild makes a multisample framebuffer.
        params->requestedSamples = samples;
    }
    void onAfterMainDisplaySurfaceRecreate() override { ++after; }

    int32_t samples = 0;
    int before = 0;
    int after = 0;
};

// The phone screen manager and the shell flags, restored afterwards.
class KestrumViewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = GetScreenManager();
        SetScreenManager(&m_Screen);
        m_Flags[0] = engineReady;
        m_Flags[1] = renderingReady;
        m_Flags[2] = suppressPresent;
        // With all three down, a rebuild has no graphics to work on. The tests that need no OpenGL
        // context rely on this.
        engineReady = renderingReady = suppressPresent = false;
    }
    void TearDown() override
    {
        SetScreenManager(m_Previous);
        engineReady = m_Flags[0];
        renderingReady = m_Flags[1];
        suppressPresent = m_Flags[2];
    }

    ScreenManagerIPhone m_Screen;
    ScreenManager* m_Previous = nullptr;
    // Saved in the order engineReady, renderingReady, suppressPresent; SetUp and TearDown must
    // keep to the same indices.
    bool m_Flags[3] = {};
};

TEST_F(KestrumViewTest, TurningThePointSizeReportsThePixelSizeAndTurnsTheContent)
{
    struct Case
    {
        int32_t portrait;
        int32_t landscape;
    };
    // Swapping the sides turns portrait 1 into landscape 3 and upside-down 2 into 4, so the result
    // depends on the orientation the view had before.
    for (const Case c : {Case{1, 3}, Case{2, 4}})
    {
        SCOPED_TRACE(c.portrait);
        KestrumView view({0, 0, 375, 667}, 2.0);
        view.WillRotateToOrientation(c.portrait, 0);
        EXPECT_EQ(view.contentOrientation(), c.portrait);
        // Turning the content alone does not mark the surface; the change of bounds below does.
        EXPECT_FALSE(view.NeedsRecreate());

        view.SetBounds({0, 0, 667, 375});
        EXPECT_TRUE(view.NeedsRecreate());
        // The screen manager is told pixels, 667 * 2 = 1334 by 375 * 2 = 750, while SurfaceWidth
        // stays in points.
        EXPECT_EQ(m_Screen.GetWidth(), 1334);
        EXPECT_EQ(m_Screen.GetHeight(), 750);
        EXPECT_EQ(view.contentOrientation(), c.landscape);
        EXPECT_EQ(view.SurfaceWidth(), 667.0);
    }
}

TEST_F(KestrumViewTest, RotationsTurnTheContentWithTheInterface)
{
    KestrumView view({0, 0, 100, 100}, 1.0);
    // Codes above 4 count as portrait.
    view.WillRotateToOrientation(7, 0);
    EXPECT_EQ(view.contentOrientation(), 1);
    view.WillRotateToOrientation(2, 1);
    EXPECT_EQ(view.contentOrientation(), 2);
    view.WillRotateToOrientation(1, 2);
    EXPECT_EQ(view.contentOrientation(), 1);
}

TEST_F(KestrumViewTest, BeforeGraphicsARebuildOnlyClearsTheMark)
{
    KestrumView view({0, 0, 100, 60}, 1.0);
    view.SetBounds({0, 0, 60, 100});
    ASSERT_TRUE(view.NeedsRecreate());
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    // The main display may not exist when no graphics test has run yet, so both lookups allow for
    // null and compare null with null.
    const KestrumDisplaySurfaceGLES* before = main != nullptr ? main->Surface() : nullptr;
    view.RecreateGLESSurface();
    EXPECT_FALSE(view.NeedsRecreate());
    EXPECT_EQ(main != nullptr ? main->Surface() : nullptr, before);
}

TEST_F(KestrumViewTest, TheRenderDelegateShapesTheRebuildAndOneFrameRunsWithoutPresenting)
{
    // The context is acquired before anything else is built, so a skipped test has nothing to
    // undo.
    if (!AcquireMainContextGLES(3))
        GTEST_SKIP() << "no OpenGL ES 3 on this machine";
    shell::HeadlessHost host;
    kestrum::test::RecordingPlayer player;
    AlwaysSupportedProbe probe;
    KestrumAppController controller(host, player, probe, "/bundle");
    host.SetDelegate(&controller);
    auto delegate = std::make_shared<SampleSettingDelegate>();
    controller.setRenderDelegate(delegate);
    // Both flags are raised before the rebuilds, which now reach the real surface and run a frame.
    renderingReady = engineReady = true;

    KestrumView view({0, 0, 100, 60}, 1.0);
    const KestrumDisplaySurfaceGLES* surface = DisplayManager::Instance().MainDisplay()->Surface();
    ASSERT_NE(surface, nullptr);
    // Going from 4 to 0 shows that a rebuild also drops the multisample framebuffer made by the
    // pass before it.
    for (const int32_t samples : {4, 0})
    {
        SCOPED_TRACE(samples);
        delegate->samples = samples;
        player.framesWithoutPresent = 0;
        player.calls.clear();
        view.RecreateGLESSurface();
        EXPECT_EQ(surface->msaaFramebuffer != 0, samples == 4);
        // The main display's layer follows the view.
        EXPECT_EQ(surface->systemWidth, 100u);
        EXPECT_EQ(surface->systemHeight, 60u);
        EXPECT_EQ(player.framesWithoutPresent, 1);
        EXPECT_EQ(player.calls, (std::vector<std::string>{"frame"}));
        EXPECT_FALSE(suppressPresent);
    }
    // The delegate's counters are not reset between passes, so two rebuilds leave each at 2.
    EXPECT_EQ(delegate->before, 2);
    EXPECT_EQ(delegate->after, 2);

    // A paused player draws nothing; the surface is rebuilt all the same.
    player.isPaused = true;
    player.calls.clear();
    // The new bounds set the mark; without it RecreateGLESSurfaceIfNeeded would have no reason to
    // rebuild.
    view.SetBounds({0, 0, 60, 100});
    view.RecreateGLESSurfaceIfNeeded();
    EXPECT_FALSE(view.NeedsRecreate());
    EXPECT_EQ(surface->systemWidth, 60u);
    EXPECT_TRUE(player.calls.empty());

    // The host was declared before the controller and outlives it, so its pointer to the
    // controller is cleared first.
    host.SetDelegate(nullptr);
    ReleaseMainContextGLES();
}
}
