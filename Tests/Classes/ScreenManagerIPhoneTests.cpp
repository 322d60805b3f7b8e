// The phone's screen manager: reports from the main view, requests from the engine, and the
// orientation corrections between them.

#include "Classes/ScreenManagerIPhone.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
// Each row plays its steps on a manager of its own and compares the final state. A surface wider
// than tall cannot be portrait, so 1334x750 reported as 1 becomes 3 and reported as 2 becomes 4. A
// 750x1334 surface reported as 3 becomes 2 by the same rule. Requests are shaped too: 1280x720
// under a portrait request is kept as 720x1280.
TEST(ScreenManagerIPhone, ShapesRequestsAndCorrectsReportedOrientations)
{
    // One step of a script: a request (resolution or orientation) or a surface report, and what
    // the manager shows afterwards.
    enum class Step
    {
        kResolution,
        kOrientation,
        kSurface,
    };
    const struct
    {
        const char* name;
        // After the step come its arguments: width and height for a resolution, the orientation
        // alone for an orientation, and width, height and reported orientation for a surface.
        // Places a step does not use hold 0.
        std::vector<std::tuple<Step, int32_t, int32_t, int32_t>> steps;
        // It stays 0 in a row without a report, such as the first one. It is also 0 when the
        // reported orientation was 0.
        int32_t returned; // of the last report
        int32_t width, height, current, requested;
        // A side nobody has requested reads -1.
        int32_t requestedWidth, requestedHeight;
    } rows[] = {
        {"portrait request turns 1280x720 upright",
         {{Step::kOrientation, 1, 0, 0}, {Step::kResolution, 1280, 720, 0}},
         0,
         0,
         0,
         0,
         1,
         720,
         1280},
        {"landscape surface reported as portrait becomes landscape left",
         {{Step::kSurface, 1334, 750, 1}},
         3,
         1334,
         750,
         3,
         3,
         -1,
         -1},
        {"portrait upside down turns to landscape right", {{Step::kSurface, 1334, 750, 2}}, 4, 1334, 750, 4, 4, -1, -1},
        {"portrait surface reported as landscape left becomes upside down",
         {{Step::kSurface, 750, 1334, 3}},
         2,
         750,
         1334,
         2,
         2,
         -1,
         -1},
        {"a request decides the size the engine sees",
         {{Step::kResolution, 640, 360, 0}, {Step::kSurface, 1334, 750, 3}},
         3,
         640,
         360,
         3,
         3,
         640,
         360},
        {"orientation 0 leaves the screen and the request alone",
         {{Step::kSurface, 1334, 750, 3}, {Step::kOrientation, 4, 0, 0}, {Step::kSurface, 100, 200, 0}},
         0,
         1334,
         750,
         0,
         4,
         -1,
         -1},
        {"auto-rotation stays requested over reports",
         {{Step::kOrientation, 5, 0, 0}, {Step::kSurface, 750, 1334, 1}, {Step::kSurface, 1334, 750, 3}},
         3,
         1334,
         750,
         3,
         3,
         -1,
         -1},
        {"any other request is replaced by the next report",
         {{Step::kOrientation, 4, 0, 0}, {Step::kSurface, 750, 1334, 1}},
         1,
         750,
         1334,
         1,
         1,
         -1,
         -1},
        {"auto-rotation shapes a request to the current orientation",
         {{Step::kSurface, 1334, 750, 3}, {Step::kOrientation, 5, 0, 0}, {Step::kResolution, 360, 640, 0}},
         3,
         1334,
         750,
         3,
         3,
         640,
         360},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // A new manager for each row keeps requests and reports from leaking into the next one.
        // Within a row the order matters: a resolution request is shaped by the orientation
        // requested or reported before it.
        ScreenManagerIPhone screen;
        int32_t returned = 0;
        for (const auto& [step, a, b, c] : row.steps)
        {
            if (step == Step::kResolution)
                screen.SetRequestedResolution(a, b, 1, 60);
            else if (step == Step::kOrientation)
                screen.RequestOrientation(a);
            else
                returned = screen.UpdateScreenFromSurface(a, b, c);
        }
        EXPECT_EQ(returned, row.returned);
        EXPECT_EQ(screen.GetWidth(), row.width);
        EXPECT_EQ(screen.GetHeight(), row.height);
        // A report of orientation 0 shows here as 0, although the size stays that of the report
        // before it.
        EXPECT_EQ(screen.GetScreenOrientation(), row.current);
        // After a request for auto-rotation (5) this gives the orientation last reported, 3 in
        // those rows, and not 5. A plain request of 4 survives a report of orientation 0 but gives
        // way to a report of 1.
        EXPECT_EQ(screen.GetPhoneRequestedOrientation(), row.requested);
        EXPECT_EQ(screen.GetPhoneRequestedWidth(), row.requestedWidth);
        EXPECT_EQ(screen.GetPhoneRequestedHeight(), row.requestedHeight);
    }
}

TEST(ScreenManagerIPhone, RenderingResolutionPrefersTheRequest)
{
    ScreenManagerIPhone screen;
    screen.UpdateScreenFromSurface(750, 1334, 1);
    int32_t width = 0, height = 0;
    screen.GetRenderingResolution(width, height);
    EXPECT_EQ(width, 750);
    EXPECT_EQ(height, 1334);
    // Only the width is requested. The height of -1 falls back to the surface, which gives
    // 360x1334.
    screen.SetRequestedResolution(360, -1, 1, 60);
    screen.GetRenderingResolution(width, height);
    EXPECT_EQ(width, 360);
    EXPECT_EQ(height, 1334);
    // The base's apply step clears only its own request; the main view still reads the phone's.
    EXPECT_TRUE(screen.SetResolutionImmediate(1, 1, true, 30));
    // The rate of 30 passed to the immediate change is not taken up.
    EXPECT_EQ(screen.GetCurrentResolution().refreshRate, 60);
    // The size is taken as given, even though the phone's own request for a width of 360 is still
    // in place.
    screen.SetScreenSize(10, 20);
    EXPECT_EQ(screen.GetCurrentResolution().width, 10);
    EXPECT_EQ(screen.GetCurrentResolution().height, 20);
}

TEST(ScreenManagerIPhone, SleepTimeoutFollowsTheIdleTimer)
{
    ScreenManagerIPhone screen;
    // A new manager starts with the idle timer on, which reads as 15. Turning it off with -1 is
    // the one state that reads differently; 0 turns it on again and reads as 15, not 0.
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    screen.SetSleepTimeout(0);
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
}

TEST(ScreenManagerIPhone, SetScreenOrientationOnlyWarns)
{
    ScreenManagerIPhone screen;
    screen.UpdateScreenFromSurface(750, 1334, 1);
    // Capturing begins after the surface report, so the comparison covers the output of the setter
    // alone. The text must match in full, with its line end.
    testing::internal::CaptureStdout();
    screen.SetScreenOrientation(3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
    EXPECT_EQ(screen.GetScreenOrientation(), 1);
}

TEST(ScreenManagerIPhone, AutoRotationAndEnabledOrientations)
{
    ScreenManagerIPhone screen;
    EXPECT_FALSE(screen.IsAutoRotationRequested());
    screen.RequestOrientation(kAutoRotation);
    EXPECT_TRUE(screen.IsAutoRotationRequested());
    // Orientation n has bit n - 1 in the mask. 0xF clears the first four orientations together, so
    // that the next call leaves landscape left as the only one of them enabled.
    screen.SetAllowedAutorotation(0xF, false);
    screen.SetAllowedAutorotation(1 << (kLandscapeLeft - 1), true);
    EXPECT_TRUE(screen.IsOrientationEnabled(kLandscapeLeft));
    EXPECT_FALSE(screen.IsOrientationEnabled(kPortrait));
}
}

namespace
{
// Installs a phone screen manager of 1024x768 as the current one for the length of a test, so that
// new cameras take their aspect from it.
class ScreenManagerIPhoneCameraTest : public kestrum::test::SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // Kept so that TearDown can put it back: m_Screen dies with the fixture and must not stay
        // installed after it.
        m_Previous = GetScreenManager();
        m_Screen.SetScreenSize(1024, 768);
        SetScreenManager(&m_Screen);
    }
    void TearDown() override
    {
        // The base is torn down first, while m_Screen is still the installed manager. Only then
        // does the previous manager return.
        SceneGraphTest::TearDown();
        SetScreenManager(m_Previous);
    }
    Camera& NewCamera(const char* name)
    {
        Kestrum::GameObject* gameObject = NewGameObject(name);
        m_Roots.push_back(gameObject);
        return *AddNewComponent<Camera>(*gameObject);
    }

    ScreenManagerIPhone m_Screen;
    ScreenManager* m_Previous = nullptr;
};

// A window resized from 4:3 to 16:10 gives the screen's cameras its new shape; a camera given an
// aspect of its own keeps it.
TEST_F(ScreenManagerIPhoneCameraTest, ANewScreenSizeReshapesTheCamerasThatFollowTheScreen)
{
    Camera& follows = NewCamera("Follows");
    Camera& fixed = NewCamera("Fixed");
    // Setting an aspect takes the camera off the screen's shape, so 2.0 has to last through both
    // size changes below.
    fixed.SetAspect(2.0f);
    ASSERT_FLOAT_EQ(follows.GetAspect(), 1024.0f / 768.0f);
    // The window's surface reports the new size; the engine's surface set-up repeats it.
    m_Screen.UpdateScreenFromSurface(1600, 1000, kLandscapeLeft);
    // 1600 / 1000 = 1.6, with no call on the camera itself.
    EXPECT_FLOAT_EQ(follows.GetAspect(), 1.6f);
    EXPECT_FLOAT_EQ(fixed.GetAspect(), 2.0f);
    // A size set directly, without a surface report, reaches the cameras as well: 800 / 800 = 1.
    m_Screen.SetScreenSize(800, 800);
    EXPECT_FLOAT_EQ(follows.GetAspect(), 1.0f);
}
}
