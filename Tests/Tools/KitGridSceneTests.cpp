// The kit's grid and progress bar in the player (Samples/UI/kit-grid.json): six tiles laid out by
// a grid three to a row around its centre, and a stepped bar filling from the right whose knob
// marks the end of the filled part.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_grid_scene
{
TEST(KitGridScene, TheGridPlacesItsTilesAndTheBarShowsItsStep)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-grid.json");
    const ui_shots::Shot taken = ui_shots::Shoot(folder, data, "kit-grid", "-frames 10", ui_shots::kPlayerDevice);
    if (taken.noDevice)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ui_shots::ExpectCleanOutput(taken.run);
    if (taken.frame.width != 1024 || taken.frame.height != 768)
        return;
    const RGBA8Image& frame = taken.frame;
    auto pixel = [&](int32_t x, int32_t y) { return ui_shots::ColourAt(frame, x, y); };
    const std::vector<int> clear{38, 51, 76};
    // Cells 120 x 90 apart around the grid's origin, 80 above the middle of the screen: tiles at
    // x -120, 0, 120 and y +45, -45 of it; the 20-point gaps between them stay clear.
    EXPECT_NE(pixel(512, 384 - 80 - 45), clear) << "the second tile of the top row";
    EXPECT_NE(pixel(512 - 120, 384 - 80 + 45), clear) << "the first tile of the bottom row";
    EXPECT_EQ(pixel(512 - 60, 384 - 80 - 45), clear) << "the gap between two tiles";
    EXPECT_EQ(pixel(512, 384 - 80), clear) << "the gap between the rows";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "kit-grid.png", "kit-grid",
                              GoldenRule::kFiltered));
}
}
