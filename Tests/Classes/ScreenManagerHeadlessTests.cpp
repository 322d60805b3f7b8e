// The screen of a player without a display: its size follows resolution requests, it turns to the
// orientation requested, and it keeps the idle timer.

#include "Classes/ScreenManagerHeadless.h"

#include <gtest/gtest.h>

// A request is only stored until UpdateRequestedResolution applies it, so the test checks the
// screen before and after that call.
TEST(ScreenManagerHeadless, ReportsItsSizeAndTakesRequestedResolutions)
{
    ScreenManagerHeadless screen(640, 960);
    EXPECT_EQ(screen.GetWidth(), 640);
    EXPECT_EQ(screen.GetHeight(), 960);
    const Resolution current = screen.GetCurrentResolution();
    EXPECT_EQ(current.width, 640);
    EXPECT_EQ(current.refreshRate, 60);
    EXPECT_FLOAT_EQ(screen.GetDPI(), 0.0f);

    // A side of -1 keeps its present value, so 1024 by -1 on the 640x960 screen gives 1024x960.
    // The rate of 30 is not taken up: the screen still reports 60.
    screen.SetRequestedResolution(1024, -1, 1, 30);
    EXPECT_TRUE(screen.UpdateRequestedResolution());
    EXPECT_EQ(screen.GetWidth(), 1024);
    EXPECT_EQ(screen.GetHeight(), 960);
    EXPECT_EQ(screen.GetCurrentResolution().refreshRate, 60);
    // Applying the request also clears it, so the width reads -1 again.
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
    EXPECT_TRUE(screen.SetResolutionImmediate(1, 1, true, 60));
}

TEST(ScreenManagerHeadless, TurnsOnlyToRequestedOrientations)
{
    ScreenManagerHeadless screen(640, 960);
    const struct
    {
        int32_t requested;
        int32_t orientation;
    } rows[] = {{kLandscapeLeft, kLandscapeLeft},
                {kAutoRotation, kLandscapeLeft},
                {kPortraitUpsideDown, kPortraitUpsideDown},
                {9, kPortraitUpsideDown}};
    // The rows share one screen, so each starts from the orientation the row before left.
    // Auto-rotation and the value 9 are recorded as requested but turn nothing.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.requested);
        screen.RequestOrientation(row.requested);
        EXPECT_EQ(screen.GetRequestedOrientation(), row.requested);
        EXPECT_EQ(screen.GetScreenOrientation(), row.orientation);
    }
    // This setter does not turn the screen; the upside-down orientation from the rows stays.
    screen.SetScreenOrientation(kPortrait);
    EXPECT_EQ(screen.GetScreenOrientation(), kPortraitUpsideDown);
}

TEST(ScreenManagerHeadless, EverySleepTimeoutButMinusOneTurnsTheIdleTimerOn)
{
    ScreenManagerHeadless screen(1, 1);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    // The value itself is not kept: -2 reads back as 15, and -1 reads back as -1.
    screen.SetSleepTimeout(-2);
    EXPECT_EQ(screen.GetSleepTimeout(), 15);
    screen.SetSleepTimeout(-1);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
}
