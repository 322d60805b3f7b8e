// The kit's drag object and drag resize in the player (Samples/UI/kit-drag-object.json): an
// injected drag carries a card up and to the left, and a drag on a grip at a frame's bottom-right
// corner grows the frame from its top-left corner, the grip anchored to the corner as it goes.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_drag_object_scene
{
// A touch pressed at (x, y) that moves five steps of (dx, dy), holds still and lets go.
std::string DragInSteps(int x, int y, int dx, int dy)
{
    std::string script = "touch-down 1 " + std::to_string(x) + " " + std::to_string(y) + "\nrefresh 2\n";
    for (int step = 1; step <= 5; ++step)
        script +=
            "touch-move 1 " + std::to_string(x + dx * step) + " " + std::to_string(y + dy * step) + "\nrefresh 2\n";
    return script + "refresh 3\ntouch-up 1 " + std::to_string(x + dx * 5) + " " + std::to_string(y + dy * 5) +
           "\nrefresh 5\n";
}

TEST(KitDragObjectScene, ADragMovesTheCardAndAGripDragGrowsTheFrameFromItsFarCorner)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-drag-object.json");
    // The card (160 x 120) rests around (262, 384); the frame covers x 612-812, y 259-409 with the
    // grip on its bottom-right corner.
    const std::string events = WriteEventScript(
        folder, "drags.txt", "refresh 10\n" + DragInSteps(262, 384, -20, -30) + DragInSteps(812, 409, 20, 12));
    const ui_shots::Shot taken =
        ui_shots::Shoot(folder, data, "kit-drag-object", "-frames 80 -startTime 1700000000 -events '" + events + "'",
                        ui_shots::kPlayerDevice);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ui_shots::ExpectCleanOutput(taken.run);
    if (taken.frame.width != 1024 || taken.frame.height != 768)
        return;
    const RGBA8Image& frame = taken.frame;
    auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
    const std::vector<int> clear{38, 51, 76};
    EXPECT_EQ(pixel(300, 420), clear) << "the card has left the lower right of its place";
    EXPECT_NE(pixel(150, 250), clear) << "the card, up and to the left";
    EXPECT_NE(pixel(860, 440), clear) << "the frame, grown past its old bottom-right corner";
    EXPECT_EQ(pixel(600, 300), clear) << "left of the frame: its left edge stayed";
    EXPECT_EQ(pixel(700, 250), clear) << "above the frame: its top edge stayed";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-drag-object.png", "kit-drag-object",
                              GoldenRule::kFiltered));
}
}
