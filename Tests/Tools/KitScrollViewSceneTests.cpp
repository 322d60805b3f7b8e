// The kit's scroll view in the player (Samples/UI/kit-scroll-view.json): twenty sprite rows in a
// soft-clipped panel, each forwarding its drags to the view, and a vertical scroll bar. A touch
// drags the list down past its top; after the release the content springs back inside the panel
// and the bar's thumb is back at the top at half the track, on both device levels.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_scroll_view_scene
{
// Down at the list's centre, ten moves of 20 points over ten refreshes, then (when released) up
// and 90 refreshes to settle.
std::string DragScript(bool release)
{
    std::string script = "refresh 10\ntouch-down 1 512 384\nrefresh 1\n";
    for (int i = 1; i <= 10; ++i)
        script += "touch-move 1 512 " + std::to_string(384 + 20 * i) + "\nrefresh 1\n";
    script += release ? "touch-up 1 512 584\nrefresh 90\n" : "refresh 2\n";
    return script;
}

// ES 2 forced through the driver's override, told by the player's line as it makes the context.
const ui_shots::DeviceKind kScrollViewES2Device = {"es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "Creating OpenGL ES 2"};

TEST(KitScrollViewScene, ADraggedListSpringsBackInsideItsPanelAndTheBarFollows)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-scroll-view.json");

    const struct
    {
        const char* name;
        bool release;
        int frames;
        // The first row's inner fill sits 4 points below the top of the 400-point window once it
        // has settled (the soft edge); while held past the top it is far lower.
        bool firstRowAtTop;
        const ui_shots::DeviceKind& device;
    } shots[] = {{"kit-scroll-view-dragged", false, 40, false, ui_shots::kPlayerDevice},
                 {"kit-scroll-view", true, 130, true, ui_shots::kPlayerDevice},
                 {"kit-scroll-view-es2", true, 130, true, kScrollViewES2Device}};
    for (const auto& shot : shots)
    {
        SCOPED_TRACE(shot.name);
        const std::string events = WriteEventScript(folder, std::string(shot.name) + ".txt", DragScript(shot.release));
        const ui_shots::Shot taken =
            ui_shots::Shoot(folder, data, shot.name,
                            "-frames " + std::to_string(shot.frames) + " -events '" + events + "'", shot.device);
        if (taken.noDevice)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ui_shots::ExpectCleanOutput(taken.run);
        if (taken.frame.width != 1024 || taken.frame.height != 768)
            continue;
        const RGBA8Image& frame = taken.frame;
        auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
        const std::vector<int> clear{38, 51, 76};
        EXPECT_EQ(pixel(512, 206) != clear, shot.firstRowAtTop) << "the top of the window";
        EXPECT_NE(pixel(512, 400), clear) << "rows fill the middle of the window";
        EXPECT_EQ(pixel(512, 620), clear) << "nothing is drawn below the window";
        if (shot.release)
        {
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + shot.name + ".png", shot.name,
                                      GoldenRule::kFiltered));
        }
    }
}
}
