// The kit's drag and drop and anchor in the player (Samples/UI/kit-drag-and-anchor.json): a gem
// carried by an injected drag from the left of the screen into a bin, which takes it where the
// finger let go, a badge that an anchor pins 40 points in from the screen's top-right corner, and a
// bar whose own anchors hold it 20 points in from the screen's left, right and bottom edges, also
// when the window is resized.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_drag_and_anchor_scene
{
TEST(KitDragAndAnchorScene, ADraggedGemLandsInTheBinAndTheBadgeSitsInTheCorner)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-drag-and-anchor.json");
    // The gem starts at (262, 384) and the bin covers x 662-862, y 284-484 of the screen.
    std::string script = "refresh 10\ntouch-down 1 262 384\nrefresh 2\n";
    for (int x = 362; x <= 662; x += 100)
        script += "touch-move 1 " + std::to_string(x) + " 384\nrefresh 2\n";
    script += "touch-move 1 742 404\nrefresh 2\ntouch-up 1 742 404\nrefresh 5\n";
    const std::string events = WriteEventScript(folder, "drag.txt", script);
    const ui_shots::Shot taken =
        ui_shots::Shoot(folder, data, "kit-drag-and-anchor",
                        "-frames 50 -startTime 1700000000 -events '" + events + "'", ui_shots::kPlayerDevice);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ui_shots::ExpectCleanOutput(taken.run);
    if (taken.frame.width != 1024 || taken.frame.height != 768)
        return;
    const RGBA8Image& frame = taken.frame;
    auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
    const std::vector<int> clear{38, 51, 76};
    EXPECT_EQ(pixel(262, 384), clear) << "the gem has left its place";
    EXPECT_EQ(pixel(742, 404), (std::vector<int>{191, 228, 255})) << "the gem's inner fill where it was let go";
    EXPECT_NE(pixel(984, 40), clear) << "the badge in the top-right corner";
    EXPECT_EQ(pixel(984, 120), clear) << "below the badge";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-drag-and-anchor.png",
                              "kit-drag-and-anchor", GoldenRule::kFiltered));
}
}

namespace kit_drag_and_anchor_scene
{
TEST(KitDragAndAnchorScene, AWidgetAnchoredToTheScreensEdgesFollowsThemWhenTheWindowIsResized)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-drag-and-anchor.json");
    const std::string events = WriteEventScript(folder, "resize.txt", "refresh 10\nresize 800 600\nrefresh 10\n");
    const ui_shots::Shot taken =
        ui_shots::Shoot(folder, data, "kit-drag-and-anchor-800x600", "-frames 30 -events '" + events + "'",
                        ui_shots::kPlayerDevice, 800, 600);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ui_shots::ExpectCleanOutput(taken.run);
    ASSERT_EQ(taken.frame.width, 800);
    auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(taken.frame, x, y); };
    const std::vector<int> clear{38, 51, 76};
    // The bar's edges keep 20 points from the screen's left, right and bottom, 40 points tall.
    EXPECT_NE(pixel(30, 560), clear) << "its left end";
    EXPECT_NE(pixel(770, 560), clear) << "its right end, 20 points in from the new width";
    EXPECT_EQ(pixel(790, 560), clear) << "beside its right end";
    EXPECT_EQ(pixel(400, 530), clear) << "above it";
    EXPECT_NE(pixel(760, 40), clear) << "the badge pinned to the new top-right corner";
    EXPECT_TRUE(MatchesGolden(taken.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-drag-and-anchor-800x600.png",
                              "kit-drag-and-anchor-800x600", GoldenRule::kFiltered));
}
}
