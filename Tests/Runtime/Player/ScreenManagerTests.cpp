// The resolution bookkeeping of the screen: asking for the resolution in force again keeps what
// was requested and fills the rest from the screen.

#include "Runtime/Player/ScreenManager.h"

#include <gtest/gtest.h>

namespace
{
class FixedScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return 800; }
    int32_t GetHeight() const override { return 600; }
    // Sets the state directly, without any mode switch, so a row can choose what the screen
    // reports.
    void SetFullscreen(bool fullscreen) { m_IsFullscreen = fullscreen; }
};

TEST(ScreenManager, RequestingTheCurrentResolutionKeepsPendingRequests)
{
    // In the inputs, -1 stands for no request. In the second row 1024 x 768 survives, while
    // fullscreen is filled from the windowed screen as 0 and the rate becomes 0. In the third, the
    // requested 0 wins over the screen's fullscreen state, so 0 counts as a real request.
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
        // Must come before RequestCurrentResolution, which takes the missing fullscreen value from
        // this state.
        screen.SetFullscreen(row.screenFullscreen);
        screen.SetRequestedResolution(row.width, row.height, row.fullscreen, row.refreshRate);
        screen.RequestCurrentResolution();
        EXPECT_EQ(screen.GetRequestedWidth(), row.expectedWidth);
        EXPECT_EQ(screen.GetRequestedHeight(), row.expectedHeight);
        EXPECT_EQ(screen.GetRequestedFullscreen(), row.expectedFullscreen);
        EXPECT_EQ(screen.GetRequestedRefreshRate(), row.expectedRefreshRate);
    }
}
}
