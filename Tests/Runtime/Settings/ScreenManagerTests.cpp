// The screen's bookkeeping: requests applied once per frame, asking for the resolution in force
// again, orientations and the auto-rotation mask from the player settings, and the cursor.

#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Exercises the bookkeeping that the screen base class does for each platform, using screens of
// fixed size in place of a display. A requested value of -1 means nothing is pending; requests
// collect in the base and UpdateRequestedResolution hands them to the platform call in one go. The
// plain fixed screen serves tests that read the base's own state, and the recording one derived
// from it notes each platform call and lets a test choose the answers. Every test builds its own
// screens and calls them directly, without installing them globally.
class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
    void SetFullscreen(bool fullscreen) { m_IsFullscreen = fullscreen; }
};

// Values already pending are kept and the gaps are filled from the screen. With 1024 by 768
// pending on a windowed screen, the size stays and full screen becomes 0; a rate that was not
// pending becomes 0, not -1.
TEST(ScreenManager, RequestingTheCurrentResolutionKeepsPendingRequests)
{
    const struct
    {
        const char* label;
        int32_t width, height, fullscreen, refreshRate;
        bool screenFullscreen;
        int32_t expectedWidth, expectedHeight, expectedFullscreen, expectedRefreshRate;
    } rows[] = {
        {"nothing pending", -1, -1, -1, -1, true, 800, 600, 1, 0},
        {"a pending size", 1024, 768, -1, -1, false, 1024, 768, 0, 0},
        {"pending windowed mode and rate", -1, -1, 0, 30, true, 800, 600, 0, 30},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        FixedScreen screen;
        screen.SetFullscreen(row.screenFullscreen);
        // Passing -1 leaves a value unrequested, so the first row begins with nothing pending.
        screen.SetRequestedResolution(row.width, row.height, row.fullscreen, row.refreshRate);
        screen.RequestCurrentResolution();
        EXPECT_EQ(screen.GetRequestedWidth(), row.expectedWidth);
        EXPECT_EQ(screen.GetRequestedHeight(), row.expectedHeight);
        EXPECT_EQ(screen.GetRequestedFullscreen(), row.expectedFullscreen);
        EXPECT_EQ(screen.GetRequestedRefreshRate(), row.expectedRefreshRate);
    }
}

// Records what the base asks of the platform.
class RecordingScreen : public FixedScreen
{
public:
    // Notes the values the base worked out, then returns the answer the test chose; false plays a
    // platform that refuses the mode.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullscreen, int32_t refreshRate) override
    {
        applied.push_back({width, height, fullscreen ? 1 : 0, refreshRate});
        return accept;
    }
    // The rate of 75 appears in no request, so finding it in an applied mode shows that it was
    // filled in from here.
    Resolution GetCurrentResolution() const override { return Resolution{800, 600, 75}; }
    bool GetShowCursor() const override { return showCursor; }
    void SetShowCursor(bool show) override { shownCursor.push_back(show); }
    int32_t GetCursorLockMode() const override { return lockMode; }
    void SetCursorLockMode(int32_t mode) override { lockMode = mode; }
    void AttemptRotationToDeviceOrientation() override { ++rotationAttempts; }

    struct Applied
    {
        int32_t width, height, fullscreen, refreshRate;
    };
    std::vector<Applied> applied;
    bool accept = true;
    bool showCursor = true;
    std::vector<bool> shownCursor;
    int32_t lockMode = 0;
    int rotationAttempts = 0;
};

// Gaps in a request are filled from the screen: full screen alone is applied as 800 by 600 at 75,
// and a width of 320 as 320 by 600. The update returns whether there was a request, not whether
// the platform accepted it.
TEST(ScreenManager, RequestsAreAppliedOnceAndThenCleared)
{
    const struct
    {
        const char* label;
        int32_t width, height, fullscreen, refreshRate;
        bool accept;
        int32_t appliedWidth, appliedHeight, appliedFullscreen, appliedRefreshRate;
    } rows[] = {
        {"a full request", 1024, 768, 1, 30, true, 1024, 768, 1, 30},
        {"only full screen", -1, -1, 1, -1, true, 800, 600, 1, 75},
        {"only a width, refused", 320, -1, -1, -1, false, 320, 600, 0, 75},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.label);
        RecordingScreen screen;
        screen.accept = row.accept;
        // With nothing pending, the update must return false and leave the platform alone.
        EXPECT_FALSE(screen.UpdateRequestedResolution());
        EXPECT_TRUE(screen.applied.empty());
        screen.SetRequestedResolution(row.width, row.height, row.fullscreen, row.refreshRate);
        EXPECT_TRUE(screen.UpdateRequestedResolution());
        ASSERT_EQ(screen.applied.size(), 1u);
        EXPECT_EQ(screen.applied[0].width, row.appliedWidth);
        EXPECT_EQ(screen.applied[0].height, row.appliedHeight);
        EXPECT_EQ(screen.applied[0].fullscreen, row.appliedFullscreen);
        EXPECT_EQ(screen.applied[0].refreshRate, row.appliedRefreshRate);
        // The request is cleared even in the refused row, so a mode the platform rejects is not
        // tried again on the next frame.
        EXPECT_EQ(screen.GetRequestedWidth(), -1);
        EXPECT_EQ(screen.GetRequestedFullscreen(), -1);
        EXPECT_FALSE(screen.UpdateRequestedResolution());
        EXPECT_EQ(screen.applied.size(), 1u);
    }
    RecordingScreen screen;
    // Asks for the mode alone; the size stays at -1 and is filled in when the request is applied.
    screen.RequestSetFullscreen(true);
    EXPECT_EQ(screen.GetRequestedFullscreen(), 1);
    EXPECT_EQ(screen.GetRequestedWidth(), -1);
}

// The setting has its own numbering, so it is translated and not cast. Values outside 0 to 3, here
// 4 and -1, request the unknown orientation.
TEST(ScreenManager, DefaultOrientationsMapToScreenOrientations)
{
    const struct
    {
        int32_t setting;
        int32_t requested;
    } rows[] = {{0, kPortrait},      {1, kPortraitUpsideDown}, {2, kLandscapeRight},
                {3, kLandscapeLeft}, {4, kOrientationUnknown}, {-1, kOrientationUnknown}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.setting);
        FixedScreen screen;
        screen.RequestDefaultOrientation(row.setting);
        EXPECT_EQ(screen.GetRequestedOrientation(), row.requested);
    }
}

TEST(ScreenManager, TheAutorotationMaskComesFromThePlayerSettings)
{
    kestrum::test::EnsureObjectModelStarted();
    kestrum::test::Produced<PlayerSettings> settings;
    settings->allowedAutorotateToPortrait = false;
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeRight = false;
    settings->allowedAutorotateToLandscapeLeft = true;
    RecordingScreen screen;
    screen.InitAllowedAutorotation(*settings);
    // Landscape left is the one direction allowed, so 4 is its bit in the mask.
    EXPECT_EQ(screen.GetAllowedAutorotation(), 4);
    // Four attempts although one direction is allowed: the count follows the four settings that
    // are passed on, not those that are true.
    EXPECT_EQ(screen.rotationAttempts, 4);
    // Goes through the orientation values from 0 to 5, so values that name no allowed direction
    // are checked to be refused too.
    for (int32_t orientation = 0; orientation <= 5; ++orientation)
        EXPECT_EQ(screen.IsOrientationAllowed(orientation), orientation == kLandscapeLeft) << orientation;

    settings->allowedAutorotateToPortrait = true;
    settings->allowedAutorotateToLandscapeRight = true;
    screen.InitAllowedAutorotation(*settings);
    EXPECT_EQ(screen.GetAllowedAutorotation(), 1 | 4 | 8);
    // Clears one bit and leaves the others, so 13 becomes 9.
    screen.SetAllowedAutorotation(4, false);
    EXPECT_EQ(screen.GetAllowedAutorotation(), 1 | 8);
}

// Moving the cursor into the window makes the base decide once whether to show it, and the
// recorded call holds that decision. Either a hidden cursor or a lock mode other than 0 is enough
// to keep it from showing.
TEST(ScreenManager, TheCursorShowsOnlyWhenAllowedAndUnlocked)
{
    const struct
    {
        bool showCursor;
        int32_t lockMode;
        bool shown;
    } rows[] = {{true, 1, false}, {true, 0, true}, {false, 0, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.showCursor << " " << row.lockMode);
        RecordingScreen screen;
        screen.showCursor = row.showCursor;
        screen.lockMode = row.lockMode;
        screen.SetCursorInsideWindow(true);
        EXPECT_TRUE(screen.GetCursorInsideWindow());
        ASSERT_EQ(screen.shownCursor.size(), 1u);
        EXPECT_EQ(screen.shownCursor[0], row.shown);
    }
    RecordingScreen screen;
    screen.lockMode = 1;
    // Allowing the lock leaves the current mode as it is; withdrawing the permission below also
    // releases a lock in force, setting the mode to 0.
    screen.SetAllowCursorLock(true);
    EXPECT_EQ(screen.lockMode, 1);
    screen.SetAllowCursorLock(false);
    EXPECT_FALSE(screen.GetAllowCursorLock());
    EXPECT_EQ(screen.lockMode, 0);
}

// Pins what a platform gets when it overrides nothing but the size: resolution changes are
// refused, the DPI and refresh rate are 0, and locking the cursor is allowed.
TEST(ScreenManager, ANewScreenHasTheBaseAnswers)
{
    FixedScreen screen;
    EXPECT_EQ(screen.GetScreenOrientation(), kPortrait);
    EXPECT_EQ(screen.GetSleepTimeout(), -1);
    EXPECT_FLOAT_EQ(screen.GetDPI(), 0.0f);
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    EXPECT_TRUE(screen.GetAllowCursorLock());
    EXPECT_FALSE(screen.IsStereoRenderingEnabled());
    EXPECT_FALSE(screen.SetResolutionImmediate(1, 1, false, 60));
    EXPECT_EQ(screen.GetCurrentResolution().refreshRate, 0);
    screen.SetScreenOrientation(kLandscapeLeft);
    EXPECT_EQ(screen.GetScreenOrientation(), kLandscapeLeft);
}
}
